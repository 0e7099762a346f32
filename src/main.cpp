/*
 * Program entry: it turns the command line into host options, completes them with the game's
 * title, icon and folders, and hands BuildGameScene to the host to run. Bad arguments end with
 * status 2, help and version with 0, all before a host is made.
 */
#include <SDL_main.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/app_info.h"
#include "app/application.h"
#include "engine/prefs/preferences.h"
#include "game_root.h"
#include "engine/host/app_host.h"
#include "engine/host/resource_dirs.h"

#ifndef GAME_RESOURCES_DIR
#define GAME_RESOURCES_DIR "resources"
#endif
#ifndef GAME_VERSION
#define GAME_VERSION "unknown"
#endif
#ifndef GAME_SHARE_NAME
#define GAME_SHARE_NAME "readgame"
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
  if (options->version) {
    std::printf("readgame %s\n", GAME_VERSION);
    return 0;
  }
  // Resolved before the icon path below, which is built from the result.
  options->resourcesDir =
      engine::FindResourcesDir(options->resourcesDir, engine::ExecutableDir(), GAME_SHARE_NAME, GAME_RESOURCES_DIR);
  options->title = app::GameTitle;
  options->iconPath = options->resourcesDir + "/Icons/hicolor/64x64/apps/" + app::AppId + ".png";
  // Named here, so the host holds the folder the store will use (one copy of the game on it).
  options->dataDir =
      engine::Preferences::DataFolder(options->dataDir, Application::OrganisationName, Application::ApplicationName);

  // The host takes the options here, so they must be complete by now.
  engine::AppHost host(*options);
  return host.Run(BuildGameScene);
}
