#pragma once
// The hand presses on a thing at InitPosition (trigger "Press"), carries it to the target in
// MovingTimeSeconds, lets go (trigger "Unpress") and, if asked, the thing slides back to where it
// was in MovingBackTimeSeconds while the hand stays where it let go.
#include <functional>

#include "engine/handle.h"
#include "timing/time_span.h"
#include "ui_kit/hand_hint_base.h"

class Storyboard;

class DragHandHint : public HandHintBase {
 public:
  const char* TypeName() const override { return "DragHandHint"; }

  // The thing carried, or none.
  engine::Handle<engine::SceneObject> ObjectToMove;
  float MovingTimeSeconds = 0.0f;
  engine::Handle<engine::SceneObject> TargetObject;
  glm::vec2 TargetPosition{0.0f};
  float MovingBackTimeSeconds = 0.0f;
  bool NeedMoveObjectBack = true;
  // Where the hand holds the thing, from the thing's position.
  glm::vec2 AttachPointOffset{0.0f};
  // The hand lets go, visually.
  std::function<void()> Unpressed;
  // The hand has taken the thing.
  std::function<void()> Onpressed;
  // After Stop.
  std::function<void()> Stopped;

  void Init(glm::vec2 from, glm::vec2 to, TimeSpan movingTime, engine::SceneObject* objectToMove, bool needMoveBack,
            TimeSpan movingBackTime, glm::vec2 attachPointOffset, bool isLocalPosition);
  // No attach offset.
  void Init(glm::vec2 from, glm::vec2 to, TimeSpan movingTime, engine::SceneObject* objectToMove, bool needMoveBack,
            TimeSpan movingBackTime, bool isLocalPosition);
  // No move back, no attach offset.
  void Init(glm::vec2 from, glm::vec2 to, TimeSpan movingTime, engine::SceneObject* objectToMove,
            bool isLocalPosition);
  void Play() override;
  void Stop() override;

  // ---- clip events
  // The pressing clip, when the finger closes: the carry starts.
  void Taken();
  // The releasing clip, when the finger opens.
  void VisualUnpressed();
  // End of the releasing clip.
  void UnpressFinished();

 protected:
  virtual void OnPressed();
  virtual void OnUnpressed();
  virtual void OnStopped();

  void OnUpdate() override;
  void OnClipEvent(const std::string& name) override;
  void UpdateTargetPosition();

  engine::Handle<engine::SceneObject> _targetObject;
  engine::Handle<Storyboard> _movingStoryboard;

 private:
  void CarryCompleted();
  void ReplaceMovingStoryboard(Storyboard* board);
};
