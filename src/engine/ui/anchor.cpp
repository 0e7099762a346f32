/*
 * Places an object against a target's rectangle, or the screen or its safe area when there is no
 * target, working in the space of the object's parent. The setters store a mode with its offsets
 * and clear _ran, as enabling does; OnLateUpdate then calls Apply, which with _runOnce is skipped
 * once _ran is set. Side mode only moves the object, while edge mode needs a widget and also
 * resizes it on an axis where both edges are enabled.
 */
#include "engine/ui/anchor.h"

#include <algorithm>
#include <cmath>

#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/ui/widget.h"

namespace engine {

glm::vec2 AnchorSideFraction(AnchorSide s) {
  switch (s) {
    case AnchorSide::BottomLeft: return {0.0f, 0.0f};
    case AnchorSide::Left: return {0.0f, 0.5f};
    case AnchorSide::TopLeft: return {0.0f, 1.0f};
    case AnchorSide::Top: return {0.5f, 1.0f};
    case AnchorSide::TopRight: return {1.0f, 1.0f};
    case AnchorSide::Right: return {1.0f, 0.5f};
    case AnchorSide::BottomRight: return {1.0f, 0.0f};
    case AnchorSide::Bottom: return {0.5f, 0.0f};
    case AnchorSide::Center: return {0.5f, 0.5f};
  }
  return {0.5f, 0.5f};
}

// The result is (min x, min y, max x, max y) in the space of self's parent, or in world space
// without one. All four corners are mapped and then bounded, so a parent rotated against the
// target yields the enclosing box.
glm::vec4 LayoutTargetRect(const SceneObject& self, const SceneObject* target, bool safeArea) {
  std::array<glm::vec3, 4> world;
  const Widget* w = target ? target->GetComponent<Widget>() : nullptr;
  if (w) {
    world = w->WorldCorners();
  } else if (target) {
    // A target without a widget collapses to a point: the extent is zero, so relative offsets add
    // nothing.
    world.fill(target->Position());
  } else {
    const PixelRect r = safeArea ? Screen::SafeArea() : PixelRect{0, 0, float(Screen::Width()), float(Screen::Height())};
    const glm::vec2 lo = Screen::ScreenToWorld({r.x, r.y}), hi = Screen::ScreenToWorld({r.x + r.width, r.y + r.height});
    world = {glm::vec3(lo, 0), glm::vec3(lo.x, hi.y, 0), glm::vec3(hi, 0), glm::vec3(hi.x, lo.y, 0)};
  }
  const SceneObject* parent = self.Parent();
  glm::vec2 lo(1e30f), hi(-1e30f);
  for (const auto& p : world) {
    const glm::vec2 local = parent ? glm::vec2(parent->InverseTransformPoint(p)) : glm::vec2(p);
    lo = glm::min(lo, local);
    hi = glm::max(hi, local);
  }
  return {lo.x, lo.y, hi.x, hi.y};
}

void Anchor::SetSide(AnchorSide side, glm::vec2 relativeOffset, glm::vec2 absoluteOffset) {
  _mode = Mode::Side;
  _side = side;
  _relativeOffset = relativeOffset;
  _absoluteOffset = absoluteOffset;
  _ran = false;
}

void Anchor::SetEdges(AnchorEdge left, AnchorEdge bottom, AnchorEdge right, AnchorEdge top) {
  _mode = Mode::Edges;
  _edges[0] = left;
  _edges[1] = bottom;
  _edges[2] = right;
  _edges[3] = top;
  _ran = false;
}

void Anchor::OnEnable() {
  Component::OnEnable();
  _ran = false;
}

void Anchor::OnLateUpdate() {
  Component::OnLateUpdate();
  if (_runOnce && _ran) return;
  Apply();
}

void Anchor::Apply() {
  SceneObject* self = Owner();
  if (!self) return;
  _ran = true;
  const glm::vec4 t = LayoutTargetRect(*self, _target.Get(), _safeArea);
  const glm::vec2 tmin(t.x, t.y), tsize(t.z - t.x, t.w - t.y);
  glm::vec3 pos = self->LocalPosition();
  if (_mode == Mode::Side) {
    // For a target from x = -400 to 400, Right with a relative offset of -0.1 and an absolute one
    // of -20 gives -400 + 0.9 * 800 - 20 = 300.
    const glm::vec2 p = tmin + (AnchorSideFraction(_side) + _relativeOffset) * tsize + _absoluteOffset;
    self->SetLocalPosition({p.x, p.y, pos.z});
    return;
  }
  Widget* w = self->GetComponent<Widget>();
  if (!w) return;
  const glm::vec3 scale = self->LocalScale();
  // The width and height below are divided by the scale, so a near-zero one counts as 1.
  const float sx = std::abs(scale.x) > 1e-12f ? scale.x : 1.0f, sy = std::abs(scale.y) > 1e-12f ? scale.y : 1.0f;
  const glm::vec4 r = w->LocalRect();
  // Current edges in parent space, then the anchored ones replaced.
  float edge[4] = {pos.x + r.x * sx, pos.y + r.y * sy, pos.x + (r.x + r.z) * sx, pos.y + (r.y + r.w) * sy};
  const float origin[4] = {tmin.x, tmin.y, tmin.x, tmin.y};
  const float extent[4] = {tsize.x, tsize.y, tsize.x, tsize.y};
  float anchored[4];
  for (int i = 0; i < 4; ++i) anchored[i] = origin[i] + _edges[i].relative * extent[i] + _edges[i].absolute;
  for (int axis = 0; axis < 2; ++axis) {
    const AnchorEdge& lo = _edges[axis];
    const AnchorEdge& hi = _edges[axis + 2];
    if (lo.enabled && hi.enabled) {
      edge[axis] = anchored[axis];
      edge[axis + 2] = anchored[axis + 2];
    } else if (lo.enabled) {
      // One enabled edge shifts both by the same amount, keeping the size: edges 10 and 110 with
      // the low one anchored at 30 become 30 and 130.
      const float d = anchored[axis] - edge[axis];
      edge[axis] += d;
      edge[axis + 2] += d;
    } else if (hi.enabled) {
      const float d = anchored[axis + 2] - edge[axis + 2];
      edge[axis] += d;
      edge[axis + 2] += d;
    }
  }
  const int width = static_cast<int>(std::lround((edge[2] - edge[0]) / sx));
  const int height = static_cast<int>(std::lround((edge[3] - edge[1]) / sy));
  // Resizing must come before the pivot placement, which reads Width and Height back.
  if (_edges[0].enabled && _edges[2].enabled) w->SetWidth(width);
  if (_edges[1].enabled && _edges[3].enabled) w->SetHeight(height);
  // Place the pivot so that the low edges land where they should with the size the widget took.
  const glm::vec2 pivot = PivotFraction(w->GetPivot());
  const float x = edge[0] + pivot.x * w->Width() * sx;
  const float y = edge[1] + pivot.y * w->Height() * sy;
  self->SetLocalPosition({x, y, pos.z});
}

}  // namespace engine
