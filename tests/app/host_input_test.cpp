// What the game's executable is asked to run: a script that is not a file, a scene with nothing
// in it and a screenshot the run never reaches each say so, and none of them hangs.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/host/app_host.h"
#include "engine/log.h"
#include "game_root.h"

namespace fs = std::filesystem;

namespace {

struct HostCase {
  const char* name;
  // Makes what the case needs in the folder and gives the options to add.
  std::function<std::vector<std::string>(const fs::path& folder)> arrange;
  int exitCode;
  const char* logged;
};

class HostInput : public ::testing::TestWithParam<HostCase> {};

TEST_P(HostInput, SaysWhatIsWrongAndEnds) {
  const char* resources = std::getenv("GAME_RESOURCES_DIR");
  if (!resources || !fs::exists(fs::path(resources) / "Scenes/game.json"))
    GTEST_SKIP() << "the built content (GAME_RESOURCES_DIR) is needed";
  const fs::path folder = fs::temp_directory_path() / ("host_input_" + std::to_string(::getpid()) + GetParam().name);
  fs::remove_all(folder);
  fs::create_directories(folder);
  std::vector<std::string> args{"--headless", "--size", "384x216", "--frames", "3", "--data", (folder / "data").string(),
                                "--resources", resources};
  for (const std::string& a : GetParam().arrange(folder)) args.push_back(a);
  std::string error;
  auto options = engine::ParseHostOptions(args, &error);
  ASSERT_TRUE(options) << error;
  engine::LogCapture log;
  engine::AppHost host(*options);
  EXPECT_EQ(host.Run(BuildGameScene), GetParam().exitCode);
  EXPECT_TRUE(log.Contains(GetParam().logged)) << (log.Lines().empty() ? "" : log.Lines().back());
  fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostInput,
    ::testing::Values(
        HostCase{"ScriptIsAFolder", [](const fs::path& f) { return std::vector<std::string>{"--script", f.string()}; }, 2,
                 "is not a file"},
        HostCase{"ScriptIsADevice", [](const fs::path&) { return std::vector<std::string>{"--script", "/dev/zero"}; }, 2,
                 "is not a file"},
        HostCase{"ScriptIsAPipe",
                 [](const fs::path& f) {
                   ::mkfifo((f / "pipe").c_str(), 0600);
                   return std::vector<std::string>{"--script", (f / "pipe").string()};
                 },
                 2, "is not a file"},
        HostCase{"ScriptIsMissing",
                 [](const fs::path& f) { return std::vector<std::string>{"--script", (f / "none.txt").string()}; }, 2,
                 "is not a file"},
        HostCase{"SceneWithNoObjects",
                 [](const fs::path& f) {
                   // A resources folder of its own, whose only scene is empty.
                   fs::create_directories(f / "res/Scenes");
                   std::ofstream(f / "res/Scenes/empty.json") << R"({"objects": []})";
                   return std::vector<std::string>{"--resources", (f / "res").string(), "--scene", "empty"};
                 },
                 1, "has no objects"},
        HostCase{"ScreenshotAfterTheEnd",
                 [](const fs::path& f) {
                   return std::vector<std::string>{"--screenshot", "99:" + (f / "late.png").string()};
                 },
                 0, "before the screenshot at 99"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
