#pragma once
// The real game scene on the built content, headless, played by a script written by the test, on
// an install of its own whose stored values the test may set first. A hook sees every frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/application.h"
#include "engine/host/app_host.h"
#include "engine/host/host_options.h"
#include "engine/log.h"
#include "engine/prefs/preferences.h"
#include "engine/scene.h"
#include "game_root.h"
#include "storage/options_provider_base.h"

namespace realgame {

namespace fs = std::filesystem;

class RealGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* resources = std::getenv("GAME_RESOURCES_DIR");
    if (!resources || !fs::exists(fs::path(resources) / "Scenes/game.json"))
      GTEST_SKIP() << "the built content (GAME_RESOURCES_DIR) is needed";
    _resources = resources;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    std::replace(name.begin(), name.end(), '/', '-');
    _folder = fs::temp_directory_path() / ("real_game_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(_folder);
    fs::create_directories(_folder / "data");
  }
  void TearDown() override {
    std::error_code ignored;
    if (!_folder.empty()) fs::remove_all(_folder, ignored);
  }

  // A stored text option the game finds at launch, as a previous run would have left it.
  void Store(const std::string& option, const std::string& value) {
    engine::Preferences prefs =
        engine::Preferences::Open(Data().string(), Application::OrganisationName, Application::ApplicationName);
    prefs.SetString(OptionsProviderBase::PropKey(option), value);
    prefs.SetString(OptionsProviderBase::TypeKey(option), OptionsProviderBase::StringTypeName);
    ASSERT_TRUE(prefs.Flush());
  }

  fs::path Data() const { return _folder / "data"; }

  // Plays `script` at `size` ("WxH"); the hook runs after every frame. The run ends `quitAfter`
  // seconds after the script's last step (or when the hook asks the scene to quit). Returns the
  // host's exit code; every error the game logged is a failure of the test.
  int Play(const std::string& size, const std::string& script, const std::function<void(engine::Scene&)>& hook,
           double seconds = 120.0, double quitAfter = 2.0) {
    const fs::path path = _folder / "script.txt";
    std::ofstream(path) << script;
    std::string error;
    auto options = engine::ParseHostOptions({"--headless", "--size", size, "--seconds", std::to_string(seconds),
                                             "--quit-after-script", std::to_string(quitAfter), "--seed", "3", "--data",
                                             Data().string(), "--resources", _resources, "--script", path.string()},
                                            &error);
    EXPECT_TRUE(options) << error;
    if (!options) return -1;
    engine::LogCapture log;
    engine::AppHost host(*options);
    host.SetAfterFrame(hook);
    const int code = host.Run(BuildGameScene);
    for (const auto& e : log.Errors()) ADD_FAILURE() << "logged: " << e;
    return code;
  }

  std::string _resources;
  fs::path _folder;
};

}  // namespace realgame
