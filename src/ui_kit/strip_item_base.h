#pragma once
// One item of a scrolling strip. Items only report their touches; the strip manager moves them.
#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/ui/touch_listener.h"

class StripItemBase : public engine::Component, public engine::TouchListener {
 public:
  const char* TypeName() const override { return "StripItemBase"; }

  struct DragEventArgs {
    glm::vec3 DeltaPosition{0.0f};  // screen pixels of this drag step, z 0
  };
  struct PressEventArgs {
    bool IsDown = false;
  };
  using DragEventHandler = engine::Event<engine::Component*, const DragEventArgs&>;
  using PressEventHandler = engine::Event<engine::Component*, const PressEventArgs&>;

  // Sender: this item.
  DragEventHandler DragEvent;
  PressEventHandler PressEvent;

  // The item's extent along the strip, in the strip's local units.
  virtual float Width() const = 0;
  virtual void OnDragEvent(glm::vec3 deltaPosition);
  virtual void OnPressEvent(bool isDown);

  // Touch callbacks of the box on this object.
  void OnDrag(glm::vec2 delta) override;
  void OnPress(bool isDown) override;
};
