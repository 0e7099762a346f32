/*
 * Looks up the widget and the touch components once at creation, then on each update multiplies
 * the widget's current size by the two stored fractions and writes the result into the component
 * that was found.
 */
#include "activities/rocket/touch_box_relative_size.h"

#include "engine/scene_object.h"
#include "engine/serialize/type_registry.h"

void TouchBoxRelativeSize::OnCreate() {
  Component::OnCreate();
  if (!ParentWidget) ParentWidget = Owner()->GetComponent<engine::Widget>();
  _touchArea2D = Owner()->GetComponent<engine::BoxCollider2D>();
  _touchBox = Owner()->GetComponent<engine::TouchBox>();
}

void TouchBoxRelativeSize::OnUpdate() {
  Component::OnUpdate();
  const engine::Widget* parent = ParentWidget.Get();
  if (!parent) return;
  const glm::vec2 parentSize(static_cast<float>(parent->Width()), static_cast<float>(parent->Height()));
  // A RelativeSize of (0.5, 1) on a 200 by 100 widget gives an area of 100 by 100. The centre is
  // scaled by the same size, so a fraction of 0 stays 0.
  const glm::vec2 size = RelativeSize * parentSize;
  const glm::vec2 center = RelativeCenterPosition * parentSize;
  if (engine::BoxCollider2D* collider = _touchArea2D.Get()) {
    collider->SetSize(size);
    collider->SetOffset(center);
  } else if (engine::TouchBox* box = _touchBox.Get()) {
    box->SetSize(size);
    box->SetCenter(glm::vec3(center, 0.0f));
  }
}

void TouchBoxRelativeSize::RegisterType(engine::TypeRegistry& registry) {
  registry.RegisterComponent<TouchBoxRelativeSize>("TouchBoxRelativeSize")
      .Field("ParentWidget", &TouchBoxRelativeSize::ParentWidget)
      .Field("RelativeSize", &TouchBoxRelativeSize::RelativeSize)
      .Field("RelativeCenterPosition", &TouchBoxRelativeSize::RelativeCenterPosition);
}
