/*
 * Shows a swiping hand by posing one left-to-right clip for the wanted direction. Init stores the
 * settings, Play places, poses and starts the hand, and the clip's "Finished" event or Stop clears
 * the animating flag.
 */
#include "ui_kit/swipe_hand_hint.h"

#include "engine/scene_object.h"

void SwipeHandHint::Init(glm::vec2 from, SwipeDirection direction, bool isLocalPosition) {
  _isAnimating = false;
  InitPosition = from;
  IsLocalPosition = isLocalPosition;
  Direction = direction;
}

void SwipeHandHint::Play() {
  _isAnimating = true;
  UpdateInitPosition();
  // The position goes through Container(), while the turn and mirroring below are set on the
  // hint's own object.
  Place(Container(), InitPosition);
  // From the plain left-to-right pose every time, so one direction never carries into the next.
  engine::SceneObject* self = Owner();
  const glm::vec3 euler = self->LocalEulerAngles();
  self->SetLocalEulerAngles(glm::vec3(euler.x, euler.y, 0.0f));
  self->SetLocalScale(glm::vec3(1.0f));
  switch (Direction) {
    case SwipeDirection::LeftToRight: break;
    case SwipeDirection::RightToLeft: self->SetLocalScale(glm::vec3(-1.0f, 1.0f, 1.0f)); break;
    // A quarter turn of +90 degrees points the rightward swipe up; -90 points it down.
    case SwipeDirection::BottomToTop: self->SetLocalEulerAngles(glm::vec3(euler.x, euler.y, 90.0f)); break;
    case SwipeDirection::TopToBottom: self->SetLocalEulerAngles(glm::vec3(euler.x, euler.y, -90.0f)); break;
  }
  PlayState("hand_swipe");
}

void SwipeHandHint::Stop() {
  _isAnimating = false;
  PlayState("Idle");
}

void SwipeHandHint::Finished() { _isAnimating = false; }

void SwipeHandHint::OnClipEvent(const std::string& name) {
  if (name == "Finished") Finished();
}
