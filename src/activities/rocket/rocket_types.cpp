/*
 * Registers the rocket activity's component types with the engine's registry, then its tasks
 * managers by name.
 */
#include "activities/rocket/rocket_types.h"

#include "activities/rocket/draggable_letter.h"
#include "activities/rocket/ignition.h"
#include "activities/rocket/rocket.h"
#include "activities/rocket/rocket_page.h"
#include "activities/rocket/rocket_part.h"
#include "activities/rocket/rocket_tasks_manager.h"
#include "activities/rocket/time_bar.h"
#include "activities/rocket/touch_box_relative_size.h"
#include "engine/serialize/type_registry.h"

void RegisterRocketTypes(engine::TypeRegistry& registry) {
  TimeBar::RegisterType(registry);
  Ignition::RegisterType(registry);
  RocketPart::RegisterType(registry);
  DraggableLetter::RegisterType(registry);
  TouchBoxRelativeSize::RegisterType(registry);
  Rocket::RegisterType(registry);
  RocketPage::RegisterType(registry);
  // The managers are registered through TasksManagerBase, not in this registry; a repeated call
  // adds nothing there, while the registrations above run each time.
  RegisterRocketTasksManagers();
}
