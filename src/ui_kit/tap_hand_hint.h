#pragma once
// The hand shows up at InitPosition (state "hand_Appears"), slides to the target in
// MovingTimeSeconds and taps there ("hand_Taps"); "hand_Idle" when stopped.
#include "engine/handle.h"
#include "timing/time_span.h"
#include "ui_kit/hand_hint_base.h"

class Storyboard;

class TapHandHint : public HandHintBase {
 public:
  const char* TypeName() const override { return "TapHandHint"; }

  float MovingTimeSeconds = 0.0f;
  // When set, the tap goes to this object's world position (read again by Play).
  engine::Handle<engine::SceneObject> TargetObject;
  glm::vec2 TargetPosition{0.0f};

  void Init(glm::vec2 from, glm::vec2 to, TimeSpan movingTime, bool isLocalPosition);
  void Play() override;
  void Stop() override;

  // ---- clip events
  // End of "hand_Appears": the move to the target starts.
  void Appeared();
  // End of the tapping.
  void Finished();

 protected:
  void OnUpdate() override;
  void OnClipEvent(const std::string& name) override;
  void UpdateTargetPosition();

  engine::Handle<engine::SceneObject> _targetObject;
  engine::Handle<Storyboard> _moveStoryboard;
};
