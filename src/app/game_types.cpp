#include "app/game_types.h"

#include "activities/common/activity_common_types.h"
#include "activities/rocket/rocket_types.h"
#include "app/app_types.h"
#include "app/button_types.h"
#include "ui_kit/ui_kit_types.h"
#include "demo/demo_button.h"
#include "engine/serialize/type_registry.h"
#include "timing/timing_types.h"

void RegisterGameTypes(engine::TypeRegistry& registry) {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterTimingTypes(registry);
  RegisterAppTypes(registry);
  RegisterButtonTypes(registry);
  RegisterUiKitTypes(registry);
  RegisterActivityCommonTypes(registry);
  RegisterRocketTypes(registry);
  DemoButton::RegisterType(registry);
}
