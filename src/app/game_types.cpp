#include "app/game_types.h"

#include "demo/demo_button.h"
#include "engine/serialize/type_registry.h"

void RegisterGameTypes(engine::TypeRegistry& registry) {
  static bool done = false;
  if (done) return;
  done = true;
  DemoButton::RegisterType(registry);
}
