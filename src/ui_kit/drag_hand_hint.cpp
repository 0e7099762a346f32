/*
 * Plays a drag gesture by alternating between animator clips and storyboards. Play sets the start
 * positions and triggers the press clip; that clip's "Taken" event starts the carry, whose
 * completion triggers the release and, if wanted, a second storyboard for the way back. At most
 * one of these storyboards is tracked in _movingStoryboard, so that replaying or stopping can
 * cancel it. Their callbacks hold handles to the hint and do nothing once it is gone.
 */
#include "ui_kit/drag_hand_hint.h"

#include <memory>

#include "engine/scene.h"
#include "engine/scene_object.h"
#include "timing/storyboard.h"
#include "timing/vector2_animation.h"

void DragHandHint::Init(glm::vec2 from, glm::vec2 to, TimeSpan movingTime, engine::SceneObject* objectToMove,
                        bool needMoveBack, TimeSpan movingBackTime, glm::vec2 attachPointOffset,
                        bool isLocalPosition) {
  // A carry already running is not cancelled: it keeps its own copies of start, target and
  // duration, but its ticks read the new ObjectToMove and AttachPointOffset.
  _isAnimating = false;
  InitPosition = from;
  TargetPosition = to;
  // Kept as float seconds and turned back into a TimeSpan when a storyboard is built: 1500 ms is
  // stored as 1.5.
  MovingTimeSeconds = static_cast<float>(movingTime.TotalSeconds());
  ObjectToMove = objectToMove;
  NeedMoveObjectBack = needMoveBack;
  MovingBackTimeSeconds = static_cast<float>(movingBackTime.TotalSeconds());
  AttachPointOffset = attachPointOffset;
  IsLocalPosition = isLocalPosition;
}

void DragHandHint::Init(glm::vec2 from, glm::vec2 to, TimeSpan movingTime, engine::SceneObject* objectToMove,
                        bool needMoveBack, TimeSpan movingBackTime, bool isLocalPosition) {
  Init(from, to, movingTime, objectToMove, needMoveBack, movingBackTime, glm::vec2(0.0f), isLocalPosition);
}

void DragHandHint::Init(glm::vec2 from, glm::vec2 to, TimeSpan movingTime, engine::SceneObject* objectToMove,
                        bool isLocalPosition) {
  Init(from, to, movingTime, objectToMove, false, TimeSpan::Zero(), glm::vec2(0.0f), isLocalPosition);
}

void DragHandHint::Play() {
  _isAnimating = true;
  // Starting over: a carry or move back still under way would drag the thing off its start.
  ReplaceMovingStoryboard(nullptr);
  // Both positions are refreshed before anything is placed, since Place uses InitPosition and the
  // later carry uses both.
  UpdateTargetPosition();
  UpdateInitPosition();
  Place(Container(), InitPosition + AttachPointOffset);
  if (engine::SceneObject* thing = ObjectToMove.Get()) Place(thing, InitPosition);
  // The carry does not start here but when the press clip raises "Taken".
  SetTrigger("Press");
}

void DragHandHint::Stop() {
  _isAnimating = false;
  ReplaceMovingStoryboard(nullptr);
  // A trigger still pending would otherwise pull the animator out of Idle again.
  ResetTrigger("Press");
  ResetTrigger("Unpress");
  PlayState("Idle");
  OnStopped();
}

void DragHandHint::Taken() {
  auto carry = std::make_shared<Vector2Animation>();
  carry->From = InitPosition;
  carry->To = TargetPosition;
  carry->Duration = TimeSpan::FromSeconds(MovingTimeSeconds);
  carry->Tick += [self = engine::Handle<DragHandHint>(this)](const glm::vec2& p) {
    if (!self) return;
    // The hand keeps its offset from the thing: with p at (10, 5) and an offset of (2, -1), the
    // hand is placed at (12, 4).
    self->Place(self->Container(), p + self->AttachPointOffset);
    if (engine::SceneObject* thing = self->ObjectToMove.Get()) self->Place(thing, p);
  };
  // A new storyboard for each carry, because a completed one destroys itself.
  auto* board = Owner()->AddComponent<Storyboard>();
  board->Children.push_back(carry);
  board->Completed += [self = engine::Handle<DragHandHint>(this)](engine::Component*) {
    if (self) self->CarryCompleted();
  };
  // Cancels an earlier carry if "Taken" arrives twice, so two storyboards never pull on the same
  // thing.
  ReplaceMovingStoryboard(board);
  board->Begin();
  OnPressed();
}

void DragHandHint::CarryCompleted() {
  SetTrigger("Unpress");
  // Cleared before the way back is set up, so ReplaceMovingStoryboard does not destroy the
  // storyboard that is still raising Completed.
  _movingStoryboard.Reset();  // completion destroys it
  if (!NeedMoveObjectBack || !ObjectToMove) return;
  auto back = std::make_shared<Vector2Animation>();
  back->From = TargetPosition;
  back->To = InitPosition;
  back->Duration = TimeSpan::FromSeconds(MovingBackTimeSeconds);
  back->Tick += [self = engine::Handle<DragHandHint>(this)](const glm::vec2& p) {
    if (!self) return;
    if (engine::SceneObject* thing = self->ObjectToMove.Get()) self->Place(thing, p);
  };
  auto* board = Owner()->AddComponent<Storyboard>();
  board->Children.push_back(back);
  // No Completed handler is needed: nothing follows the move back, and the handle empties when the
  // storyboard is destroyed.
  ReplaceMovingStoryboard(board);
  board->Begin();
}

void DragHandHint::VisualUnpressed() { OnUnpressed(); }

// The flag follows the hand's clips, not the thing, which may still be sliding back.
void DragHandHint::UnpressFinished() { _isAnimating = false; }

void DragHandHint::OnPressed() {
  if (Onpressed) Onpressed();
}

void DragHandHint::OnUnpressed() {
  if (Unpressed) Unpressed();
}

void DragHandHint::OnStopped() {
  if (Stopped) Stopped();
}

void DragHandHint::OnUpdate() {
  HandHintBase::OnUpdate();
  if (ObjectChanged(TargetObject, _targetObject)) UpdateTargetPosition();
}

// The names must match the events set in the clips exactly; others are ignored.
void DragHandHint::OnClipEvent(const std::string& name) {
  if (name == "Taken") {
    Taken();
  } else if (name == "VisualUnpressed") {
    VisualUnpressed();
  } else if (name == "UnpressFinished") {
    UnpressFinished();
  }
}

void DragHandHint::UpdateTargetPosition() { ReadObjectPosition(TargetObject, _targetObject, TargetPosition); }

void DragHandHint::ReplaceMovingStoryboard(Storyboard* board) {
  // Destroying it raises no Completed, so a cancelled carry does not trigger "Unpress" or a move
  // back. Passing the current storyboard again leaves it running.
  if (Storyboard* previous = _movingStoryboard.Get(); previous && previous != board)
    previous->GetScene()->Destroy(previous);
  _movingStoryboard = board;
}
