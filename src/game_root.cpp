/*
 * Wires the game together before its first frame: it fills the type registry, sets the static
 * hooks on Application and EntryPointBase, then loads the opening scene. BuildGameScene drives
 * this and calls RegisterGameTypes, which in turn fills the activity list through
 * RegisterActivities. Types and hooks have to be in place before SceneLoader::Load, so that
 * whatever the load creates can find them. The hooks are static, so a later build replaces what an
 * earlier one set.
 */
#include "game_root.h"

#include "activities/baseball/baseball_activity.h"
#include "activities/common/activity_common_types.h"
#include "activities/common/activity_registry.h"
#include "activities/learn_to_blend/learn_to_blend_activity.h"
#include "activities/magic_forest/magic_forest_activity.h"
#include "activities/make_words/make_words_activity.h"
#include "activities/rocket/rocket_activity.h"
#include "activities/try_reading/try_reading_activity.h"
#include "app/app_types.h"
#include "app/application.h"
#include "app/button_types.h"
#include "demo/demo_activity_page.h"
#include "demo/demo_button.h"
#include "demo/pop_up_demo_button.h"
#include "demo/rocket_demo.h"
#include "demo/strip_demo.h"
#include "demo/toy_demo.h"
#include "engine/host/host_options.h"
#include "engine/log.h"
#include "engine/prefs/preferences.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/serialize/scene_loader.h"
#include "engine/serialize/type_registry.h"
#include "media/media_player.h"
#include "menus/game_menu_types.h"
#include "menus/menu_types.h"
#include "menus/settings_page_types.h"
#include "resources/resources_loader_base.h"
#include "resources/resources_types.h"
#include "rewards/garage_types.h"
#include "rewards/reward_types.h"
#include "timing/timing_types.h"
#include "ui_kit/pop_up_types.h"
#include "ui_kit/strip_types.h"
#include "ui_kit/ui_kit_types.h"

void RegisterActivities(ActivityRegistry& activities) {
  RegisterLearnToBlendActivity(activities);
  RegisterTryReadingActivity(activities);
  RegisterMakeWordsActivity(activities);
  RegisterBaseballActivity(activities);
  RegisterMagicForestActivity(activities);
  RegisterRocketActivity(activities);
}

void RegisterGameTypes(engine::TypeRegistry& registry) {
  // One flag for the whole process, not one per registry: a second call returns at once, whichever
  // registry it is given.
  static bool done = false;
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
  RegisterMenuTypes(registry);
  RegisterGameMenuTypes(registry);
  RegisterRewardTypes(registry);
  RegisterGarageTypes(registry);
  RegisterSettingsPageTypes(registry);
  ActivityRegistry& activities = ActivityRegistry::Instance();
  // A list that already holds activities is kept as it is, so none is added twice. It has to be
  // filled before RegisterTypes on the next line, which registers the types of the listed
  // activities.
  if (activities.All().empty()) RegisterActivities(activities);
  activities.RegisterTypes(registry);
  DemoButton::RegisterType(registry);
  PopUpDemoButton::RegisterType(registry);
  StripDemo::RegisterType(registry);
  RocketDemo::RegisterType(registry);
  ToyDemo::RegisterType(registry);
  DemoActivityPage::RegisterType(registry);
}

bool BuildGameScene(engine::Scene& scene, const engine::HostOptions& options) {
  // Both roots are set before the load needs them. With resourcesDir "res", the scenes' root is
  // "res/Scenes".
  engine::Resources::SetRoot(options.resourcesDir);
  engine::SceneLoader::SetRoot(options.resourcesDir + "/Scenes");
  RegisterGameTypes(engine::TypeRegistry::Instance());
  Application::IsDebugModeAllowed = options.debug;
  Application::IsKioskMode = options.kiosk;
  // Progress lives in --data when given, else in the user's data folder.
  Application::PreferencesStore = std::make_shared<engine::Preferences>(
      engine::Preferences::Open(options.dataDir, Application::OrganisationName, Application::ApplicationName));
  // The entry point builds the loader its LoadType names; the page settings reach the same one.
  EntryPointBase::ResourcesLoaderFactory = [](EntryPointBase::ResourcesLoadType type) {
    auto loader = ResourcesLoaderBase::Create(static_cast<int>(type));
    ResourcesLoaderBase::SetCurrent(loader);
    return loader;
  };
  // AppOptions is read when the factory runs, not here, so it must be filled before the first
  // player is made. The player gets a bare pointer and does not own the options.
  Application::MediaPlayerFactory = [](engine::SceneObject* root, const std::string& voices, const std::string& effects) {
    return std::make_shared<MediaPlayer>(root, Application::AppOptions.get(), voices, effects);
  };
  // options.scene carries no extension: "Menu" loads "Menu.json".
  auto result = engine::SceneLoader::Load(scene, options.scene + ".json");
  for (const auto& e : result.errors) engine::LogError(e);
  // A file that loads without errors but holds no objects counts as a failure too. When there were
  // errors, they are logged above and the last return reports them.
  if (result.Ok() && result.objects.empty()) {
    engine::LogError("BuildGameScene: the scene '" + options.scene + "' has no objects");
    return false;
  }
  return result.Ok();
}
