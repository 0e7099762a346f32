#pragma once
// The base of every popup: a component on the popup's own scene object, a child of the page that
// opened it (the page keeps it in its PopUps list until a back step closes it).
//
// Opening: the object that slides (ObjectForOpenCloseAnimation) is hidden for the rest of the
// creation frame, then drops in from one screen height above over 0.6 s on a back-out ease (it
// overshoots below its place and settles) while EnableDisableAnimationTick receives the opening
// progress 0..1 on the same curve (so the background passes its maximum briefly). Closing falls
// out below on a back-in ease (a slight lift first) with the progress going 1..0; onComplete runs
// when it ends, or at once when nothing animates.
//
// Positions are UI units: "one screen height" is the UI's virtual height over the popup's own y
// scale (a zero scale slides nowhere).
#include <functional>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "engine/routine.h"
#include "engine/scene_object.h"

class Storyboard;
class NavigationControl;

class PopUpBase : public engine::Component {
 public:
  const char* TypeName() const override { return "PopUpBase"; }

  // Popups animate when opening and closing.
  static inline bool AnimateOpenClose = true;
  static constexpr float OpenCloseSeconds = 0.6f;
  static constexpr float OpenAmplitude = 1.70158f;
  static constexpr float CloseAmplitude = 1.0f;

  // Alpha of the grey background when fully open.
  float MaxAlphaForGrayBackground = 0.5f;
  // Raised when the popup is destroyed.
  engine::Event<> ClosedEvent;
  // The open/close progress: 0 closed, 1 open. Each concrete popup adds its OnTick on creation.
  engine::Event<float> EnableDisableAnimationTick;

  // Starts closing; onComplete runs when the close has ended (at once when nothing animates).
  // A second Close while closing only adds its onComplete. Each onComplete runs once.
  virtual void Close(std::function<void()> onComplete);
  virtual void DisableTouches() {}

  // The slide's start height above the resting place, in the popup's local units.
  float DropDistance() const;
  bool IsClosing() const { return _closing; }
  // The page that opened this popup (the nearest page above it), or null.
  NavigationControl* OwnerPage() const;

 protected:
  virtual void OnClosedEvent() { ClosedEvent.Raise(); }
  // The transform that slides; null means no animation.
  virtual engine::SceneObject* ObjectForOpenCloseAnimation() const = 0;
  void OnCreate() override;
  virtual engine::Routine AnimateOpenRoutine();
  void OnStart() override { Component::OnStart(); }
  void OnUpdate() override { Component::OnUpdate(); }
  void OnDisable() override;
  void OnDestroy() override;

  // Takes the pending onComplete (so it can run only once) and runs it.
  void RunCloseCallback();
  // Removes this popup from its page's PopUps (a popup gone another way than a back step).
  void LeavePage();
  // Destroys the popup's object at the end of the frame: safe from inside an activation change.
  void DestroyAtFrameEnd();

 private:
  Storyboard* Animate(float from, float to, bool opening);

  std::function<void()> _onPopupDestroy;
  engine::Handle<Storyboard> _openStoryboard;
  engine::Handle<Storyboard> _closeStoryboard;
  bool _closing = false;
};
