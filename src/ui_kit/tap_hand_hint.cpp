/*
 * Plays a tap hint as a chain of clips and one move. Play starts "hand_Appears", whose "Appeared"
 * event starts a storyboard sliding the hand to the target; the storyboard's completion starts
 * "hand_Taps", and the "Finished" event clears the animating flag. The handle to the storyboard
 * lets Play and Stop cut the chain.
 */
#include "ui_kit/tap_hand_hint.h"

#include <memory>

#include "engine/scene.h"
#include "engine/scene_object.h"
#include "timing/storyboard.h"
#include "timing/vector2_animation.h"

void TapHandHint::Init(glm::vec2 from, glm::vec2 to, TimeSpan movingTime, bool isLocalPosition) {
  _isAnimating = false;
  InitPosition = from;
  IsLocalPosition = isLocalPosition;
  TargetPosition = to;
  MovingTimeSeconds = static_cast<float>(movingTime.TotalSeconds());
}

void TapHandHint::Play() {
  _isAnimating = true;
  // Starting over: a move still under way would otherwise end in a tap during the new appearance.
  if (Storyboard* board = _moveStoryboard.Get()) board->GetScene()->Destroy(board);
  _moveStoryboard.Reset();
  UpdateTargetPosition();
  UpdateInitPosition();
  Place(Container(), InitPosition);
  PlayState("hand_Appears");
}

void TapHandHint::Stop() {
  _isAnimating = false;
  // Destroying the board keeps its completion from starting a tap after the idle state is set.
  if (Storyboard* board = _moveStoryboard.Get()) board->GetScene()->Destroy(board);
  _moveStoryboard.Reset();
  PlayState("hand_Idle");
}

void TapHandHint::Appeared() {
  auto move = std::make_shared<Vector2Animation>();
  move->From = InitPosition;
  move->To = TargetPosition;
  move->Duration = TimeSpan::FromSeconds(MovingTimeSeconds);
  // The callbacks hold a handle, not a bare pointer, and do nothing once the hint is gone.
  move->Tick += [self = engine::Handle<TapHandHint>(this)](const glm::vec2& p) {
    if (self) self->Place(self->Container(), p);
  };
  // A repeated "Appeared" event would otherwise leave two boards moving the same container.
  if (Storyboard* previous = _moveStoryboard.Get()) previous->GetScene()->Destroy(previous);
  auto* board = Owner()->AddComponent<Storyboard>();
  board->Children.push_back(move);
  board->Completed += [self = engine::Handle<TapHandHint>(this)](engine::Component*) {
    if (self) self->PlayState("hand_Taps");
  };
  _moveStoryboard = board;
  board->Begin();
}

void TapHandHint::Finished() { _isAnimating = false; }

void TapHandHint::OnUpdate() {
  HandHintBase::OnUpdate();
  if (ObjectChanged(TargetObject, _targetObject)) UpdateTargetPosition();
}

void TapHandHint::OnClipEvent(const std::string& name) {
  if (name == "Appeared") {
    Appeared();
  } else if (name == "Finished") {
    Finished();
  }
}

void TapHandHint::UpdateTargetPosition() { ReadObjectPosition(TargetObject, _targetObject, TargetPosition); }
