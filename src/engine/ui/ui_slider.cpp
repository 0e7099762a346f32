/*
 * Turns a finger's position into a value from 0 to 1: the screen point goes to world space, then
 * to the object's local space, then to a fraction of the track. Each new value passes through
 * SetValue, which clamps and stores it and moves the thumb and fill before raising Changed.
 */
#include "engine/ui/ui_slider.h"

#include <algorithm>

#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/ui/touch_box.h"
#include "engine/ui/touch_dispatcher.h"
#include "engine/ui/ui_fill_bar.h"
#include "engine/ui/widget.h"

namespace engine {

void UiSlider::SetValue(float value, bool notify) {
  const float clamped = std::clamp(value, 0.0f, 1.0f);
  const bool changed = clamped != _value;
  _value = clamped;
  Show();
  // Raised last, so a handler reading Value() gets the new one. A finger dragged on past an end
  // raises nothing, as the clamped value stays equal.
  if (changed && notify) Changed.Raise(*this, _value);
}

glm::vec2 UiSlider::Track() const {
  const SceneObject* o = Owner();
  if (const auto* widget = o->GetComponent<Widget>()) {
    const glm::vec4 rect = widget->LocalRect();
    return {rect.x, rect.z};
  }
  if (const auto* box = o->GetComponent<TouchBox>()) {
    const glm::vec3 size = box->EffectiveSize();
    return {box->EffectiveCenter().x - size.x * 0.5f, size.x};
  }
  return {0.0f, 0.0f};
}

float UiSlider::ValueAt(glm::vec2 screenPx) const {
  const glm::vec2 track = Track();
  // A track without length would divide by zero below, so the value stays put.
  if (track.y <= 0.0f) return _value;
  const glm::vec2 world = Screen::ScreenToWorld(screenPx);
  const glm::vec3 local = Owner()->InverseTransformPoint({world, 0.0f});
  return std::clamp((local.x - track.x) / track.y, 0.0f, 1.0f);
}

void UiSlider::FollowFinger() {
  if (const TouchInfo* touch = TouchDispatcher::CurrentTouch()) SetValue(ValueAt(touch->position), true);
}

void UiSlider::OnPress(bool pressed) {
  if (pressed) {
    FollowFinger();
  } else {
    Released.Raise(*this);
  }
}

void UiSlider::OnDrag(glm::vec2) { FollowFinger(); }

void UiSlider::OnEnable() {
  Component::OnEnable();
  Show();
}

void UiSlider::Show() const {
  if (Owner() == nullptr) return;
  const glm::vec2 track = Track();
  if (SceneObject* thumb = Thumb.Get()) {
    glm::vec3 p = thumb->LocalPosition();
    // A track from -100 with length 200 puts the thumb at x = -50 for 0.25.
    p.x = track.x + track.y * _value;
    thumb->SetLocalPosition(p);
  }
  if (UiFillBar* fill = Fill.Get()) fill->SetFill(_value);
}

}  // namespace engine
