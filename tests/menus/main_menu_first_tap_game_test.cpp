// The first tap after launch on the real game: the splash shows for its own time, and from the
// moment its fade begins the main menu takes a tap; before that the splash keeps it.
#include <gtest/gtest.h>

#include <string>

#include "../app/real_game_fixture.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "rewards/rewards_garage_page.h"

namespace {

struct TapCase {
  double at;  // game seconds after launch
  bool taken;
};

class MainMenuFirstTap : public realgame::RealGameTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(MainMenuFirstTap, TheMenuTakesATapOnceTheSplashsTimeIsOver) {
  const TapCase c = GetParam();
  bool garageOpened = false;
  ASSERT_EQ(Play(
                "384x288", std::to_string(c.at) + " tap @Main_Menu_Page/Play_Button\n",
                [&](engine::Scene& scene) {
                  for (auto* page : scene.Root()->GetComponentsInChildren<RewardsGaragePage>(true))
                    garageOpened = garageOpened || page->Owner()->ActiveInHierarchy();
                },
                6.0),
            0);
  EXPECT_EQ(garageOpened, c.taken) << "a tap at " << c.at << " s";
}

// The splash's showing time in the game scene (its template keeps the default).
constexpr double Shown = 3.5;

INSTANTIATE_TEST_SUITE_P(Times, MainMenuFirstTap,
                         ::testing::Values(TapCase{Shown - 0.2, false}, TapCase{Shown + 0.05, true},
                                           TapCase{Shown + 0.15, true}, TapCase{Shown + 0.5, true}));

}  // namespace
