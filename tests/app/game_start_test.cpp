// The game executable's start: the entry point builds the registry, the splash screen covers the
// start page for 3.5 s and fades, the start page arrives, and the launch count persists.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/application.h"
#include "game_root.h"
#include "engine/host/app_host.h"
#include "engine/render/render_system.h"
#include "engine/render/texture_cache.h"
#include "engine/scene.h"
#include "engine/ui/widget_panel.h"
#include "storage/options_provider.h"

namespace fs = std::filesystem;

namespace {

// The times are game seconds of the first frame on which the event was seen; -1 means it was never
// seen.
struct StartRun {
  double splashGoneAt = -1;
  double startPageVisibleAt = -1;
  int launchCount = -1;
  int exitCode = -1;
  bool garageShown = false;
};

// Plays the game for the given game time with data as its storage folder. Two calls with the same
// folder act as two launches of one installation, which the launch count test needs.
StartRun RunGame(const fs::path& data, double seconds, const std::string& script = {}) {
  const char* resources = std::getenv("GAME_RESOURCES_DIR");
  std::string error;
  std::vector<std::string> args{"--headless", "--size", "384x216", "--seconds", std::to_string(seconds), "--data", data.string(),
                                "--resources", resources ? resources : ""};
  if (!script.empty()) {
    const fs::path file = data / "start_script.txt";
    // The tests delete the data folder beforehand, so it has to be made again before the script
    // can be written into it.
    fs::create_directories(data);
    std::ofstream(file) << script;
    args.insert(args.end(), {"--script", file.string()});
  }
  auto options = engine::ParseHostOptions(args, &error);
  EXPECT_TRUE(options) << error;
  StartRun run;
  engine::AppHost host(*options);
  host.SetAfterFrame([&](engine::Scene& scene) {
    const double t = scene.Time().time;
    // The test for a negative value keeps the first time only; later frames without the splash do
    // not move it.
    if (run.splashGoneAt < 0 && !scene.Find("UI Root/Application/Splash Screen")) run.splashGoneAt = t;
    auto* page = scene.Find("UI Root/Application/Main Menu Page");
    if (run.startPageVisibleAt < 0 && page && page->ActiveInHierarchy()) run.startPageVisibleAt = t;
    // The options exist only once the application has started. The count is copied out on each
    // frame, so the result does not depend on them after the run.
    if (Application::AppOptions) run.launchCount = Application::AppOptions->LaunchCount();
    auto* garage = scene.Find("UI Root/Application/Garage Page");
    // Latched: one frame with the garage page active is enough, even if the page is closed again
    // later.
    if (garage && garage->ActiveInHierarchy()) run.garageShown = true;
  });
  run.exitCode = host.Run(BuildGameScene);
  return run;
}

TEST(GameStart, SplashFadesAfterItsTimeAndTheStartPageStaysWithTheLaunchCounted) {
  const char* resources = std::getenv("GAME_RESOURCES_DIR");
  if (!resources || !fs::exists(fs::path(resources) / "Scenes/game.json"))
    GTEST_SKIP() << "the built content (GAME_RESOURCES_DIR) is needed";
  const fs::path data = fs::temp_directory_path() / ("game_start_" + std::to_string(::getpid()));
  // A folder left by an earlier process with the same id would already hold a launch count, and
  // the first run could then not expect 1.
  fs::remove_all(data);

  StartRun first = RunGame(data, 4.5);
  EXPECT_EQ(first.exitCode, 0);
  EXPECT_GE(first.startPageVisibleAt, 0.0);
  EXPECT_LT(first.startPageVisibleAt, 0.1);  // under the splash from the first frame
  // 3.5 s shown, then a 0.3 s fade: gone just after 3.8 s.
  EXPECT_GT(first.splashGoneAt, 3.75);
  // Fading ends at 3.5 + 0.3 = 3.8 s, and the window from 3.75 to 3.95 s allows for whole frames.
  // A splash that never goes leaves -1, which fails the lower bound.
  EXPECT_LT(first.splashGoneAt, 3.95);
  EXPECT_EQ(first.launchCount, 1);

  // The folder is deliberately not cleared between the runs, so this launch reads the stored 1 and
  // makes it 2. A short run will do, as the splash is not looked at.
  StartRun second = RunGame(data, 0.2);
  EXPECT_EQ(second.launchCount, 2);
  fs::remove_all(data);
}

// Both taps, at 1.0 and 2.5 s, fall within the 3.5 s of full splash, and the run stops at 3.7 s,
// before the fade ends at 3.8 s. A garage page seen on any frame therefore means that a tap got
// through.
TEST(GameStart, TheSplashScreenKeepsTapsFromThePageBeneathIt) {
  const char* resources = std::getenv("GAME_RESOURCES_DIR");
  if (!resources || !fs::exists(fs::path(resources) / "Scenes/game.json"))
    GTEST_SKIP() << "the built content (GAME_RESOURCES_DIR) is needed";
  const fs::path data = fs::temp_directory_path() / ("game_start_taps_" + std::to_string(::getpid()));
  fs::remove_all(data);
  // The play button is there under the splash; a child drums on it before the splash is gone.
  const StartRun run = RunGame(data, 3.7, "1.0 tap @Main_Menu_Page/Play_Button\n2.5 tap @Main_Menu_Page/Play_Button\n");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_FALSE(run.garageShown);
  fs::remove_all(data);
}

// The first picture is the splash alone, drawn before the first frame runs; the start page's
// pictures are decoded behind it, another page's only when that page is shown, and the splash's
// own picture is let go once it has faded.
TEST(GameStart, TheFirstPictureIsTheSplashAndPagesDecodeTheirPicturesWhenFirstShown) {
  const char* resources = std::getenv("GAME_RESOURCES_DIR");
  if (!resources || !fs::exists(fs::path(resources) / "Scenes/game.json"))
    GTEST_SKIP() << "the built content (GAME_RESOURCES_DIR) is needed";
  const fs::path data = fs::temp_directory_path() / ("game_start_first_" + std::to_string(::getpid()));
  fs::remove_all(data);
  std::string error;
  auto options = engine::ParseHostOptions({"--headless", "--size", "640x400", "--seconds", "4.5", "--data", data.string(),
                                           "--resources", resources},
                                          &error);
  ASSERT_TRUE(options) << error;
  // A snapshot of the texture cache at one moment. The present flag tells a snapshot that was
  // taken from the initial values, which would otherwise look like a valid frame 0.
  struct StartSeen {
    bool present = false;
    uint64_t framesRun = 0;
    size_t pictures = 0;
    bool splash = false, menuBackground = false;
  } first, afterFirstFrame;
  // The flags for the end of the run start as true, so a run without a single frame fails the
  // checks instead of passing them.
  bool gameMenuBackground = false, loadingPicture = false, splashShownAtEnd = true, splashPictureAtEnd = true;
  // Looks pictures up by name in the scene's texture cache; a null result counts as not decoded.
  auto seen = [](engine::Scene& scene) {
    engine::TextureCache& cache = engine::RenderSystem::Of(&scene)->Device().Textures();
    StartSeen s;
    s.present = true;
    s.framesRun = scene.Time().frameCount;
    s.pictures = cache.Count();
    s.splash = cache.Find("Images/Splash/splash") != nullptr;
    s.menuBackground = cache.Find("Images/Backgrounds/main_menu") != nullptr;
    return s;
  };
  engine::AppHost host(*options);
  // Keeps the first presented picture only. It has to be taken in this callback, because by the
  // first after-frame call the start page's pictures are expected in the cache as well.
  host.SetAfterPresent([&](engine::Scene& scene) {
    if (!first.present) first = seen(scene);
  });
  host.SetAfterFrame([&](engine::Scene& scene) {
    if (!afterFirstFrame.present) afterFirstFrame = seen(scene);
    engine::TextureCache& cache = engine::RenderSystem::Of(&scene)->Device().Textures();
    // These two must not turn up on any frame, so they latch. The two splash flags below are
    // overwritten each time and end with the last frame's answer.
    gameMenuBackground = gameMenuBackground || cache.Find("Images/Backgrounds/game_menu");
    loadingPicture = loadingPicture || cache.Find("Images/Splash/loading");
    splashShownAtEnd = scene.Find("UI Root/Application/Splash Screen") != nullptr;
    splashPictureAtEnd = cache.Find("Images/Splash/splash") != nullptr;
  });
  EXPECT_EQ(host.Run(BuildGameScene), 0);

  // Without this stop, a callback that never ran would leave framesRun at 0 and satisfy the next
  // check.
  ASSERT_TRUE(first.present);
  EXPECT_EQ(first.framesRun, 0u) << "shown before the first frame runs";
  EXPECT_TRUE(first.splash);
  // Together with first.splash this pins the cache down: one entry, and that entry is the splash.
  EXPECT_EQ(first.pictures, 1u) << "nothing but the splash is decoded for the first picture";
  EXPECT_TRUE(afterFirstFrame.menuBackground) << "the start page's pictures are ready behind the splash";
  // The run of 4.5 s goes on about 0.7 s past the end of the fade, time enough for the object and
  // its picture to go.
  EXPECT_FALSE(splashShownAtEnd);
  EXPECT_FALSE(splashPictureAtEnd) << "the splash is shown once: its picture is let go";
  EXPECT_FALSE(gameMenuBackground) << "a page never shown decodes nothing";
  EXPECT_FALSE(loadingPicture) << "the loading page is not shown at start";
  fs::remove_all(data);
}

}  // namespace
