#include "activities/common/draggable_object.h"

#include <cmath>

#include "app/tap_sound.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/serialize/type_registry.h"

void DraggableObject::OnCreate() {
  Component::OnCreate();
  // Taken once: the threshold is meant in physical size, which the height stands for.
  PixelToDetectDrag = static_cast<float>(engine::Screen::Height()) * InitPixelToDetectDrag / InitScreenHeight;
}

void DraggableObject::OnStart() {
  Component::OnStart();
  UpdateBorderRectangle();
}

void DraggableObject::OnUpdate() {
  Component::OnUpdate();
  if (UpdateBorderRectangleEveryFrame) UpdateBorderRectangle();
}

void DraggableObject::OnTouchBegan() { TouchBegan.Raise(this); }
void DraggableObject::OnTouchEnded() { TouchEnded.Raise(this); }
void DraggableObject::OnDragBegan() {
  engine::Log("DraggableObject: Detected drag");
  DragBegan.Raise(this);
}

void DraggableObject::OnPress(bool pressed) {
  if (pressed) {
    PlayTapSound();
    _sumDragFromBeginTouch = 0.0f;
    _detectDragBegan = true;
    OnTouchBegan();
  } else {
    // Detection state stays: the next press resets it.
    OnTouchEnded();
  }
}

void DraggableObject::OnDrag(glm::vec2 delta) {
  if (!_detectDragBegan) return;
  _sumDragFromBeginTouch += glm::length(delta);
  if (_sumDragFromBeginTouch >= PixelToDetectDrag) {
    _sumDragFromBeginTouch = 0.0f;
    _detectDragBegan = false;
    OnDragBegan();
  }
}

void DraggableObject::UpdateBorderRectangle() {
  if (!Widget) Widget = Owner()->GetComponent<engine::Widget>();
  engine::Widget* widget = Widget.Get();
  if (!widget) return;  // nothing to follow: the rectangle keeps its last size
  const auto corners = widget->WorldCorners();  // bottom-left, top-left, top-right, bottom-right
  const float w = std::fabs(corners[0].x - corners[3].x);
  const float h = std::fabs(corners[0].y - corners[1].y);
  const glm::vec4& r = BorderControlRelativeRectangle;
  BorderControlAbsoluteRectangle = {w * r.x, h * r.y, w * r.z, h * r.w};
}

glm::vec3 DraggableObject::CorrectedPositionWithBorderControl(glm::vec2 delta,
                                                              const engine::SceneObject* targetObject) const {
  if (!targetObject) {
    engine::LogError("DraggableObject: CorrectedPositionWithBorderControl without a target object");
    return Owner()->Position();
  }
  // The world camera is orthographic with size 1: 2 world units per screen height.
  glm::vec3 p = targetObject->Position() + glm::vec3(delta, 0.0f) * engine::Screen::WorldUnitsPerPixel();
  const float aspect = engine::Screen::Aspect();
  const glm::vec4& r = BorderControlAbsoluteRectangle;
  // All four tests use the edges of the uncorrected position; the corrections add up.
  const float left = p.x + r.x - r.z / 2.0f;
  const float right = p.x + r.x + r.z / 2.0f;
  const float bottom = p.y + r.y - r.w / 2.0f;
  const float top = p.y + r.y + r.w / 2.0f;
  if (left < -aspect) p.x -= left + aspect;
  if (right > aspect) p.x -= right - aspect;
  if (bottom < -1.0f) p.y -= bottom + 1.0f;
  if (top > 1.0f) p.y -= top - 1.0f;
  return p;
}

void DraggableObject::RegisterType(engine::TypeRegistry& registry) {
  // The drag threshold is not a scene value: creation derives it from the screen.
  registry.RegisterComponent<DraggableObject>("DraggableObject")
      .Field("BorderControlRelativeRectangle", &DraggableObject::BorderControlRelativeRectangle)
      .Field("UpdateBorderRectangleEveryFrame", &DraggableObject::UpdateBorderRectangleEveryFrame)
      .Field("Widget", &DraggableObject::Widget);
}
