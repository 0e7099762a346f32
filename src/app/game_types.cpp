/*
 * Passes one registry through the modules' registration functions in turn, then registers the demo
 * components directly. A new component type needs its line here, or in a function called from
 * here, before a scene file can name it. A static flag lets the whole run happen at most once per
 * process.
 */
#include "app/game_types.h"

#include "activities/common/activity_common_types.h"
#include "activities/rocket/rocket_types.h"
#include "app/app_types.h"
#include "app/button_types.h"
#include "demo/demo_activity_page.h"
#include "demo/demo_button.h"
#include "demo/pop_up_demo_button.h"
#include "demo/rocket_demo.h"
#include "demo/strip_demo.h"
#include "demo/toy_demo.h"
#include "engine/serialize/type_registry.h"
#include "menus/game_menu_types.h"
#include "menus/menu_types.h"
#include "resources/resources_types.h"
#include "rewards/garage_types.h"
#include "rewards/reward_types.h"
#include "timing/timing_types.h"
#include "ui_kit/pop_up_types.h"
#include "ui_kit/strip_types.h"
#include "ui_kit/ui_kit_types.h"

void RegisterGameTypes(engine::TypeRegistry& registry) {
  static bool done = false;
  // The flag does not look at the registry: a second call returns at once even when given a
  // different one, which then receives nothing.
  if (done) return;
  done = true;
  RegisterTimingTypes(registry);
  RegisterResourcesTypes(registry);
  RegisterButtonTypes(registry);  // before the entry point: it registers the LoadPage enum both use
  RegisterAppTypes(registry);
  RegisterUiKitTypes(registry);
  RegisterPopUpTypes(registry);
  RegisterStripTypes(registry);
  RegisterActivityCommonTypes(registry);
  RegisterRocketTypes(registry);
  RegisterMenuTypes(registry);
  RegisterGameMenuTypes(registry);
  RegisterRewardTypes(registry);
  RegisterGarageTypes(registry);
  DemoButton::RegisterType(registry);
  PopUpDemoButton::RegisterType(registry);
  StripDemo::RegisterType(registry);
  RocketDemo::RegisterType(registry);
  ToyDemo::RegisterType(registry);
  DemoActivityPage::RegisterType(registry);
}
