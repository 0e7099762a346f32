/*
 * Recomputes an object's size from its container on each late update and writes it to the widget,
 * or to the local scale when there is no widget. Apply gets the container's size from
 * ContainerSize, turns it into a target size and lets the style choose which axes take it.
 */
#include "engine/ui/stretch.h"

#include <algorithm>
#include <cmath>

#include "engine/scene_object.h"
#include "engine/ui/anchor.h"
#include "engine/ui/widget.h"

namespace engine {

glm::vec2 Stretch::ContainerSize() const {
  const SceneObject* self = Owner();
  if (!self) return glm::vec2(0.0f);
  const glm::vec4 r = LayoutTargetRect(*self, _container.Get(), _safeArea);
  glm::vec2 size(r.z - r.x, r.w - r.y);
  // Sizes of a widget are in the object's own units, below its local scale.
  if (self->GetComponent<Widget>()) {
    const glm::vec3 s = self->LocalScale();
    // With a local scale of 2, a container 800 wide counts as 400 units. A scale near zero is not
    // divided by, and its sign is ignored so the size stays positive.
    if (std::abs(s.x) > 1e-12f) size.x /= std::abs(s.x);
    if (std::abs(s.y) > 1e-12f) size.y /= std::abs(s.y);
  }
  return size;
}

void Stretch::OnLateUpdate() {
  Component::OnLateUpdate();
  Apply();
}

void Stretch::Apply() {
  SceneObject* self = Owner();
  if (!self || _style == StretchStyle::None) return;
  const glm::vec2 c = ContainerSize();
  Widget* w = self->GetComponent<Widget>();
  glm::vec2 current = w ? glm::vec2(w->Width(), w->Height()) : glm::vec2(self->LocalScale());
  glm::vec2 size = current;
  // Per axis: a 1000 x 500 container with relative size 0.5 and padding 20 gives 480 x 230.
  const glm::vec2 fitted = c * _relativeSize - _borderPadding;
  switch (_style) {
    case StretchStyle::Horizontal: size.x = fitted.x; break;
    case StretchStyle::Vertical: size.y = fitted.y; break;
    case StretchStyle::Both: size = fitted; break;
    case StretchStyle::BasedOnHeight:
      size = {c.y * _relativeSize.x - _borderPadding.x, c.y * _relativeSize.y - _borderPadding.y};
      break;
    case StretchStyle::FillKeepingRatio:
    case StretchStyle::FitInternalKeepingRatio: {
      // Both ratios divide by the initial size, so without a positive one the object is left as it
      // is.
      if (_initialSize.x <= 0 || _initialSize.y <= 0) return;
      const float kx = fitted.x / _initialSize.x, ky = fitted.y / _initialSize.y;
      // For a fitted area of 800 x 600 and an initial size of 400 x 200 the ratios are 2 and 3:
      // filling gives 1200 x 600, fitting 800 x 400.
      const float k = _style == StretchStyle::FillKeepingRatio ? std::max(kx, ky) : std::min(kx, ky);
      size = _initialSize * k;
      break;
    }
    case StretchStyle::None: return;
  }
  if (w) {
    // Widget sizes are whole units, so the result is rounded to the nearest.
    w->SetSize(static_cast<int>(std::lround(size.x)), static_cast<int>(std::lround(size.y)));
  } else {
    self->SetLocalScale({size.x, size.y, self->LocalScale().z});
  }
}

}  // namespace engine
