// In a window a still scene sleeps until something is due; the run's own deadlines (its length, a
// screenshot) are due too, or a still page would sleep past them.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/host/app_host.h"
#include "engine/scene.h"
#include "../audio/sound_fixtures.h"

namespace engine {
namespace {

TEST(StillWindowRun, AStillSceneStillEndsOnTimeAndTakesItsScreenshot) {
  audio_test::TempDir dir;
  HostOptions options;  // a window (the test environment's dummy video driver), not headless
  options.width = 64;
  options.height = 48;
  options.seconds = 0.4;
  options.screenshots = {{0.2, dir.File("still.png")}};
  options.resourcesDir = dir.Path();
  options.dataDir = dir.File("data");
  double endedAt = -1.0;
  AppHost host(options);
  host.SetAfterFrame([&](Scene& scene) { endedAt = scene.Time().unscaledTime; });
  ASSERT_EQ(host.Run([](Scene&, const HostOptions&) { return true; }), 0);
  EXPECT_GE(endedAt, 0.4 - 1e-6);
  EXPECT_LT(endedAt, 1.0) << "the still run slept past its end";
  EXPECT_TRUE(std::filesystem::exists(dir.File("still.png")));
}

}  // namespace
}  // namespace engine
