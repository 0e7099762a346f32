#include <cstdio>
#include <string>
#include <vector>

#include "app/app_info.h"
#include "app/application.h"
#include "engine/prefs/preferences.h"
#include "game_root.h"
#include "engine/host/app_host.h"

#ifndef GAME_RESOURCES_DIR
#define GAME_RESOURCES_DIR "resources"
#endif

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = engine::ParseHostOptions(args, &error);
  if (!options) {
    std::fprintf(stderr, "readgame: %s\n%s", error.c_str(), engine::HostUsage());
    return 2;
  }
  if (options->help) {
    std::printf("%s", engine::HostUsage());
    return 0;
  }
  if (options->resourcesDir.empty()) options->resourcesDir = engine::DefaultResourcesDir(GAME_RESOURCES_DIR);
  options->title = app::GameTitle;
  // Named here, so the host holds the folder the store will use (one copy of the game on it).
  options->dataDir =
      engine::Preferences::DataFolder(options->dataDir, Application::OrganisationName, Application::ApplicationName);

  engine::AppHost host(*options);
  return host.Run(BuildGameScene);
}
