#pragma once
// The real game in a headless run on the simulated clock, with a data folder of its own for each
// test (fresh at the start, removed at the end, with the rewards store unbound from it). Tests
// are skipped without the built content.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/host/host_options.h"
#include "rewards/common/rewards_data_manager.h"

namespace activity_test {

class GameRunTest : public ::testing::Test {
 protected:
  static std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
  }

  void SetUp() override {
    if (Env("GAME_RESOURCES_DIR").empty() ||
        !std::filesystem::exists(std::filesystem::path(Env("GAME_RESOURCES_DIR")) / "Scenes"))
      GTEST_SKIP() << "no built content";
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    _data = std::filesystem::temp_directory_path() /
            (std::string(info->test_suite_name()) + "_" + info->name() + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(_data);
    _scripts = _data;
    _scripts += "_scripts";
    std::filesystem::create_directories(_scripts);
  }
  void TearDown() override {
    RewardsDataManager::Bind(nullptr, [](const std::string&) { return std::nullopt; });
    std::error_code ignored;
    std::filesystem::remove_all(_data, ignored);
    if (!_scripts.empty()) std::filesystem::remove_all(_scripts, ignored);
  }

  // The options of a headless run on the data folder; `script` is a file of tests/scripts or a
  // path; `more` are further options (--scene, --trace).
  std::optional<engine::HostOptions> RunOptions(double seconds, const std::string& script,
                                                const std::vector<std::string>& more = {},
                                                const std::string& size = "384x216", const char* seed = "1") {
    std::vector<std::string> args{"--headless", "--size", size, "--seed", seed, "--seconds", std::to_string(seconds),
                                  "--data", _data.string(), "--resources", Env("GAME_RESOURCES_DIR")};
    args.insert(args.end(), more.begin(), more.end());
    if (!script.empty()) {
      args.push_back("--script");
      // A path stays as it is: the join keeps an absolute right-hand side.
      args.push_back((std::filesystem::path(Env("GAME_SOURCE_DIR")) / "tests" / "scripts" / script).string());
    }
    std::string error;
    auto options = engine::ParseHostOptions(args, &error);
    EXPECT_TRUE(options) << error;
    return options;
  }

  // A script of this test's own, kept until the end of the test; its path.
  std::string WriteScript(const std::string& name, const std::string& text) const {
    const std::filesystem::path path = _scripts / name;
    std::ofstream(path) << text;
    return path.string();
  }

  std::filesystem::path _data;

 private:
  std::filesystem::path _scripts;
};

}  // namespace activity_test
