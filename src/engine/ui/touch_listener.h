#pragma once
// Touch callbacks for components: a component that also derives from TouchListener, on the same
// object as a TouchBox, is told about that box's touches (while it is enabled and active). During
// a callback TouchDispatcher::CurrentTouch() tells which finger, where and how far it moved.
#include <glm/glm.hpp>

namespace engine {

class SceneObject;

class TouchListener {
 public:
  virtual ~TouchListener() = default;
  // A finger went down on the box (true), or the finger that pressed it went up (false).
  virtual void OnPress(bool pressed) {}
  // Released over the box that was pressed, without having moved past the drag threshold.
  virtual void OnClick() {}
  // The finger that pressed the box moved, wherever it is now: the movement in screen pixels.
  virtual void OnDrag(glm::vec2 delta) {}
  // A finger that dragged `dragged` (the object of the pressed box) was released over this box.
  virtual void OnDrop(SceneObject* dragged) {}
  // The mouse pointer came over the box (true) or left it (false).
  virtual void OnHover(bool over) {}
  // The finger that pressed the box moved off it (out) and back onto it (over).
  virtual void OnDragOut() {}
  virtual void OnDragOver() {}
};

}  // namespace engine
