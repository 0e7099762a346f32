// The real game on the simulated clock: a page that has settled presents no frame while game time
// goes on at 60 frames a second; a tap on it presents again, and the page it leads to settles too.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/host/app_host.h"
#include "engine/render/render_system.h"
#include "engine/scene.h"
#include "game_root.h"

namespace fs = std::filesystem;

namespace {

TEST(StillPage, ASettledPagePresentsNothingAndATapPresentsAgain) {
  const char* resources = std::getenv("GAME_RESOURCES_DIR");
  if (!resources || !fs::exists(fs::path(resources) / "Scenes/game.json"))
    GTEST_SKIP() << "the built content (GAME_RESOURCES_DIR) is needed";
  const fs::path data = fs::temp_directory_path() / ("still_page_" + std::to_string(::getpid()));
  fs::remove_all(data);
  fs::create_directories(data);
  // The main menu from 6 s to 12 s, a tap on Play at 12 s, the garage and select toy after it.
  std::ofstream(data / "script.txt") << "0 wait @Main_Menu_Page/Play_Button\n"
                                        "12 tap @Main_Menu_Page/Play_Button\n";
  std::string error;
  auto options = engine::ParseHostOptions({"--headless", "--size", "384x216", "--seconds", "40", "--data",
                                           (data / "data").string(), "--resources", resources, "--script",
                                           (data / "script.txt").string()},
                                          &error);
  ASSERT_TRUE(options) << error;
  std::map<int, uint64_t> drawnBySecond;  // frames presented in each second of game time
  uint64_t frames = 0;
  engine::AppHost host(*options);
  host.SetAfterFrame([&](engine::Scene& scene) {
    ++frames;
    auto* render = engine::RenderSystem::Of(&scene);
    if (render && render->DrewLastFrame()) ++drawnBySecond[static_cast<int>(scene.Time().time)];
  });
  ASSERT_EQ(host.Run(BuildGameScene), 0);
  fs::remove_all(data);

  auto drawn = [&](int from, int to) {
    uint64_t n = 0;
    for (int s = from; s < to; ++s) n += drawnBySecond[s];
    return n;
  };
  std::string timeline;
  for (int s = 0; s < 40; ++s) timeline += std::to_string(s) + ":" + std::to_string(drawnBySecond[s]) + " ";
  EXPECT_EQ(frames, 40u * 60u) << "game time steps at 60 frames a second, still or not";
  EXPECT_GT(drawn(0, 1), 0u) << timeline;
  EXPECT_EQ(drawn(7, 12), 0u) << "the main menu has settled: " << timeline;
  EXPECT_GT(drawn(12, 13), 0u) << "the tap presents again: " << timeline;
  EXPECT_LT(drawn(36, 40), 4u) << "the next page settles too: " << timeline;
}

}  // namespace
