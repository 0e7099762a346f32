#pragma once
// Keeps the touch area of an object a fixed fraction of a widget's size: the 2D box collider on
// the object when there is one, else its touch box. Size and centre follow the widget every frame.
#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/ui/touch_box.h"
#include "engine/ui/widget.h"

namespace engine {
class TypeRegistry;
}

class TouchBoxRelativeSize : public engine::Component {
 public:
  const char* TypeName() const override { return "TouchBoxRelativeSize"; }

  // The widget on this object when not set.
  engine::Handle<engine::Widget> ParentWidget;
  glm::vec2 RelativeSize{1.0f, 1.0f};
  glm::vec2 RelativeCenterPosition{0.0f, 0.0f};

  static void RegisterType(engine::TypeRegistry& registry);

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  engine::Handle<engine::BoxCollider2D> _touchArea2D;
  engine::Handle<engine::TouchBox> _touchBox;
};
