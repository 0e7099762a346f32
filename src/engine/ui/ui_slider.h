#pragma once
// A horizontal slider on an object with a TouchBox and a widget (the track): a press or a drag
// puts the value (0..1) where the finger is along the track. The thumb (any object) is moved
// along the track's middle line; a fill bar, when given, shows the value.
//
// Changed is raised on every move the user makes and by SetValue(v, true); Released once when
// the finger lets go, so an owner can apply a value live and store it only at the end.
#include "engine/component.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "engine/ui/touch_listener.h"

namespace engine {

class UiFillBar;

class UiSlider : public Component, public TouchListener {
 public:
  const char* TypeName() const override { return "UiSlider"; }

  float Value() const { return _value; }
  // Clamped to 0..1.
  void SetValue(float value) { SetValue(value, true); }
  void SetValue(float value, bool notify);

  Handle<SceneObject> Thumb;
  Handle<UiFillBar> Fill;

  Event<UiSlider&, float> Changed;
  Event<UiSlider&> Released;

  // The value a screen point (pixels) stands for, along the track.
  float ValueAt(glm::vec2 screenPx) const;

  void OnPress(bool pressed) override;
  void OnDrag(glm::vec2 delta) override;

 protected:
  void OnEnable() override;

 private:
  // Left end and length of the track, in the object's local units.
  glm::vec2 Track() const;
  void FollowFinger();
  void Show() const;

  float _value = 0.0f;
};

}  // namespace engine
