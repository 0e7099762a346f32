#pragma once
// The touchable area of an object: a box (centre and size in the object's local UI units; a zero
// depth makes it a flat rectangle) that the TouchDispatcher tests fingers against.
//
// Who is told: every TouchListener component on the box's object, in component order, then the
// events below (for code that subscribes from outside). A disabled box, or one on an inactive
// object, is told nothing and hides nothing; one disabled or destroyed while pressed is simply let
// go (no release, no click). Which box is hit, capture, drag threshold, swallowing and drop are
// the dispatcher's rules (touch_dispatcher.h).
#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/event.h"

namespace engine {

class SceneObject;
class TouchDispatcher;

enum class TouchSpace {
  Flat,         // on the UI/world plane, through the orthographic world camera
  Perspective,  // seen through an event camera whose layer mask holds the object's layer
};

class TouchBox : public Component {
 public:
  const char* TypeName() const override { return "TouchBox"; }

  const glm::vec3& Size() const { return _size; }
  void SetSize(const glm::vec3& size) { _size = glm::abs(size); }
  void SetSize(glm::vec2 size) { SetSize(glm::vec3(size, 0.0f)); }
  const glm::vec3& Center() const { return _center; }
  void SetCenter(const glm::vec3& center) { _center = center; }
  // Size and centre follow the rectangle of the widget on the same object (when there is one).
  bool FitsWidget() const { return _fitWidget; }
  void SetFitWidget(bool fit) { _fitWidget = fit; }
  // The box actually tested: Size/Center, or the widget's rectangle when fitted.
  glm::vec3 EffectiveSize() const;
  glm::vec3 EffectiveCenter() const;

  // A swallowing box (the default) hides the boxes below it; otherwise a press reaches it and
  // goes on to the next box below.
  bool SwallowsTouches() const { return _swallow; }
  void SetSwallowTouches(bool swallow) { _swallow = swallow; }
  // Screen pixels a finger may move from where it went down and still click; negative: the
  // dispatcher's setting.
  float DragThreshold() const { return _dragThreshold; }
  void SetDragThreshold(float pixels) { _dragThreshold = pixels; }

  TouchSpace Space() const { return _space; }
  void SetSpace(TouchSpace space) { _space = space; }

  // Some finger holds this box.
  bool IsPressed() const;

  // ---- events, raised after the listeners on the object
  Event<TouchBox&, bool> Pressed;
  Event<TouchBox&> Clicked;
  Event<TouchBox&, glm::vec2> Dragged;
  Event<TouchBox&, SceneObject*> Dropped;  // something was dropped on this box
  Event<TouchBox&, bool> Hovered;
  Event<TouchBox&, bool> DraggedOut;  // true: the pressing finger left the box; false: came back

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class TouchDispatcher;
  enum class Kind { Press, Click, Drag, Drop, Hover, DragOut };
  // Tells the listeners, then the events; stops as soon as the box is disabled or destroyed.
  void Notify(Kind kind, bool flag, glm::vec2 delta, SceneObject* dragged);

  glm::vec3 _size{100.0f, 100.0f, 0.0f};
  glm::vec3 _center{0.0f};
  bool _fitWidget = false;
  bool _swallow = true;
  float _dragThreshold = -1.0f;
  TouchSpace _space = TouchSpace::Flat;
};

}  // namespace engine
