// The game executable's path end to end: the scene file loads, a scripted tap on the present
// changes the caption, and the drawn frame matches the golden picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <SDL_image.h>

#include "../engine/render/golden.h"
#include "game_root.h"
#include "engine/host/app_host.h"
#include "engine/scene.h"
#include "engine/ui/ui_label.h"

namespace {

// An unset variable becomes an empty string, since a std::string must not be built from null;
// SetUp takes empty as a reason to skip.
std::string ResourcesDir() {
  const char* dir = std::getenv("GAME_RESOURCES_DIR");
  return dir ? dir : "";
}

// What one run left behind. The exit code stays -1 when the options did not parse, so such a run
// cannot pass for a success or for the expected failure code 1.
struct DemoRun {
  std::string caption;
  bool frogHopped = false;
  int exitCode = -1;
};

DemoRun RunDemo(const std::vector<std::string>& extraArgs) {
  std::vector<std::string> args = {"--headless", "--size", "1280x800", "--seed", "7", "--scene", "demo", "--resources", ResourcesDir()};
  // The extra arguments come last, so a repeated option follows its default: the missing-scene
  // test passes a second --scene and relies on that one winning.
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  std::string error;
  auto options = engine::ParseHostOptions(args, &error);
  EXPECT_TRUE(options) << error;
  DemoRun run;
  // EXPECT_TRUE does not leave the function, so this return keeps the empty options from being
  // dereferenced below.
  if (!options) return run;
  engine::AppHost host(*options);
  // Runs after each frame. The caption is overwritten and ends as the last frame's text, while
  // frogHopped is only ever ORed, so a hop that has already landed still counts.
  host.SetAfterFrame([&](engine::Scene& scene) {
    if (auto* o = scene.Find("UI Root/Caption")) run.caption = o->GetComponent<engine::UiLabel>()->Text();
    if (auto* frog = scene.Find("Frog")) run.frogHopped |= frog->LocalPosition().y > -0.2f;
  });
  run.exitCode = host.Run(BuildGameScene);
  return run;
}

class DemoScene : public ::testing::Test {
 protected:
  void SetUp() override {
    if (ResourcesDir().empty() || !std::filesystem::exists(ResourcesDir() + "/Scenes/demo.json"))
      GTEST_SKIP() << "the built content (GAME_RESOURCES_DIR) is needed";
  }
};

TEST_F(DemoScene, ATapOnThePresentChangesTheCaptionAndTheFrameMatchesTheGolden) {
  // The process id in the name keeps test processes running at the same time out of each other's
  // files.
  const auto dir = std::filesystem::temp_directory_path() / ("demo_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string script = (dir / "tap.txt").string(), shot = (dir / "tapped.png").string();
  std::ofstream(script) << "0.5 tap 492 622\n";
  // The order in time matters: tap at 0.5 s, screenshot at 1.4 s once the hop has had 0.9 s, end
  // at 1.5 s so that the picture is written before the run stops.
  DemoRun run = RunDemo({"--seconds", "1.5", "--script", script, "--screenshot", "1.4:" + shot});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.caption, "Hop, frog, hop!");
  EXPECT_TRUE(run.frogHopped);
  SDL_Surface* frame = IMG_Load(shot.c_str());
  ASSERT_NE(frame, nullptr) << shot;
  EXPECT_TRUE(engine::test::MatchesGolden(frame, "demo_tapped", {.channel = 24, .differingFraction = 0.01}));
  SDL_FreeSurface(frame);
  std::filesystem::remove_all(dir);
}

TEST_F(DemoScene, ATapBesideThePresentChangesNothing) {
  const auto dir = std::filesystem::temp_directory_path() / ("demo_miss_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string script = (dir / "tap.txt").string();
  std::ofstream(script) << "0.5 tap 100 780\n";
  DemoRun run = RunDemo({"--seconds", "1.0", "--script", script});
  EXPECT_EQ(run.caption, "Tap the present!");
  EXPECT_FALSE(run.frogHopped);
  std::filesystem::remove_all(dir);
}

TEST_F(DemoScene, AMissingSceneFileFailsTheRunWithAMessage) {
  DemoRun run = RunDemo({"--frames", "1", "--scene", "no_such_scene"});
  EXPECT_EQ(run.exitCode, 1);
}

}  // namespace
