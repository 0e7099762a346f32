/*
 * Shifts a widget along x when it sticks out of the safe area at the left or right. UpdatePosition
 * projects two opposite corners to the screen, measures the overhang in pixels and converts it to
 * local units. It runs once on start, so a later change of layout needs another call.
 */
#include "ui_kit/notch_layout_toolkit.h"

#include "engine/render/camera.h"
#include "engine/scene_object.h"
#include "engine/screen.h"

void NotchLayoutToolkit::OnStart() {
  engine::Component::OnStart();
  UpdatePosition();
}

void NotchLayoutToolkit::UpdatePosition() {
  engine::Widget* widget = Widget.Get();
  if (!widget || !IsActiveAndEnabled()) return;
  engine::Camera* camera = MainCamera.Get();
  auto toScreen = [camera](const glm::vec3& world) {
    if (camera) return glm::vec2(camera->WorldToScreen(world));
    return engine::Screen::WorldToScreen({world.x, world.y});
  };
  const glm::vec4 rect = widget->LocalRect();
  engine::SceneObject* obj = widget->Owner();
  const glm::vec2 a = toScreen(obj->TransformPoint({rect.x, rect.y, 0.0f}));
  const glm::vec2 b = toScreen(obj->TransformPoint({rect.x + rect.z, rect.y + rect.w, 0.0f}));
  const engine::PixelRect safe = engine::Screen::SafeArea();
  // A widget wholly inside stays where it is, without Offset being applied.
  if (safe.Contains(a) && safe.Contains(b)) return;
  // No width on the screen would mean a division by zero below.
  if (b.x == a.x) return;
  const float k = rect.z / (b.x - a.x);  // local units per screen pixel
  float direction = 1.0f, amount = 0.0f;
  if (a.x < safe.x) {
    amount = safe.x - a.x;
  } else if (b.x > safe.x + safe.width) {
    direction = -1.0f;
    amount = b.x - (safe.x + safe.width);
  }
  glm::vec3 p = obj->LocalPosition();
  // With 100 local units covering 200 pixels, k is 0.5; an overhang of 40 pixels on the left and
  // an Offset of 10 move the widget right by 20 + 5 = 25.
  p.x += direction * amount * k + direction * Offset * k;
  obj->SetLocalPosition(p);
}
