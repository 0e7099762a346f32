/*
 * Points the resource and scene loaders at the folder given by the host, registers the component
 * types, then installs the preferences store and the two factories before loading the scene. The
 * load comes last because it builds components from the registered types, and the entry point
 * among them takes its loader from the factory set here.
 */
#include "app/game_scene.h"

#include "app/application.h"
#include "app/game_types.h"
#include "engine/prefs/preferences.h"
#include "media/media_player.h"
#include "resources/resources_loader_base.h"
#include "engine/host/host_options.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/serialize/scene_loader.h"
#include "engine/serialize/type_registry.h"

bool BuildGameScene(engine::Scene& scene, const engine::HostOptions& options) {
  engine::Resources::SetRoot(options.resourcesDir);
  engine::SceneLoader::SetRoot(options.resourcesDir + "/Scenes");
  RegisterGameTypes(engine::TypeRegistry::Instance());
  // Progress lives in --data when given, else in the user's data folder.
  Application::PreferencesStore = std::make_shared<engine::Preferences>(
      engine::Preferences::Open(options.dataDir, Application::OrganisationName, Application::ApplicationName));
  // The entry point builds the loader its LoadType names; the page settings reach the same one.
  EntryPointBase::ResourcesLoaderFactory = [](EntryPointBase::ResourcesLoadType type) {
    auto loader = ResourcesLoaderBase::Create(static_cast<int>(type));
    ResourcesLoaderBase::SetCurrent(loader);
    return loader;
  };
  Application::MediaPlayerFactory = [](engine::SceneObject* root, const std::string& voices, const std::string& effects) {
    return std::make_shared<MediaPlayer>(root, Application::AppOptions.get(), voices, effects);
  };
  // The scene option carries no extension: "Main" with a resourcesDir of "res" loads Main.json
  // from under res/Scenes.
  auto result = engine::SceneLoader::Load(scene, options.scene + ".json");
  for (const auto& e : result.errors) engine::LogError(e);
  return result.Ok();
}
