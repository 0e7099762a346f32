#include "app/game_scene.h"

#include "app/game_types.h"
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
  auto result = engine::SceneLoader::Load(scene, options.scene + ".json");
  for (const auto& e : result.errors) engine::LogError(e);
  return result.Ok();
}
