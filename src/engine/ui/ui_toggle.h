#pragma once
// An on/off switch on an object with a TouchBox: a click flips it. Toggles sharing a group number
// (not 0) are radio buttons: switching one on switches the others of its group off, and a click
// on the one that is on leaves it on. The check mark (any object) is shown while it is on.
//
// Changed is raised for every change of the state, the user's or the code's, unless the code
// asks for silence (SetValue(v, false)): owners that seed a toggle from storage use that.
#include "engine/component.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "engine/ui/touch_listener.h"

namespace engine {

class UiToggle : public Component, public TouchListener {
 public:
  UiToggle();
  ~UiToggle() override;
  const char* TypeName() const override { return "UiToggle"; }

  bool Value() const { return _value; }
  void SetValue(bool on) { SetValue(on, true); }
  void SetValue(bool on, bool notify);

  int Group() const { return _group; }
  // Joining a group while on switches the group's other toggles off (silently).
  void SetGroup(int group);

  Handle<SceneObject> Checkmark;

  // The toggle and its new state.
  Event<UiToggle&, bool> Changed;

  void OnClick() override;

 protected:
  void OnEnable() override;

 private:
  void ShowCheckmark() const;
  void SwitchOthersOff(bool notify);

  bool _value = false;
  int _group = 0;
};

}  // namespace engine
