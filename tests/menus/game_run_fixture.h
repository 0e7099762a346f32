#pragma once
// The real game, headless, playing a script on a fresh data folder, with a look at the scene
// after every frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/host/app_host.h"
#include "engine/host/locale.h"
#include "engine/scene.h"
#include "game_root.h"

namespace gametest {

class GameRun : public ::testing::Test {
 protected:
  void SetUp() override {
    resources = std::getenv("GAME_RESOURCES_DIR");
    if (!resources || !std::filesystem::exists(std::filesystem::path(resources) / "Scenes/game.json"))
      GTEST_SKIP() << "the built content (GAME_RESOURCES_DIR) is needed";
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    data = std::filesystem::temp_directory_path() / ("game_run_" + std::to_string(::getpid()) + "_" + name);
    std::filesystem::remove_all(data);
    engine::SetPreferredLanguagesOverride(std::vector<std::string>{"en"});
  }
  void TearDown() override {
    engine::SetPreferredLanguagesOverride(std::nullopt);
    if (!HasFailure()) std::filesystem::remove_all(data);
  }

  // Plays the script for `seconds` of game time at `size` ("WxH"); `look` runs after every frame.
  void Play(const std::string& script, double seconds, const std::string& size,
            const std::function<void(engine::Scene&)>& look, const std::vector<std::string>& more = {}) {
    std::filesystem::create_directories(data);
    const std::filesystem::path file = data / "script.txt";
    std::ofstream(file) << script;
    std::vector<std::string> args{"--headless", "--size", size, "--seconds", std::to_string(seconds), "--data",
                                  data.string(), "--resources", resources, "--script", file.string()};
    args.insert(args.end(), more.begin(), more.end());
    std::string error;
    auto options = engine::ParseHostOptions(args, &error);
    ASSERT_TRUE(options) << error;
    engine::AppHost host(*options);
    host.SetAfterFrame(look);
    EXPECT_EQ(host.Run(BuildGameScene), 0);
  }

  // Opens the settings with a grown-up's hold of the main menu's gear.
  static constexpr const char* OpenSettings = "0 wait @Main_Menu_Page/Settings_Button\n"
                                              "+4.5 press @Main_Menu_Page/Settings_Button\n"
                                              "+2.3 release\n"
                                              "+0 wait @Settings_Page/1.Checkbox 5\n";
  const char* resources = nullptr;
  std::filesystem::path data;
};

}  // namespace gametest
