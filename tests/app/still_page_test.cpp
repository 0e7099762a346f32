// The real game on the simulated clock: a page that has settled presents no frame while game time
// goes on at 60 frames a second; a tap on it presents again, and the page it leads to settles too.
// The activities settle as well once a waiting round's voices and hints are over: Gusto and the
// forest's soup rest, the pitching machine waits for a touch.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/host/app_host.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/render/render_system.h"
#include "engine/scene.h"
#include "game_root.h"
#include "still_frames.h"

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

// The way from a fresh install's main menu to the game menu: two slow swipes bring the airplane to
// the middle of the strip.
constexpr const char* ToGameMenu =
    "0 wait @Main_Menu_Page/Play_Button\n+4.5 tap @Main_Menu_Page/Play_Button\n+0 wait @Select_Toy_Page/Card_2 40\n"
    "+3 drag @Select_Toy_Page/Card_3 @Select_Toy_Page/Card_1 4\n+4.5 drag @Select_Toy_Page/Card_5 @Select_Toy_Page/Card_3 4\n"
    "+4.5 wait @Select_Toy_Page/Card_6\n+1 tap @Select_Toy_Page/Card_6\n+0 wait @Select_Toy_Page/Play\n"
    "+0.5 tap @Select_Toy_Page/Play\n";

TEST(StillPage, AWaitingActivityRestsOnceItsHintsAreOverAndATapWakesIt) {
  const char* resources = std::getenv("GAME_RESOURCES_DIR");
  if (!resources || !fs::exists(fs::path(resources) / "Scenes/game.json"))
    GTEST_SKIP() << "the built content (GAME_RESOURCES_DIR) is needed";
  struct Case {
    const char* name;
    const char* open;    // script lines after the game menu's
    double stillFrom;    // game seconds by which every hint and voice of the wait is over
    const char* tapOn;   // what the child touches then (an object's path)
  };
  const Case cases[] = {
      {"learn to blend", "+0 wait @Game_Menu_Page/Blend\n+2 tap @Game_Menu_Page/Blend\n", 75.0,
       "Learn To Blend Page/Gusto"},
      {"word baseball", "+0 wait @Game_Menu_Page/Baseball\n+2 tap @Game_Menu_Page/Baseball\n", 85.0,
       "Baseball Page/Gusto"},
      {"the forest", "+0 wait @Game_Menu_Page/Forest 20\n+2 tap @Game_Menu_Page/Forest\n", 92.0,
       "Magic Forest Page/Rock 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path data = fs::temp_directory_path() / ("still_activity_" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    std::ofstream(data / "script.txt") << ToGameMenu << c.open;
    const double stillTo = c.stillFrom + 10.0, tapAt = stillTo + 0.5, end = tapAt + 3.0;
    std::string error;
    auto options = engine::ParseHostOptions({"--headless", "--size", "384x216", "--seconds", std::to_string(end),
                                             "--data", (data / "data").string(), "--resources", resources, "--script",
                                             (data / "script.txt").string()},
                                            &error);
    ASSERT_TRUE(options) << error;
    gametest::StillFrames frames;
    bool tapped = false;
    engine::AppHost host(*options);
    host.SetAfterFrame([&](engine::Scene& scene) {
      const double t = scene.Time().time;
      frames.Record(scene);
      if (!tapped && t >= tapAt) {
        engine::InputScript tap;
        tap.Tap(engine::ScriptTime::Frame(static_cast<double>(scene.Time().frameCount + 1)),
                engine::ScriptPoint::Object(c.tapOn));
        scene.GetSystem<engine::Input>()->PlayScript(tap);
        tapped = true;
      }
    });
    ASSERT_EQ(host.Run(BuildGameScene), 0);
    fs::remove_all(data);
    frames.ExpectStillThenDrawn(static_cast<int>(c.stillFrom), static_cast<int>(stillTo), 0, static_cast<int>(end) + 1);
  }
}

}  // namespace
