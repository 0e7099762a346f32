/*
 * Turns the events of the swing's clip into moves of the bat's collider and into calls back to the
 * batter. OnAnimationEvent picks the operation by the event's name. The batter sets both actions
 * when a hit begins, and each is used up as it runs, so a later event finds nothing to do until
 * the next hit sets them again.
 */
#include "activities/baseball/baseball_gusto_arms.h"

#include <utility>

#include "engine/log.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/scene_object.h"
#include "engine/serialize/type_registry.h"
#include "engine/ui/widget.h"

void BaseballGustoArms::OnCreate() {
  Component::OnCreate();
  _widget = Owner()->GetComponent<engine::Widget>();
}

engine::BoxCollider2D* BaseballGustoArms::BatCollider() const {
  engine::SceneObject* object = ColliderForHit.Get();
  return object ? object->GetComponent<engine::BoxCollider2D>() : nullptr;
}

void BaseballGustoArms::LayoutHitBase(int positionNumber) {
  // Positions count from 1 and the table from 0, so 0 has to be refused before the subtraction
  // below.
  if (positionNumber < 1 || positionNumber > static_cast<int>(AnimationPositionsForBoxCollider.size())) {
    engine::LogError("BaseballGustoArms: LayoutHitBase " + std::to_string(positionNumber) +
                     " is not a bat position (1 to 5)");
    return;
  }
  engine::SceneObject* object = ColliderForHit.Get();
  if (!object) return;
  const glm::vec3 p = AnimationPositionsForBoxCollider[static_cast<size_t>(positionNumber - 1)];
  glm::vec2 size(0.0f);
  if (engine::Widget* widget = _widget.Get()) size = glm::vec2(widget->Width(), widget->Height());
  // On a widget of 400 by 300, step 1 lands at about x 132 and y -25.6, turned by 17.75 degrees.
  // Without a widget the size is zero, so the collider sits at its parent's origin and only turns.
  object->SetLocalPosition(glm::vec3(p.x * size.x, p.y * size.y, 0.0f));
  object->SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, p.z));
}

void BaseballGustoArms::EnableCollider() {
  if (engine::BoxCollider2D* collider = BatCollider()) collider->SetEnabled(true);
}

void BaseballGustoArms::DisableCollider() {
  if (engine::BoxCollider2D* collider = BatCollider()) collider->SetEnabled(false);
}

void BaseballGustoArms::HalfOfHit() {
  // Taken out first: the action may set the next one.
  auto action = std::exchange(OnHalfOfHit, nullptr);
  if (action) action();
}

void BaseballGustoArms::HitCompleted() {
  auto action = std::exchange(OnHitCompleted, nullptr);
  if (action) action();
}

void BaseballGustoArms::ClearHitActions() {
  OnHalfOfHit = nullptr;
  OnHitCompleted = nullptr;
}

// The argument matters to LayoutHitBase alone, and unknown names are ignored.
void BaseballGustoArms::OnAnimationEvent(const std::string& name, int argument) {
  if (name == "LayoutHitBase") {
    LayoutHitBase(argument);
  } else if (name == "EnableCollider") {
    EnableCollider();
  } else if (name == "DisableCollider") {
    DisableCollider();
  } else if (name == "HalfOfHit") {
    HalfOfHit();
  } else if (name == "HitCompleted") {
    HitCompleted();
  }
}

void BaseballGustoArms::RegisterType(engine::TypeRegistry& registry) {
  registry.RegisterComponent<BaseballGustoArms>("BaseballGustoArms").Field("ColliderForHit", &BaseballGustoArms::ColliderForHit);
}
