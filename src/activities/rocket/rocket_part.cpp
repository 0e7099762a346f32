/*
 * Lets a rocket stage be dragged, slide back home or be fixed in its place. Status decides what a
 * touch may do: only a part in ReadyToDrag follows the finger. A slide sets IsAnimating until its
 * storyboard completes, and AttachToPlace ends the dragging for good by setting Installed.
 */
#include "activities/rocket/rocket_part.h"

#include <memory>

#include "activities/common/scene_object_extended_method.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/serialize/type_registry.h"
#include "timing/vector3_animation.h"

void RocketPart::OnCreate() {
  DraggableClass::OnCreate();
  _widget = Owner()->GetComponent<engine::Widget>();
  _texture = Owner()->GetComponent<engine::UiTexture>();
  SetTouchesEnabled(true);
  // Home is the local position in the scene at creation, and later returns go back to this point.
  _initialPosition = glm::vec2(Owner()->LocalPosition());
  if (_widget) _normalDepth = _widget->Depth();
}

void RocketPart::OnPress(bool pressed) {
  // The base first: its TouchEnded lets the rocket attach the part before it would slide back.
  DraggableClass::OnPress(pressed);
  // Cleared before the status check, so a part that the base call has just installed also stops
  // following the finger.
  if (!pressed) _dragBegan = false;
  if (!TouchesEnabled() || Status != RocketPartStatus::ReadyToDrag) return;
  if (pressed) {
    _dragBegan = true;
    BringDepthDrag();
  } else {
    ReleaseDrag();
    ReturnToInitialPosition(true);
  }
}

void RocketPart::OnDrag(glm::vec2 delta) {
  // The base gets the movement in unscaled units: at a scale of 2, a delta of 10 becomes 5. A
  // scale of 0 skips the division.
  DraggableClass::OnDrag(ScaleCoeff != 0.0f ? delta / ScaleCoeff : delta);
  if (!_dragBegan || !TouchesEnabled() || Status != RocketPartStatus::ReadyToDrag) return;
  if (TryClaimDrag()) Owner()->SetPosition(CorrectedPositionWithBorderControl(delta));
}

void RocketPart::ReturnToInitialPosition(bool needAnimate) {
  StopSlide();
  const glm::vec3 from = Owner()->LocalPosition();
  const glm::vec3 home(_initialPosition, from.z);
  // A part that is almost home is placed there directly, since a slide over that distance would
  // only block it.
  if (!needAnimate || glm::distance(glm::vec2(from), _initialPosition) < JumpHomeDistance) {
    Owner()->SetLocalPosition(home);
    BringDepthNormal();
    return;
  }
  const RocketPartStatus statusAfter = Status;
  Status = RocketPartStatus::IsAnimating;
  auto* storyboard = Owner()->AddComponent<Storyboard>();
  storyboard->Children.push_back(
      Vector3Animation::MoveLocalPosition(Owner(), home, TimeSpan::FromSeconds(SlideBackSeconds)));
  Connect(storyboard->Completed, [this, statusAfter](engine::Component* sender) {
    // A storyboard that has been replaced or stopped must not change the depth or status of the
    // part.
    if (_slideStoryboard.Get() != sender) return;
    _slideStoryboard.Reset();
    BringDepthNormal();
    Status = statusAfter;
  });
  // Stored before Begin, so the Completed handler recognises its own storyboard.
  _slideStoryboard = storyboard;
  storyboard->Begin();
}

void RocketPart::StopSlide() {
  if (Storyboard* live = _slideStoryboard.Get()) {
    if (engine::Scene* scene = live->GetScene()) scene->Destroy(live);
  }
  _slideStoryboard.Reset();
}

void RocketPart::AttachToPlace(glm::vec3 destinationPoint) {
  // A running slide would otherwise go on moving the part away from its place.
  StopSlide();
  Status = RocketPartStatus::Installed;
  Owner()->SetLocalPosition(destinationPoint);
  BringDepthNormal();
}

bool RocketPart::ContainsPoint(glm::vec3 point) const {
  engine::Widget* widget = _widget.Get();
  if (!widget) return false;
  const auto corners = widget->WorldCorners();  // bottom-left, top-left, top-right, bottom-right
  const float left = std::min(corners[0].x, corners[3].x);
  const float right = std::max(corners[0].x, corners[3].x);
  const float bottom = std::min(corners[0].y, corners[1].y);
  const float top = std::max(corners[0].y, corners[1].y);
  // The area grows on both sides: a width of 100 with an extension of 0.2 accepts 20 more to the
  // left and to the right. Depth is ignored.
  const float growX = (right - left) * ExtensionForGrabLetters;
  const float growY = (top - bottom) * ExtensionForGrabLetters;
  return point.x >= left - growX && point.x <= right + growX && point.y >= bottom - growY && point.y <= top + growY;
}

void RocketPart::BringDepthDrag() { SceneObjectExtendedMethod::BringDepthToLevel(Owner(), DragDepth, true); }
void RocketPart::BringDepthNormal() { SceneObjectExtendedMethod::BringDepthToLevel(Owner(), _normalDepth, true); }

void RocketPart::Release() {
  _dragBegan = false;
  // Another object may be the one being dragged, so the shared entry is cleared only if it is this
  // part.
  if (DraggingObject() == this) ClearDraggingObject();
}

void RocketPart::RegisterType(engine::TypeRegistry& registry) {
  registry.RegisterComponent<RocketPart, DraggableObject>("RocketPart")
      .Field("WordLabel", &RocketPart::WordLabel)
      .Field("ExtensionForGrabLetters", &RocketPart::ExtensionForGrabLetters)
      .Field("ScaleCoeff", &RocketPart::ScaleCoeff);
}
