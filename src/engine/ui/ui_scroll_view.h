#pragma once
// A vertical scroll view: on an object with a clipping WidgetPanel, it moves its content (an
// object below it) up and down inside the panel's clip rectangle, and never further than the
// content's ends: the content's top stays at or above the clip's top and its bottom at or below
// the clip's bottom; content shorter than the clip rests at the top.
//
// UiDragScrollView, on any object with a TouchBox (a control in the list, the list's backdrop),
// hands its drags to a scroll view, so a finger can scroll from anywhere on the list; the drag
// threshold keeps a tap a tap.
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/ui/touch_listener.h"

namespace engine {

class UiScrollView : public Component {
 public:
  const char* TypeName() const override { return "UiScrollView"; }

  Handle<SceneObject> Content;

  // Moves the content by dy of the view's local units (positive: up), within its ends.
  void ScrollBy(float dy);
  // Puts the content back within its ends (after it grew or shrank).
  void Restrict() { ScrollBy(0.0f); }
  // How far the content is scrolled, 0 (top) .. 1 (bottom); 0 when it fits.
  float ScrolledFraction() const;
  // The content's bottom and top in the view's local units (from its active widgets).
  bool ContentExtent(float& bottom, float& top) const;

 private:
  void MoveContent(SceneObject& content, float dy) const;
  bool ClipExtent(float& bottom, float& top) const;
};

class UiDragScrollView : public Component, public TouchListener {
 public:
  const char* TypeName() const override { return "UiDragScrollView"; }

  Handle<UiScrollView> ScrollView;

  void OnDrag(glm::vec2 delta) override;
};

}  // namespace engine
