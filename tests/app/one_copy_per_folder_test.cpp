// Two copies of the game on one data folder: the second says so and stops with its own exit
// code while the first plays on; once the first has ended the folder is free again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/host/app_host.h"
#include "engine/log.h"
#include "engine/prefs/data_folder_lock.h"
#include "game_root.h"

namespace fs = std::filesystem;

namespace {

TEST(OneCopyPerDataFolder, ASecondStartOnTheFolderStopsAndTheFirstPlaysOn) {
  const char* resources = std::getenv("GAME_RESOURCES_DIR");
  if (!resources || !fs::exists(fs::path(resources) / "Scenes/game.json"))
    GTEST_SKIP() << "the built content (GAME_RESOURCES_DIR) is needed";
  const fs::path data = fs::temp_directory_path() / ("one_copy_" + std::to_string(::getpid()));
  fs::remove_all(data);
  auto options = [&](const char* frames) {
    std::string error;
    auto o = engine::ParseHostOptions(
        {"--headless", "--size", "384x216", "--frames", frames, "--data", data.string(), "--resources", resources}, &error);
    EXPECT_TRUE(o) << error;
    return *o;
  };
  engine::LogCapture log;
  int secondExit = -1;
  int framesAfter = 0;
  engine::AppHost first(options("40"));
  first.SetAfterFrame([&](engine::Scene&) {
    if (secondExit < 0) {
      engine::AppHost second(options("5"));
      secondExit = second.Run(BuildGameScene);
    } else {
      ++framesAfter;
    }
  });
  EXPECT_EQ(first.Run(BuildGameScene), 0);
  EXPECT_EQ(secondExit, engine::DataFolderLock::AlreadyRunningExitCode);
  EXPECT_NE(secondExit, 0);
  EXPECT_NE(secondExit, 1) << "distinct from every other failure";
  EXPECT_TRUE(log.Contains("already running on the data folder " + data.string()));
  EXPECT_EQ(framesAfter, 39) << "the first copy plays on";

  engine::AppHost third(options("5"));
  EXPECT_EQ(third.Run(BuildGameScene), 0) << "the folder is free once the first copy has ended";
  fs::remove_all(data);
}

}  // namespace
