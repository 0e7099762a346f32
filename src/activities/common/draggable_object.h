#pragma once
// The base of everything a child drags with a finger. It turns the touch box's press and drag
// callbacks into three events and offers the arithmetic that keeps a dragged object on screen;
// moving the object is the derived class's business (DraggableClass gives the shared rules).
//
// Needs a TouchBox on the same object: the box calls OnPress / OnDrag (TouchListener).
#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "engine/ui/touch_listener.h"
#include "engine/ui/widget.h"

namespace engine {
class SceneObject;
class TypeRegistry;
}  // namespace engine

class DraggableObject : public engine::Component, public engine::TouchListener {
 public:
  static constexpr float InitPixelToDetectDrag = 40.0f;
  static constexpr float InitScreenHeight = 960.0f;

  const char* TypeName() const override { return "DraggableObject"; }

  // Finger movement (screen pixels) after a press that counts as a drag: 40 px on a 960 px high
  // screen, scaled with the screen's height when the component is created.
  float PixelToDetectDrag = InitPixelToDetectDrag;
  // The part of the object kept on screen, relative to its widget's size: x, y offset of the
  // rectangle's centre from the object's position; z, w width and height as fractions.
  glm::vec4 BorderControlRelativeRectangle{0.0f, 0.0f, 1.0f, 1.0f};
  // The same in world units (x, y, width, height), from UpdateBorderRectangle.
  glm::vec4 BorderControlAbsoluteRectangle{0.0f};
  // For objects whose size changes while they live.
  bool UpdateBorderRectangleEveryFrame = false;
  // The widget the rectangle follows; the one on this object when empty.
  engine::Handle<engine::Widget> Widget;

  // Sender: this component.
  engine::Event<engine::Component*> TouchBegan;
  engine::Event<engine::Component*> TouchEnded;
  engine::Event<engine::Component*> DragBegan;  // at most once per press

  void UpdateBorderRectangle();
  // Where targetObject would be after moving by the finger's delta (screen pixels), kept so that
  // the border rectangle stays inside the visible area (x in ±aspect, y in ±1 world units).
  glm::vec3 CorrectedPositionWithBorderControl(glm::vec2 delta, const engine::SceneObject* targetObject) const;

  static void RegisterType(engine::TypeRegistry& registry);

 protected:
  virtual void OnTouchBegan();
  virtual void OnTouchEnded();
  virtual void OnDragBegan();

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  // Derived classes call these from their overrides so that the events keep firing.
  void OnPress(bool pressed) override;
  void OnDrag(glm::vec2 delta) override;

  glm::vec3 CorrectedPositionWithBorderControl(glm::vec2 delta) const {
    return CorrectedPositionWithBorderControl(delta, Owner());
  }

 private:
  float _sumDragFromBeginTouch = 0.0f;
  bool _detectDragBegan = false;
};
