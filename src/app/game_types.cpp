#include "app/game_types.h"

#include "demo/demo_button.h"
#include "engine/serialize/type_registry.h"
#include "resources/resources_types.h"
#include "timing/timing_types.h"

void RegisterGameTypes(engine::TypeRegistry& registry) {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterTimingTypes(registry);
  RegisterResourcesTypes(registry);
  DemoButton::RegisterType(registry);
}
