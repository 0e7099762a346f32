/*
 * Keeps a widget's size, pivot, depth and colour, and derives its local rectangle and world
 * corners from them. Setters that affect the drawing raise the changed flag; those for size, depth
 * and pivot do so only when the value differs. The panel is searched for on each call, so a new
 * parent takes effect without any notice.
 */
#include "engine/ui/widget.h"

#include <algorithm>

#include "engine/render/creation_index.h"
#include "engine/scene_object.h"
#include "engine/ui/widget_panel.h"

namespace engine {

Widget::Widget() : _creationIndex(NextCreationIndex()) {}

glm::vec2 PivotFraction(Pivot p) {
  switch (p) {
    case Pivot::TopLeft: return {0.0f, 1.0f};
    case Pivot::Top: return {0.5f, 1.0f};
    case Pivot::TopRight: return {1.0f, 1.0f};
    case Pivot::Left: return {0.0f, 0.5f};
    case Pivot::Center: return {0.5f, 0.5f};
    case Pivot::Right: return {1.0f, 0.5f};
    case Pivot::BottomLeft: return {0.0f, 0.0f};
    case Pivot::Bottom: return {0.5f, 0.0f};
    case Pivot::BottomRight: return {1.0f, 0.0f};
  }
  // Reached only by a value outside the enum, which is treated as the centre.
  return {0.5f, 0.5f};
}

void Widget::SetWidth(int w) {
  w = std::max(w, _minWidth);
  if (w != _width) {
    _width = w;
    MarkAsChanged();
  }
}
void Widget::SetHeight(int h) {
  h = std::max(h, _minHeight);
  if (h != _height) {
    _height = h;
    MarkAsChanged();
  }
}
// Applies the current size again, so a widget below the new minimum grows at once. Negative
// minimums become 0.
void Widget::SetMinSize(int w, int h) {
  _minWidth = std::max(w, 0);
  _minHeight = std::max(h, 0);
  SetWidth(_width);
  SetHeight(_height);
}
void Widget::SetDepth(int d) {
  if (d != _depth) {
    _depth = d;
    MarkAsChanged();
  }
}
void Widget::SetPivot(Pivot p) {
  if (p != _pivot) {
    _pivot = p;
    MarkAsChanged();
  }
}
void Widget::SetColor(const glm::vec4& c) {
  _color = c;
  MarkAsChanged();
}
void Widget::SetAlpha(float a) {
  _color.a = std::clamp(a, 0.0f, 1.0f);
  MarkAsChanged();
}

WidgetPanel* Widget::Panel() const { return Owner() ? Owner()->GetComponentInParent<WidgetPanel>() : nullptr; }

// A widget under no panel keeps its own alpha.
float Widget::FinalAlpha() const {
  const WidgetPanel* p = Panel();
  return _color.a * (p ? p->FinalAlpha() : 1.0f);
}

// The pivot lies at the object's origin: a 100 by 40 widget with pivot TopLeft gives (0, -40, 100,
// 40).
glm::vec4 Widget::LocalRect() const {
  const glm::vec2 f = PivotFraction(_pivot);
  return {-f.x * _width, -f.y * _height, static_cast<float>(_width), static_cast<float>(_height)};
}

std::array<glm::vec3, 4> Widget::WorldCorners() const {
  const glm::vec4 r = LocalRect();
  const SceneObject* o = Owner();
  // Without an owner the corners stay in local units.
  auto tp = [o](float x, float y) { return o ? o->TransformPoint({x, y, 0.0f}) : glm::vec3(x, y, 0.0f); };
  return {tp(r.x, r.y), tp(r.x, r.y + r.w), tp(r.x + r.z, r.y + r.w), tp(r.x + r.z, r.y)};
}

void Widget::OnEnable() {
  Component::OnEnable();
  MarkAsChanged();
}

}  // namespace engine
