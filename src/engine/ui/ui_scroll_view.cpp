/*
 * Scrolls a content object vertically and keeps it against the panel's clip range. A drag is
 * converted from pixels to the view's local units and given to ScrollBy, which moves the content,
 * measures it and corrects the position. Extents and shifts are all in the view's local y, so they
 * can be compared directly.
 */
#include "engine/ui/ui_scroll_view.h"

#include <algorithm>
#include <limits>

#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/ui/widget.h"
#include "engine/ui/widget_panel.h"

namespace engine {

bool UiScrollView::ContentExtent(float& bottom, float& top) const {
  const SceneObject* content = Content.Get();
  if (!content || !content->ActiveInHierarchy()) return false;
  bottom = std::numeric_limits<float>::max();
  top = std::numeric_limits<float>::lowest();
  bool any = false;
  for (const Widget* widget : content->GetComponentsInChildren<Widget>()) {
    for (const glm::vec3& corner : widget->WorldCorners()) {
      const float y = Owner()->InverseTransformPoint(corner).y;
      bottom = std::min(bottom, y);
      top = std::max(top, y);
      any = true;
    }
  }
  // False when no widget was found; the outputs then still hold the starting limits and must not
  // be used.
  return any;
}

bool UiScrollView::ClipExtent(float& bottom, float& top) const {
  const auto* panel = Owner()->GetComponent<WidgetPanel>();
  if (!panel || panel->Clipping() == PanelClipping::None) return false;
  bottom = panel->ClipCenter().y - panel->ClipSize().y * 0.5f;
  top = panel->ClipCenter().y + panel->ClipSize().y * 0.5f;
  return true;
}

void UiScrollView::ScrollBy(float dy) {
  SceneObject* content = Content.Get();
  if (!content) return;
  MoveContent(*content, dy);
  float bottom = 0, top = 0, clipBottom = 0, clipTop = 0;
  if (!ContentExtent(bottom, top) || !ClipExtent(clipBottom, clipTop)) return;
  float shift = 0.0f;
  // Content that fits is pinned to the top. Taller content may leave no gap: with a clip of
  // -100..100, a top at 90 shifts by 10, and a bottom at -80 shifts by -20.
  if (top - bottom <= clipTop - clipBottom || top < clipTop) {
    shift = clipTop - top;
  } else if (bottom > clipBottom) {
    shift = clipBottom - bottom;
  }
  if (shift != 0.0f) MoveContent(*content, shift);
}

void UiScrollView::MoveContent(SceneObject& content, float dy) const {
  // dy is in the view's units, the content's position in its parent's (directions would drop the
  // scales between them: points keep them).
  const glm::vec3 from = Owner()->TransformPoint({0.0f, 0.0f, 0.0f});
  const glm::vec3 to = Owner()->TransformPoint({0.0f, dy, 0.0f});
  const SceneObject* parent = content.Parent();
  const glm::vec3 along = parent ? parent->InverseTransformPoint(to) - parent->InverseTransformPoint(from) : to - from;
  content.SetLocalPosition(content.LocalPosition() + along);
}

float UiScrollView::ScrolledFraction() const {
  float bottom = 0, top = 0, clipBottom = 0, clipTop = 0;
  if (!ContentExtent(bottom, top) || !ClipExtent(clipBottom, clipTop)) return 0.0f;
  const float range = (top - bottom) - (clipTop - clipBottom);
  if (range <= 0.0f) return 0.0f;
  // 0 at the top, 1 at the bottom: content 500 high in a clip of 200 has range 300, so a top 150
  // above the clip gives 0.5.
  return std::clamp((top - clipTop) / range, 0.0f, 1.0f);
}

void UiDragScrollView::OnDrag(glm::vec2 delta) {
  UiScrollView* view = ScrollView.Get();
  if (!view) return;
  const SceneObject* o = view->Owner();
  const glm::vec3 origin = o->InverseTransformPoint({0.0f, 0.0f, 0.0f});
  const glm::vec3 moved = o->InverseTransformPoint({0.0f, delta.y * Screen::WorldUnitsPerPixel(), 0.0f});
  // Subtracting the converted origin removes the view's position and leaves only the movement.
  view->ScrollBy(moved.y - origin.y);
}

}  // namespace engine
