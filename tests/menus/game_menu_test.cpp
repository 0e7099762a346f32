/*
 * Drives the game menu page through real forward and back navigation on a simulated scene and
 * checks what each arrival changes: block scale and height, garage button, checkmarks, tap hand,
 * home button and page stack. BuildMenu assembles the scene and binds the rewards catalogue,
 * BuildToy puts parts on the current toy, and GoToMenu performs the arrival. BuildMenu has to come
 * first, since the other helpers use the menu and the bound data it leaves behind. State is mostly
 * changed before an arrival, and the checks then run at fixed times after it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../app/app_fixture.h"
#include "app/colorable_home_button.h"
#include "app/ui_button_navigation_base.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/ui/ui_sprite.h"
#include "menus/coming_soon_page.h"
#include "menus/game_button.h"
#include "menus/game_menu_page.h"
#include "rewards/common/rewards_data_manager.h"
#include "storage/options_provider.h"
#include "ui_kit/tap_hand_hint.h"

namespace {

using apptest::TracePage;
using engine::SceneObject;

// One toy with the six activities' parts.
const char* const MenuCatalogue = R"([
  {"id": "7", "name": "Kite", "contourSize": [400, 300], "pieces": [
    {"id": "1", "image": "a", "depth": 0, "location": [0, 0]}, {"id": "2", "image": "b", "depth": 1, "location": [0, 0]},
    {"id": "3", "image": "c", "depth": 2, "location": [0, 0]}, {"id": "4", "image": "d", "depth": 3, "location": [0, 0]},
    {"id": "5", "image": "e", "depth": 4, "location": [0, 0]}, {"id": "6", "image": "f", "depth": 5, "location": [0, 0]}]}
])";

// The hand's three states. Only the taps state has a transition, back to idle at the end of its
// 0.5 s clip; the appears state has none and just fires its event at 0.25 s, so leaving it is up
// to the code that drives the animator.
const char* const TapController = R"({
  "clips": {"idle": {"length": 0.5, "loop": true}, "appears": {"length": 0.25, "events": [{"t": 0.25, "name": "Appeared"}]},
            "taps": {"length": 0.5, "events": [{"t": 0.5, "name": "Finished"}]}},
  "layers": [{"default": "hand_Idle",
    "states": [{"name": "hand_Idle", "clip": "idle"}, {"name": "hand_Appears", "clip": "appears"},
               {"name": "hand_Taps", "clip": "taps"}],
    "transitions": [{"from": "hand_Taps", "to": "hand_Idle", "exitTime": 1}]}]
})";

// The order matters: index i is the button, the page and the part with id i + 1. RocketPage at
// index 5, for example, belongs to part "6", and the expectations below rely on that.
const std::vector<std::string> Activities = {"LearnToBlendPage", "TryReadingPage", "MakeWordsPage",
                                             "BaseballPage",     "MagicForestPage", "RocketPage"};

// The game menu below the entry point, one stand-in activity page per button; the start page
// leads to the menu.
class GameMenuTest : public apptest::AppTest {
 protected:
  // The first comingSoon activities are stand-ins for games not built yet.
  void BuildMenu(int screenW = 1024, int screenH = 768, size_t comingSoon = 0) {
    // Set before any page exists, so whatever is laid out during the build already sees this
    // aspect.
    engine::Screen::SetSize(screenW, screenH);
    Build([&](Application&) {
      SceneObject* menuObject = scene->CreateObject("Menu", root);
      menu = menuObject->AddComponent<GameMenuPage>();
      SceneObject* home = scene->CreateObject("Home", menuObject);
      home->AddComponent<engine::UiSprite>();
      menu->HomeButton = home->AddComponent<ColorableHomeButton>();
      block = scene->CreateObject("Block", menuObject);
      menu->GameButtonsBlock = block;
      garage = scene->CreateObject("Garage", menuObject);
      // Starts hidden, so a later check that it is active proves that the menu showed it.
      garage->SetActive(false);
      menu->GarageButton = garage;
      // The page, the button and the activity name are appended in step, so one index addresses
      // all three. The vectors are never cleared, which is why a test calls BuildMenu once.
      for (size_t i = 0; i < Activities.size(); ++i) {
        SceneObject* target = scene->CreateObject("Activity" + std::to_string(i), root);
        PageBase* page = nullptr;
        if (i < comingSoon) {
          auto* soon = target->AddComponent<ComingSoonPage>();
          soon->Activity = Activities[i];
          page = soon;
        } else {
          auto* traced = target->AddComponent<TracePage>();
          traced->Name = Activities[i];
          traced->Log = &trace;
          page = traced;
        }
        activityPages.push_back(page);
        SceneObject* buttonObject = scene->CreateObject("Button" + std::to_string(i), block);
        // Three columns and two rows: button 4 gets x = -300 + 300 * 1 = 0 and y = -150. Distinct
        // places let the hint tests tell from a position which button is meant.
        buttonObject->SetLocalPosition(glm::vec3(-300.0f + 300.0f * static_cast<float>(i % 3), i < 3 ? 150.0f : -150.0f, 0));
        SceneObject* check = scene->CreateObject("Checkmark", buttonObject);
        check->AddComponent<engine::UiSprite>();
        check->SetActive(false);
        auto* button = buttonObject->AddComponent<GameButton>();
        button->Checkmark = check;
        button->TargetPage = page;
        button->Activity = Activities[i];
        buttons.push_back(button);
        menu->GameButtons.emplace_back(button);
      }
      // The hint hangs under its own container because it is the container that travels to the
      // button; the hint tests read the position of the hand's parent.
      SceneObject* container = scene->CreateObject("HandContainer", menuObject);
      SceneObject* hint = scene->CreateObject("Hint", container);
      std::string error;
      hint->AddComponent<engine::Animator>()->SetController(
          engine::AnimatorController::FromJson(nlohmann::json::parse(TapController), "hand.json", "", &error));
      hand = hint->AddComponent<TapHandHint>();
      menu->TapHandHint = hand;
    });
    // The reader ignores its argument and returns the same catalogue whatever is asked for.
    RewardsDataManager::Bind(Application::AppOptions.get(),
                             [](const std::string&) -> std::optional<std::string> { return MenuCatalogue; });
    Frame();
    // A fatal assertion in a helper returns from the helper only; the test body that called it
    // still goes on.
    ASSERT_TRUE(RunUntil([&] { return trace.Count("Start.Loaded") > 0; }));
    Frame();
  }
  RewardsDataManager& Rewards() { return RewardsDataManager::Instance(); }
  // The toy is made current before its parts are attached. An empty list still leaves toy "7"
  // current with nothing installed, which differs from not calling this at all.
  void BuildToy(const std::vector<std::string>& installed) {
    Rewards().SetCurrentRewardId("7");
    for (const auto& id : installed) Rewards().AttachNewPart(id);
  }
  // Forward to the menu from the page on screen and wait for the arrival to complete.
  void GoToMenu() {
    // The arrival completes after about 0.3 s, so the 0.5 s run ends roughly 0.2 s into the menu's
    // own time on screen. The hint tests count from there.
    Nav().NavitageTo(menu, LoadPage::Scrolling);
    Run(0.5);
  }
  // Reads each checkmark's own flag, not its visibility through its parents, in button order.
  std::vector<bool> Checkmarks() const {
    std::vector<bool> out;
    for (auto* b : buttons) out.push_back(b->Checkmark->ActiveSelf());
    return out;
  }
  glm::vec2 WorldOf(SceneObject* o) const { return {o->Position().x, o->Position().y}; }

  GameMenuPage* menu = nullptr;
  SceneObject* block = nullptr;
  SceneObject* garage = nullptr;
  TapHandHint* hand = nullptr;
  std::vector<PageBase*> activityPages;
  std::vector<GameButton*> buttons;
};

// A screen size in pixels with the block's expected scale, and its expected local y once the
// garage button is shown.
struct LayoutCase {
  int w, h;
  double scale;
  double top;
};

class GameMenuLayout : public GameMenuTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(GameMenuLayout, BlockScaleAndPlaceFollowTheAspect) {
  const LayoutCase& c = GetParam();
  const double a = static_cast<double>(c.w) / c.h;
  // The static formulas are checked on their own first, so a failure further down points to how
  // the page applies them.
  EXPECT_NEAR(GameMenuPage::ButtonsScale(a), c.scale, 1e-3);
  EXPECT_NEAR(GameMenuPage::GetButtonsContainerOffset(a), c.top, 1e-3);

  BuildMenu(c.w, c.h);
  // Deliberately odd start values: y has to be replaced by the arrival, while x = 12 has to
  // survive it.
  block->SetLocalPosition(glm::vec3(12.0f, 200.0f, 0.0f));
  GoToMenu();
  EXPECT_NEAR(block->LocalScale().x, c.scale, 1e-3);
  EXPECT_FLOAT_EQ(block->LocalScale().x, block->LocalScale().y);
  EXPECT_FLOAT_EQ(block->LocalPosition().y, GameMenuPage::CenterY) << "no garage: centred";
  EXPECT_FLOAT_EQ(block->LocalPosition().x, 12.0f);

  // A toy in the garage: the button appears and the block slides up in 0.2 s.
  BuildToy({"1", "2", "3", "4", "5", "6"});
  Rewards().AddCurrentToyToGarage();
  Rewards().RemoveRewardFromWorkshop();
  // Going back and then forward gives the menu a new arrival, this time with a toy in the garage.
  Nav().GoBack();
  Run(0.5);
  Nav().NavitageTo(menu, LoadPage::Scrolling);
  Run(0.3 + 0.1);  // the slide, then part of the move
  EXPECT_TRUE(garage->ActiveSelf());
  // The small tolerance also accepts a block that is still at the centre.
  EXPECT_GT(block->LocalPosition().y, GameMenuPage::CenterY - 1e-3);
  Run(0.3);
  EXPECT_NEAR(block->LocalPosition().y, c.top, 1e-3);
  EXPECT_FLOAT_EQ(block->LocalPosition().x, 12.0f);
}

// The four rows lie on one straight line over the aspect. From 1.333 to 1.778 the scale falls by
// 0.176 and the offset rises by 41.6; 1.6 is 0.6 of the way, which gives 1 - 0.1056 = 0.8944 and
// -30 + 24.96 = -5.04.
INSTANTIATE_TEST_SUITE_P(Aspects, GameMenuLayout,
                         ::testing::Values(LayoutCase{1024, 768, 1.0, -30.0}, LayoutCase{1280, 720, 0.824, 11.6},
                                           LayoutCase{1280, 800, 0.8944, -5.04},
                                           LayoutCase{2340, 1080, 0.670, 48.0}));

TEST_F(GameMenuTest, GarageButtonShowsWhenTheGarageHasToysOrTheRewardsWereReset) {
  BuildMenu();
  GoToMenu();
  EXPECT_FALSE(garage->ActiveSelf());
  Nav().GoBack();
  Run(0.5);
  // No toy is ever added here, so the reset flag alone has to bring the button up.
  Application::AppOptions->SetRewardsWasResetted(true);
  GoToMenu();
  EXPECT_TRUE(garage->ActiveSelf());
}

TEST_F(GameMenuTest, CheckmarksFollowTheInstalledPartsOfTheCurrentToy) {
  BuildMenu();
  GoToMenu();
  EXPECT_EQ(Checkmarks(), std::vector<bool>(6, false)) << "no toy being built";

  Nav().GoBack();
  Run(0.5);
  BuildToy({"2", "6"});
  GoToMenu();
  // Parts "2" and "6" are buttons 1 and 5.
  EXPECT_EQ(Checkmarks(), (std::vector<bool>{false, true, false, false, false, true}));
  auto* sprite = buttons[1]->Checkmark->GetComponent<engine::UiSprite>();
  EXPECT_EQ(sprite->SpriteName(), "checkmark7");
  // A button reports its part's id while that part is missing and "-1" once it is installed.
  EXPECT_EQ(buttons[0]->GetPieceId(), "1");
  EXPECT_EQ(buttons[5]->GetPieceId(), "-1");
}

TEST_F(GameMenuTest, ANewCheckmarkPulsesOnceAndAnOldOneDoesNot) {
  BuildMenu();
  BuildToy({"6"});
  Nav().NavitageTo(menu, LoadPage::Scrolling);
  Run(0.3 + 2 * apptest::Dt);  // arrival completed, next timer tick
  // The pulse is caught by sampling the scale every frame and keeping the largest value, because a
  // single reading could miss the top.
  float peak = 1.0f;
  for (int i = 0; i < 64; ++i) {
    peak = std::max(peak, buttons[5]->Checkmark->LocalScale().x);
    Frame();
  }
  EXPECT_GT(peak, 1.3f);
  Run(0.5);
  EXPECT_NEAR(buttons[5]->Checkmark->LocalScale().x, 1.0f, 1e-4);

  // Back and forth: shown before, so no second pulse.
  Nav().NavitageTo(activityPages[0], LoadPage::Scrolling);
  Run(0.5);
  Nav().GoBack();
  // Sampling starts with the return itself, so a pulse during the slide would be noticed too.
  peak = 1.0f;
  for (int i = 0; i < 64; ++i) {
    Frame();
    peak = std::max(peak, buttons[5]->Checkmark->LocalScale().x);
  }
  EXPECT_FLOAT_EQ(peak, 1.0f);
}

// The installed parts and the index of the button the hand should choose. An empty list means that
// no toy is made current.
struct HintCase {
  const char* name;
  std::vector<std::string> installed;
  int pointedButton;  // -1: no hand
};

class GameMenuHint : public GameMenuTest, public ::testing::WithParamInterface<HintCase> {};

TEST_P(GameMenuHint, HandPointsAtTheFirstActivityWithAPartMissing) {
  const HintCase& c = GetParam();
  BuildMenu();
  if (!c.installed.empty()) BuildToy(c.installed);
  GoToMenu();  // 0.5 s after the request, about 0.2 s after arrival completed
  Run(1.5);
  EXPECT_FALSE(hand->IsAnimating()) << "the hand waits 2 s";
  // About 0.2 + 1.5 = 1.7 s had passed since arrival at the check above; this brings it to 2.1 s,
  // just past the 2 s wait.
  Run(0.4);
  if (c.pointedButton < 0) {
    EXPECT_FALSE(hand->IsAnimating());
    return;
  }
  ASSERT_TRUE(hand->IsAnimating());
  const glm::vec2 target = WorldOf(buttons[static_cast<size_t>(c.pointedButton)]->Owner());
  EXPECT_NEAR(hand->TargetPosition.x, target.x, 1e-5);
  EXPECT_NEAR(hand->TargetPosition.y, target.y, 1e-5);
  // The hand sets out from 0.2 world units left of and below the button's centre.
  EXPECT_NEAR(hand->InitPosition.x, target.x - 0.2f, 1e-5);
  EXPECT_NEAR(hand->InitPosition.y, target.y - 0.2f, 1e-5);
  Run(0.25 + 0.5 + 0.1);
  const glm::vec2 at = WorldOf(hand->Owner()->Parent());
  EXPECT_NEAR(at.x, target.x, 1e-4);
  EXPECT_NEAR(at.y, target.y, 1e-4);
}

// "Gaps" has parts 1, 2 and 4, so the first one missing is 3, which is button 2; the later gaps do
// not count. The names become part of the test names and so must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Parts, GameMenuHint,
                         ::testing::Values(HintCase{"NoToy", {}, 0}, HintCase{"FirstDone", {"1"}, 1},
                                           HintCase{"Gaps", {"1", "2", "4"}, 2},
                                           HintCase{"OnlyRocketLeft", {"1", "2", "3", "4", "5"}, 5},
                                           HintCase{"AllDone", {"1", "2", "3", "4", "5", "6"}, -1}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(GameMenuTest, TheHandSkipsGamesThatAreComingSoon) {
  // Buttons 0 to 4 lead to coming-soon pages, which leaves button 5 as the only possible target
  // although part 1 is missing as well.
  BuildMenu(1024, 768, 5);
  GoToMenu();
  Run(1.9);
  ASSERT_TRUE(hand->IsAnimating());
  EXPECT_NEAR(hand->TargetPosition.x, WorldOf(buttons[5]->Owner()).x, 1e-5);
  EXPECT_NEAR(hand->TargetPosition.y, WorldOf(buttons[5]->Owner()).y, 1e-5);
  // A coming-soon page still stands for its activity's part.
  BuildToy({});
  // The cast holds because index 2 is below the 5 coming-soon pages built above.
  EXPECT_EQ(static_cast<ComingSoonPage*>(activityPages[2])->GetPieceId(), "3");
}

TEST_F(GameMenuTest, LeavingBeforeTheHintStopsIt) {
  BuildMenu();
  GoToMenu();
  // Leaves about 0.2 s after arrival, then runs well beyond the moment the hand would have
  // appeared.
  Nav().NavitageTo(activityPages[2], LoadPage::Scrolling);
  Run(3.0);
  EXPECT_FALSE(hand->IsAnimating());
}

TEST_F(GameMenuTest, EachButtonOpensItsActivity) {
  BuildMenu();
  GoToMenu();
  for (size_t i = 0; i < buttons.size(); ++i) {
    // Cleared on each round so that the count of exactly one belongs to this button's visit.
    trace.Clear();
    ASSERT_NE(buttons[i]->NavigationButton(), nullptr);
    buttons[i]->NavigationButton()->HandleUsersAction();
    Run(0.5);
    EXPECT_EQ(trace.Count(Activities[i] + ".ToCompleted"), 1u) << Activities[i];
    EXPECT_EQ(Nav().ActivPage(), activityPages[i]);
    Nav().GoBack();
    Run(0.5);
    EXPECT_EQ(Nav().ActivPage(), menu);
  }
}

TEST_F(GameMenuTest, ASecondTapDuringTheSlideIsDropped) {
  BuildMenu();
  GoToMenu();
  buttons[0]->NavigationButton()->HandleUsersAction();
  // One frame puts the second tap inside the slide that the first one started.
  Frame();
  buttons[1]->NavigationButton()->HandleUsersAction();
  Run(0.5);
  EXPECT_EQ(Nav().ActivPage(), activityPages[0]);
  // Start, menu and the first activity; an accepted second tap would have left its mark here or in
  // the trace.
  EXPECT_EQ(NavigationControllerBase::Pages.size(), 3u);
  EXPECT_EQ(trace.Count(Activities[1] + ".To"), 0u);
}

TEST_F(GameMenuTest, ReachingTheMenuAgainForwardLeavesItOnceInTheStack) {
  BuildMenu();
  GoToMenu();
  Nav().NavitageTo(activityPages[0], LoadPage::Scrolling);
  Run(0.5);
  Nav().NavitageTo(activityPages[1], LoadPage::Scrolling);
  Run(0.5);
  GoToMenu();
  ASSERT_EQ(Nav().ActivPage(), menu);
  // The stack had grown to start, menu and two activities. Going forward to the menu cuts it back
  // to start and menu, so one step back reaches the start page.
  EXPECT_EQ(NavigationControllerBase::Pages.size(), 2u);
  EXPECT_EQ(NavigationControllerBase::CurrentPageIndex, 1);
  Nav().GoBack();
  Run(0.5);
  EXPECT_EQ(Nav().ActivPage(), Page("Start"));
}

TEST_F(GameMenuTest, ArrivalMakesTheHomeButtonColourful) {
  BuildMenu();
  // Turned gray first, so the sprite name checked below can only come from a change made after
  // this.
  menu->HomeButton->MakeNavigationButtonGray();
  GoToMenu();
  EXPECT_EQ(menu->HomeButton->Owner()->GetComponent<engine::UiSprite>()->SpriteName(), "button_home");
}

}  // namespace
