#include "activities/rocket/rocket_types.h"

#include "activities/rocket/ignition.h"
#include "activities/rocket/time_bar.h"
#include "engine/serialize/type_registry.h"

void RegisterRocketTypes(engine::TypeRegistry& registry) {
  TimeBar::RegisterType(registry);
  Ignition::RegisterType(registry);
}
