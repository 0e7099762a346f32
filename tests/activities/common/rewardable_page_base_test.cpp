// The activity page base on a real entry point, navigation controller and rewards model: the
// reward cycle, the hand-over to the workshop and the page stack after it, the reminder visits,
// the star row's timer, the debug "Win" button, and RepeatHint on the simulated clock.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../../app/app_fixture.h"
#include "activities/common/repeat_hint.h"
#include "activities/common/reward_cycle.h"
#include "activities/common/rewardable_page_base.h"
#include "activities/common/rewardable_page_tasks_manager.h"
#include "engine/input/input_script.h"
#include "engine/log.h"
#include "engine/ui/debug_gui.h"
#include "rewards/common/reward_model.h"
#include "rewards/common/rewards_data_manager.h"
#include "rewards/common/workshop_enter_args.h"
#include "timing/dispatcher_timer.h"

namespace {

using apptest::AppTest;
using apptest::Dt;

// The rocket gives part "6". "car" needs it and part "1"; "train" needs only it.
constexpr const char* Catalogue = R"([
  {"id": "car", "name": "Car", "contourSize": [400, 300], "pieces": [
    {"id": "1", "image": "wheels", "depth": 1, "location": [10, 20]},
    {"id": "6", "image": "body", "depth": 0, "location": [200, 150]}]},
  {"id": "train", "name": "Train", "contourSize": [600, 250], "pieces": [
    {"id": "6", "image": "engine", "depth": 0, "location": [100, 100]}]}
])";

// Levels counted in a variable that the test reads as the stored counter.
class CountingManager : public RewardablePageTasksManager {
 public:
  // The length of one reward cycle: with 3, every third level is due for a hand-over.
  int roundCount = 3;
  int stored = 0;
  // Each written value in order, so a test can see a count that was saved and then replaced, which
  // `stored` alone would hide.
  std::vector<int> saves;
  bool showBar = true;
  bool trackAlways = false;  // as a host-run exercise variant
  bool storeInOptions = false;  // as the game's managers: in the options store

  int RoundCount() override { return roundCount; }
  int GetPassedLevelsCount() override { return stored; }
  void SavePassedLevelsCount(int levelsCount) override {
    stored = levelsCount;
    saves.push_back(levelsCount);
    // Normally the count stays in memory; with the switch on it also goes through the options
    // store, which the test of the single write reads back.
    if (storeInOptions) Application::AppOptions->SetRocket_PassedLevelsCountToReward(levelsCount);
  }
  bool NeedShowProgressBar() override { return showBar; }
  // Without the switch the base class decides. The tests use both, since tracking also depends on
  // whether the page has a star row.
  bool NeedTrackProgress() override { return trackAlways || RewardablePageTasksManager::NeedTrackProgress(); }
};

// Records what the page asks of its star row instead of drawing it.
class RecordingBar : public ProgressBar {
 public:
  std::vector<std::pair<double, float>> fills;  // (game time, progress)
  int draws = 0;
  using ProgressBar::FillProgress;
  void DrawProgressItems() override { ++draws; }
  void FillProgress(float progress, bool) override {
    // The game time is kept with the progress so that a test can check the delay before the star
    // is filled.
    fills.emplace_back(GetScene()->Time().time, progress);
  }
};

class TestActivityPage : public RewardablePageBase {
 public:
  std::shared_ptr<CountingManager> manager = std::make_shared<CountingManager>();
  RewardablePageTasksManager* GetTasksManager() override { return manager.get(); }
  void SetTasksManager(std::shared_ptr<TasksManagerBase> m) override {
    // Needs a CountingManager: the cast gives null for another type, and GetRoundCount uses the
    // pointer without a test.
    manager = std::dynamic_pointer_cast<CountingManager>(m);
  }
  int GetRoundCount() override { return manager->RoundCount(); }
  // Ties the page to the rocket, whose part is "6" in the catalogue above.
  std::string ActivityType() const override { return "RocketPage"; }

  // Lets a test start in the middle or at the end of a cycle without playing the levels.
  void SetPassedLevelsCountForTest(int count) { SetPassedLevelsCount(count); }
  // One finished level the way the activities run it.
  bool FinishLevel() {
    // The order matters: the count goes up first, the part is given if the new count ends a cycle,
    // and only then is the page asked whether a hand-over is due.
    IncreasePassedLevelCount();
    TryGiveRewardPiece();
    return NeedShowAchivement();
  }
};

class RewardablePageTest : public AppTest {
 protected:
  // Main menu "Start", game menu "A", workshop "C", and the activity.
  void StartGame(bool withBar = true) {
    activity = nullptr;  // a table's previous case left these in its scene
    bar = nullptr;
    StartOnStartPage([&](Application& a) {
      engine::SceneObject* object = scene->CreateObject("Activity", root);
      activity = object->AddComponent<TestActivityPage>();
      if (withBar) bar = scene->CreateObject("Stars", object)->AddComponent<RecordingBar>();
      // Null when the case asks for no bar, which is how the page learns that it has no star row.
      activity->ProgressBar = bar;
      a.RewardsWorkshopPage = Page("C");
      a.LoadTypeBase = EntryPointBase::LoadPage::Scrolling;
    });
    // The rewards manager is a single shared object, so it is bound again to the options of this
    // launch. Any file it asks for is answered with the catalogue above.
    RewardsDataManager::Bind(Application::AppOptions.get(), [](const std::string&) -> std::optional<std::string> {
      return std::string(Catalogue);
    });
    Rewards().ResetAllRewards();  // the cases of a table share one preferences file
    // Leaves "Start" and "A" on the stack, which the expected stacks below build on.
    GoTo(Page("A"));
  }
  // The shared rewards manager outlives the test, so its pointer to this launch's options is taken
  // away.
  void TearDown() override { RewardsDataManager::Bind(nullptr, [](const std::string&) { return std::nullopt; }); }

  RewardsDataManager& Rewards() { return RewardsDataManager::Instance(); }

  void GoTo(PageBase* page) {
    Nav().NavitageTo(page, PageArgs{});
    // Waits for the page transition to end, since a request made during one is dropped. A failed
    // ASSERT leaves this helper but not the test that called it.
    ASSERT_TRUE(RunUntil([&] { return !Nav().IsNavigationRunning(); }));
  }
  void Back() {
    Nav().GoBack();
    ASSERT_TRUE(RunUntil([&] { return !Nav().IsNavigationRunning(); }));
  }
  void EnterActivity() { GoTo(activity); }
  std::vector<std::string> Stack() {
    std::vector<std::string> out;
    // The activity is recognised by its address, the other pages by the names of their objects;
    // "?" stands for a link that no longer leads to a page.
    for (auto& link : NavigationControllerBase::Pages) {
      PageBase* page = NavigationControllerBase::AsPage(link.Get());
      out.push_back(page == activity ? "Activity" : page ? page->Owner()->Name() : "?");
    }
    return out;
  }
  // Counts levels until the hand-over is due and runs it; false when it never came.
  bool PlayCycle() {
    // Plays at most one full cycle, which is enough from a count of 0. OnGameFinish starts the
    // navigation, and the wait lets the stack be read after the transition.
    for (int i = 0; i < activity->PassedLevelsForReward(); ++i)
      if (activity->FinishLevel()) {
        activity->OnGameFinish();
        return RunUntil([&] { return !Nav().IsNavigationRunning(); });
      }
    return false;
  }

  TestActivityPage* activity = nullptr;
  RecordingBar* bar = nullptr;
};

// ---- the reward cycle

TEST_F(RewardablePageTest, HandOverComesAtEveryMultipleOfTheCycleLength) {
  StartGame();
  // The car also needs part "1", so it is still in the workshop after level 3 has given part "6".
  Rewards().SetCurrentRewardId("car");
  EnterActivity();
  std::vector<bool> due;
  for (int level = 1; level <= 6; ++level) due.push_back(activity->FinishLevel());
  // 3 gives the part; 6 is the car's one reminder visit (the page never opened the workshop).
  EXPECT_EQ(due, (std::vector<bool>{false, false, true, false, false, true}));
  EXPECT_EQ(activity->PassedLevelsCount(), 6);
  // One save for each level and no 0 in between: the count runs on through the hand-over at 3 and
  // is not cleared there.
  EXPECT_EQ(activity->manager->saves, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST_F(RewardablePageTest, CycleTestOnArrival) {
  struct Case {
    int stored;
    int roundCount;
    int countAfterArrival;
    float shownProgress;
  };
  const Case cases[] = {
      {3, 3, 0, 0.0f},           // left at the end of a cycle: cleared
      {2, 3, 2, 2.0f / 3.0f},    // mid-cycle: kept, 2 of 3 shown
      {6, 3, 0, 0.0f},           // any multiple
      {0, 3, 0, 0.0f},           // nothing counted
      {5, 0, 5, 0.0f},           // L = 0 never finishes a cycle
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("stored " + std::to_string(c.stored) + ", L " + std::to_string(c.roundCount));
    // Each case needs a launch of its own, so the previous application is taken down before the
    // next one starts.
    AppTest::TearDown();
    Relaunch();
    StartGame();
    Rewards().SetCurrentRewardId("car");
    // Set before the page is entered, because the arrival is what reads the stored count and
    // decides whether to clear it.
    activity->manager->stored = c.stored;
    activity->manager->roundCount = c.roundCount;
    EnterActivity();
    EXPECT_EQ(activity->PassedLevelsCount(), c.countAfterArrival);
    EXPECT_EQ(activity->manager->stored, c.countAfterArrival);
    EXPECT_EQ(bar->ItemsCount, c.roundCount);
    // Guards the call of back() on the next line, which needs at least one entry.
    ASSERT_FALSE(bar->fills.empty());
    EXPECT_FLOAT_EQ(bar->fills.back().second, c.shownProgress);
  }
}

TEST_F(RewardablePageTest, CountAtTheIntegerLimitIsSavedAsZero) {
  StartGame();
  Rewards().SetCurrentRewardId("car");
  activity->manager->stored = RewardCycle::MaxPassedLevelsCount - 1;
  activity->manager->roundCount = 5;  // INT_MAX - 1 is not a multiple of 5
  EnterActivity();
  // The arrival must have kept the count. Had it been cleared, the increase below would start from
  // 0 and not reach the limit.
  ASSERT_EQ(activity->PassedLevelsCount(), RewardCycle::MaxPassedLevelsCount - 1);
  activity->IncreasePassedLevelCount();
  EXPECT_EQ(activity->PassedLevelsCount(), 0);
  // The step to the limit is saved first and the reset to 0 after it, both within one
  // IncreasePassedLevelCount.
  EXPECT_EQ(activity->manager->saves, (std::vector<int>{RewardCycle::MaxPassedLevelsCount, 0}));
}

TEST_F(RewardablePageTest, TheLevelThatEndsACycleAndThePartItEarnsReachStorageInOneWrite) {
  StartGame();
  Rewards().SetCurrentRewardId("car");
  EnterActivity();
  // Switched on after the arrival, so from here on the levels reach the options store.
  activity->manager->storeInOptions = true;
  // What a game stopped at this moment would find on the next start.
  auto onStorage = [&] {
    // A newly opened store shows what has been written out, not what the running application still
    // holds in memory.
    auto store = prefs.Open();
    OptionsProvider options(*store);
    return std::make_pair(options.Rocket_PassedLevelsCountToReward(),
                          options.RewardsAssembleInfo().value_or(""));
  };
  activity->FinishLevel();
  activity->FinishLevel();
  const auto beforeLastLevel = onStorage();
  ASSERT_EQ(beforeLastLevel.first, 2);

  activity->IncreasePassedLevelCount();
  // The third level is counted but its part is not given yet, so storage must still hold the old
  // pair of 2 and the old parts. A game stopped here plays the level again instead of losing the
  // part.
  EXPECT_EQ(onStorage(), beforeLastLevel) << "the count was written without its part";
  activity->TryGiveRewardPiece();
  const auto after = onStorage();
  // Count and part arrive together: 3 is stored and the assembly text has changed with it.
  EXPECT_EQ(after.first, 3);
  EXPECT_NE(after.second, beforeLastLevel.second);
  ASSERT_NE(Rewards().CurrentReward(), nullptr);
  EXPECT_EQ(Rewards().CurrentReward()->InstalledPartsCount(), 1);

  // A page that counts the last level and gives no part still writes the count by the next frame.
  activity->manager->roundCount = 4;
  // Three of four levels, so the next one ends the cycle at 4. TryGiveRewardPiece is left out on
  // purpose, and the frame has to write the held count.
  activity->SetPassedLevelsCountForTest(3);
  activity->IncreasePassedLevelCount();
  Frame();
  EXPECT_EQ(onStorage().first, 4);
}

// ---- the hand-over and the page stack

TEST_F(RewardablePageTest, PageStackAfterHandOver) {
  struct Case {
    const char* name;
    bool wheelsInstalled;  // the car's other part
    bool rocketPartInstalled;
    std::vector<std::string> stack;
    std::vector<std::string> afterBack;
    bool newPart;
  };
  // When the part completes the toy, the game menu "A" is dropped together with the activity and
  // back leads to "Start". In the other two cases only the activity goes and back leads to "A".
  const Case cases[] = {
      {"the part completes the toy", true, false, {"Start", "C"}, {"Start"}, true},
      {"another part is still missing", false, false, {"Start", "A", "C"}, {"Start", "A"}, true},
      {"reminder without a part", false, true, {"Start", "A", "C"}, {"Start", "A"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppTest::TearDown();
    Relaunch();
    StartGame();
    Rewards().SetCurrentRewardId("car");
    // The parts installed beforehand choose the case: with the wheels in place the rocket's part
    // completes the car, and with the rocket's part in place there is nothing left to give.
    if (c.wheelsInstalled) Rewards().AttachNewPart("1");
    if (c.rocketPartInstalled) Rewards().AttachNewPart("6");
    EnterActivity();
    ASSERT_EQ(Stack(), (std::vector<std::string>{"Start", "A", "Activity"}));

    ASSERT_TRUE(PlayCycle());
    EXPECT_EQ(Stack(), c.stack);
    // The trim shortens the list below the current page, so the index has to move down with it:
    // two pages give 1, three give 2.
    EXPECT_EQ(NavigationControllerBase::CurrentPageIndex, static_cast<int>(c.stack.size()) - 1);
    EXPECT_TRUE(Active("C"));
    // The workshop learns from its arguments which activity sent the child and which part to
    // attach; "-1" means a visit without a new part.
    const auto args = WorkshopEnterArgs::From(Page("C")->LastArg);
    EXPECT_EQ(args.Activity.Get(), activity);
    EXPECT_EQ(args.NeedToBeAttached, c.newPart);
    EXPECT_EQ(args.NewPartId, c.newPart ? "6" : "-1");
    // Only the visit without a part uses up the reminder.
    EXPECT_EQ(activity->AreadyGotRemindersCount, c.newPart ? 0 : 1);

    Back();
    EXPECT_EQ(Stack(), c.afterBack);
  }
}

TEST_F(RewardablePageTest, CompletedToyGoesToTheGarage) {
  StartGame();
  Rewards().SetCurrentRewardId("train");
  EnterActivity();
  ASSERT_TRUE(PlayCycle());
  // The train needs nothing but part "6", so one cycle completes it: it leaves the workshop for
  // the garage and no toy is current.
  EXPECT_EQ(Rewards().CurrentReward(), nullptr);
  ASSERT_EQ(Rewards().Garage().size(), 1u);
  EXPECT_EQ(Rewards().Garage()[0]->Id(), "train");
  // With no toy in the workshop there is no part this page could give.
  EXPECT_EQ(activity->GetPieceId(), "-1");
}

TEST_F(RewardablePageTest, RefusedWorkshopNavigationLeavesTheStackAlone) {
  StartGame();
  Rewards().SetCurrentRewardId("car");
  Rewards().AttachNewPart("6");  // a reminder visit: the trim would drop the page below the workshop
  EnterActivity();
  for (int i = 0; i < 2; ++i) activity->FinishLevel();
  ASSERT_TRUE(activity->FinishLevel());
  Nav().GoBack();  // a transition is running: the workshop request is dropped
  ASSERT_TRUE(Nav().IsNavigationRunning());
  const auto before = NavigationControllerBase::Pages.size();
  engine::LogCapture log;
  activity->OnGameFinish();
  // Checked right after the call, before the back step ends: the page may be taken off the stack
  // only when the workshop navigation was accepted.
  EXPECT_EQ(NavigationControllerBase::Pages.size(), before);
  EXPECT_EQ(activity->AreadyGotRemindersCount, 0) << "a reminder that was never shown is not used up";
  ASSERT_TRUE(RunUntil([&] { return !Nav().IsNavigationRunning(); }));
  // What remains is the result of the back step alone.
  EXPECT_EQ(Stack(), (std::vector<std::string>{"Start", "A"}));
}

TEST_F(RewardablePageTest, ThePartThatFinishesTheToyDuringABackSlideTrimsNothing) {
  StartGame();
  Rewards().SetCurrentRewardId("train");  // needs only the rocket's part
  EnterActivity();
  for (int i = 0; i < 2; ++i) activity->FinishLevel();
  Nav().GoBack();  // the child leaves while the last level ends
  ASSERT_TRUE(Nav().IsNavigationRunning());
  // The part is given inside FinishLevel, before OnGameFinish asks for the workshop, so the
  // refused navigation cannot take it back.
  ASSERT_TRUE(activity->FinishLevel());
  activity->OnGameFinish();
  EXPECT_EQ(Rewards().Garage().size(), 1u) << "the part is given all the same";
  ASSERT_TRUE(RunUntil([&] { return !Nav().IsNavigationRunning(); }));
  // A completed toy would normally drop "A" as well. Doing that here would remove the very page
  // the child is sliding back to.
  EXPECT_EQ(Stack(), (std::vector<std::string>{"Start", "A"})) << "the stack of the back step, whole";
  EXPECT_EQ(NavigationControllerBase::CurrentPageIndex, 1);
  EXPECT_TRUE(Active("A"));
}

// ---- reminders

TEST_F(RewardablePageTest, OneReminderPerWorkshopToy) {
  StartGame();
  Rewards().SetCurrentRewardId("car");
  // The rocket's part is already on the car, so the cycle below can end only in a reminder.
  Rewards().AttachNewPart("6");
  EnterActivity();
  EXPECT_TRUE(bar->Owner()->ActiveSelf());
  // The hand-over opens the workshop and uses up the one reminder for the car.
  ASSERT_TRUE(PlayCycle());
  ASSERT_EQ(activity->AreadyGotRemindersCount, 1);

  // Back on the activity with the same toy: not tracked, no star row, no second reminder.
  Back();
  EnterActivity();
  EXPECT_FALSE(activity->NeedTrackProgressOnThisVisit());
  EXPECT_FALSE(bar->Owner()->ActiveSelf());
  // Progress is not tracked on this visit, so the level is not counted and no hand-over can fall
  // due.
  activity->IncreasePassedLevelCount();
  EXPECT_EQ(activity->PassedLevelsCount(), 0);
  activity->TryGiveRewardPiece();
  EXPECT_FALSE(activity->NeedShowAchivement());

  // Another toy in the workshop allows one reminder again.
  Rewards().SetCurrentRewardId("train");
  Rewards().AttachNewPart("6");
  // Here the page notices that the toy in the workshop has changed, remembers "train" and sets the
  // reminder count back to 0.
  activity->TryGiveRewardPiece();
  EXPECT_EQ(activity->RewardInWorkshopId(), "train");
  // The count is put at the end of a cycle by hand, so the answer depends on the reminder alone.
  activity->SetPassedLevelsCountForTest(3);
  EXPECT_TRUE(activity->NeedShowAchivement());
  EXPECT_EQ(activity->AreadyGotRemindersCount, 0);
}

// ---- the star row

TEST_F(RewardablePageTest, AnimatedStarRowCallsBackAfterDelayAndStarTime) {
  StartGame();
  Rewards().SetCurrentRewardId("car");
  EnterActivity();
  activity->FinishLevel();
  // Removes the entry from the arrival, so the one fill counted below comes from the animation.
  bar->fills.clear();
  // Game time does not go below zero, so -1 safely means that the callback has not run.
  double calledAt = -1.0;
  const double start = Now();
  activity->AnimateUpdateProgressBar([&] { calledAt = Now(); }, TimeSpan::FromSeconds(0.5));
  ASSERT_TRUE(RunUntil([&] { return calledAt >= 0.0; }, 400));
  // The 0.5 s delay is followed by about 1.28 s for the star, 1.78 s in all. The star itself is
  // filled at the end of the delay, as the check on fills[0] shows.
  EXPECT_NEAR(calledAt - start, 1.78, 0.05);
  ASSERT_EQ(bar->fills.size(), 1u);
  EXPECT_NEAR(bar->fills[0].first - start, 0.5, 0.05);
  EXPECT_FLOAT_EQ(bar->fills[0].second, 1.0f / 3.0f);
  EXPECT_EQ(activity->NewStarDispatcherTimer(), nullptr) << "the fired timer is destroyed";
  // The component must be gone from the object too, or each level would leave one more timer
  // behind.
  EXPECT_TRUE(activity->Owner()->GetComponents<DispatcherTimer>().empty());
}

TEST_F(RewardablePageTest, NewStarTimerReplacesThePreviousOne) {
  StartGame();
  Rewards().SetCurrentRewardId("car");
  EnterActivity();
  int first = 0, second = 0;
  activity->AnimateUpdateProgressBar([&] { ++first; }, TimeSpan::Zero());
  // Even with no delay the timer is made a little later, so a few frames pass before it is looked
  // up.
  Frames(4);
  DispatcherTimer* old = activity->NewStarDispatcherTimer();
  ASSERT_NE(old, nullptr);
  // The handle turns false when the timer is destroyed, while the plain pointer could not be
  // tested after that.
  engine::Handle<DispatcherTimer> oldHandle(old);
  activity->AnimateUpdateProgressBar([&] { ++second; }, TimeSpan::Zero());
  Frames(4);
  EXPECT_FALSE(oldHandle) << "the previous timer is destroyed before a new one is made";
  // Longer than the star time of about 1.28 s, so the first callback would have shown up here if
  // its timer had lived on.
  Run(2.0);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_TRUE(activity->Owner()->GetComponents<DispatcherTimer>().empty());
}

TEST_F(RewardablePageTest, LeavingThePageDropsThePendingStarCallback) {
  StartGame();
  Rewards().SetCurrentRewardId("car");
  EnterActivity();
  int calls = 0;
  activity->AnimateUpdateProgressBar([&] { ++calls; }, TimeSpan::Zero());
  // Leaves the page while the star callback is still pending.
  Frames(2);
  Back();
  // Enough time for the callback to have run if leaving had not cancelled it.
  Run(2.0);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(activity->Owner()->GetComponents<DispatcherTimer>().empty());
}

TEST_F(RewardablePageTest, WithoutAStarRowTheCallbackRunsAtOnce) {
  struct Case {
    const char* name;
    bool withBar;
    bool showBar;
    bool trackAlways;
    bool counts;
  };
  // The star row and the counting are separate: a hidden row still counts the level, and a manager
  // that always tracks counts with no row at all. Without a row the default manager does not
  // track, so the count stays 0.
  const Case cases[] = {
      {"no bar, progress tracked (host-run)", false, true, true, true},
      {"bar hidden by the manager", true, false, false, true},
      {"no bar, default manager", false, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppTest::TearDown();
    Relaunch();
    StartGame(c.withBar);
    Rewards().SetCurrentRewardId("car");
    activity->manager->showBar = c.showBar;
    activity->manager->trackAlways = c.trackAlways;
    engine::LogCapture log;
    EnterActivity();
    int calls = 0;
    activity->AnimateUpdateProgressBar([&] { ++calls; }, TimeSpan::FromSeconds(1));
    // No frame has run since the call, so the one-second delay is skipped as well. An activity
    // that waits for this callback goes on without a star row.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.Contains(RewardablePageBase::NoProgressBarMessage));
    // Null in the cases without a bar.
    if (bar) {
      EXPECT_FALSE(bar->Owner()->ActiveSelf());
    }
    activity->IncreasePassedLevelCount();
    EXPECT_EQ(activity->PassedLevelsCount(), c.counts ? 1 : 0);
  }
}

// ---- the debug "Win" button

TEST_F(RewardablePageTest, WinGivesOnePartPerPress) {
  struct Case {
    const char* toy;
    int levelsBefore;  // a finished cycle: the press's own TryGiveRewardPiece gives the part already
    bool completes;
  };
  // With 3 levels before, the press finds a cycle already finished and gives the part through
  // TryGiveRewardPiece; with 0 the button has to give it itself. Both must end with one part.
  const Case cases[] = {{"car", 0, false}, {"car", 3, false}, {"train", 0, true}, {"train", 3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.toy) + ", levels " + std::to_string(c.levelsBefore));
    AppTest::TearDown();
    Relaunch();
    StartGame();
    Rewards().SetCurrentRewardId(c.toy);
    EnterActivity();
    activity->SetPassedLevelsCountForTest(c.levelsBefore);
    engine::LogCapture log;
    activity->PressWinButton();
    // A second press while the page slides away (a child's double tap) gives and opens nothing.
    Frame();
    activity->PressWinButton();
    ASSERT_TRUE(RunUntil([&] { return !Nav().IsNavigationRunning(); }));
    // A second part would find no current toy once the train is complete, and this message would
    // be logged.
    EXPECT_FALSE(log.Contains("Current reward is null")) << "a second part was given";
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    if (c.completes) {
      EXPECT_EQ(Rewards().CurrentReward(), nullptr);
      EXPECT_EQ(Rewards().Garage().size(), 1u);
      // The stack follows the same rule as a normal hand-over: a completed toy drops "A" too, an
      // unfinished one keeps it.
      EXPECT_EQ(Stack(), (std::vector<std::string>{"Start", "C"}));
    } else {
      ASSERT_NE(Rewards().CurrentReward(), nullptr);
      EXPECT_EQ(Rewards().CurrentReward()->InstalledPartsCount(), 1);
      EXPECT_EQ(Stack(), (std::vector<std::string>{"Start", "A", "C"}));
    }
    EXPECT_TRUE(Active("C"));
    EXPECT_TRUE(WorkshopEnterArgs::From(Page("C")->LastArg).NeedToBeAttached);
    EXPECT_EQ(activity->AreadyGotRemindersCount, 0);
  }
}

TEST_F(RewardablePageTest, WinButtonInTheBottomRightCornerOnlyInDebugMode) {
  StartGame();
  // The button is drawn and pressed through this system, so it is present from the start and debug
  // mode is the one thing that changes between the taps.
  scene->AddSystem<engine::DebugGui>(*scene);
  Rewards().SetCurrentRewardId("car");
  EnterActivity();
  auto tapCorner = [&](const char* where) {
    auto script = engine::InputScript::Parse(std::string("0.1 tap ") + where);
    ASSERT_TRUE(script);
    input->PlayScript(*script);
    // The script has to finish first: before the tap has been played no navigation is running, and
    // the second wait would end at once.
    ASSERT_TRUE(RunUntil([&] { return !input->ScriptPlaying(); }, 200));
    ASSERT_TRUE(RunUntil([&] { return !Nav().IsNavigationRunning(); }));
  };
  // The same corner is tapped again in debug mode below, so the difference comes from the mode and
  // not from the position.
  tapCorner("95% 95%");
  EXPECT_EQ(Stack(), (std::vector<std::string>{"Start", "A", "Activity"})) << "no button outside debug mode";

  Application::IsDebugMode = true;
  tapCorner("85% 95%");  // left of the button
  EXPECT_EQ(Stack(), (std::vector<std::string>{"Start", "A", "Activity"}));
  tapCorner("95% 95%");
  EXPECT_EQ(Stack(), (std::vector<std::string>{"Start", "A", "C"}));
  EXPECT_EQ(Rewards().CurrentReward()->InstalledPartsCount(), 1);
}

// ---- RepeatHint

class RepeatHintTest : public ::testing::Test {
 protected:
  void Run(double seconds) {
    // The small tolerance in the loop keeps rounding in the added-up frame times from running one
    // frame too many.
    const double end = scene.Time().time + seconds;
    while (scene.Time().time < end - 1e-9) scene.Tick(Dt);
  }
  RepeatHintTest() { scene.SetFixedDeltaTime(Dt); }  // fixed steps on frame boundaries
  engine::Scene scene;
  // Declared after the scene because it is created from it; members are initialised in the order
  // of their declaration.
  engine::SceneObject* page = scene.CreateObject("Page");
  std::vector<double> plays;
  // Both intervals are 10 s and each hint reports a length of 4 s. The next wait begins when the
  // hint is over, so the plays come at 10, 10 + 4 + 10 = 24 and 38.
  std::unique_ptr<RepeatHint> MakeHint(int max = 3) {
    return std::make_unique<RepeatHint>(page, TimeSpan::FromSeconds(10), TimeSpan::FromSeconds(10), max, [this] {
      plays.push_back(scene.Time().time);
      return TimeSpan::FromSeconds(4);
    });
  }
  void ExpectPlaysAt(std::vector<double> expected, double start) {
    // Stops here when the numbers differ, so the loop does not read past the end of `expected`.
    ASSERT_EQ(plays.size(), expected.size());
    for (size_t i = 0; i < plays.size(); ++i) EXPECT_NEAR(plays[i] - start, expected[i], 0.05) << "hint " << i;
  }
};

TEST_F(RepeatHintTest, PlaysAfterFirstIntervalThenRegularIntervalAfterEachHint) {
  auto hint = MakeHint();
  Run(1.0);
  EXPECT_TRUE(plays.empty()) << "created stopped";
  const double start = scene.Time().time;
  hint->Start();
  Run(60.0);
  ExpectPlaysAt({10, 24, 38}, start);
  // The third hint was the last one allowed, so the hint has stopped by itself.
  EXPECT_FALSE(hint->IsRunning());
}

TEST_F(RepeatHintTest, StartBeginsAFreshCountAndStopHolds) {
  auto hint = MakeHint();
  hint->Start();
  // Covers the plays at 10 and 24 s and stops before the third at 38.
  Run(25.0);
  ASSERT_EQ(plays.size(), 2u);
  hint->Stop();
  Run(30.0);
  EXPECT_EQ(plays.size(), 2u);
  plays.clear();
  const double start = scene.Time().time;
  // The first wait is 2 s this time and the later ones are the usual 10 s after each hint: 2, 16,
  // 30. Three plays after two earlier ones show that the count starts again.
  hint->StartWithFirstInterval(TimeSpan::FromSeconds(2));
  Run(60.0);
  ExpectPlaysAt({2, 16, 30}, start);
}

TEST_F(RepeatHintTest, ATouchReArmsOnlyAHintThatWaitsForTheChild) {
  struct Case {
    const char* what;
    std::function<void(RepeatHint&)> before;  // then 45 s pass, then the touch
    std::vector<double> expected;             // after the touch
  };
  // A hint that was not started, or was stopped, must ignore the touch. One that played at 10, 24
  // and 38 s has used up its count by 45 s and gets a fresh one; one waiting for 100 s has that
  // wait replaced by 3 s.
  const std::vector<Case> cases{
      {"never started", [](RepeatHint&) {}, {}},
      {"stopped", [](RepeatHint& h) { h.Start(); h.Stop(); }, {}},
      {"its count used up", [](RepeatHint& h) { h.Start(); }, {3, 17, 31}},
      {"waiting long", [](RepeatHint& h) { h.StartWithFirstInterval(TimeSpan::FromSeconds(100)); }, {3, 17, 31}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto hint = MakeHint();
    c.before(*hint);
    Run(45.0);
    // Drops the plays from before the touch, which the third case has.
    plays.clear();
    const double touch = scene.Time().time;
    hint->Rearm(TimeSpan::FromSeconds(3));
    Run(60.0);
    ExpectPlaysAt(c.expected, touch);
    hint->Stop();
  }
}

TEST_F(RepeatHintTest, DisablingTheObjectStopsItUntilTheNextStart) {
  auto hint = MakeHint();
  hint->Start();
  Run(5.0);
  page->SetActive(false);
  // No frame runs between the two calls, so going inactive is enough to stop the hint, and coming
  // back does not resume it.
  page->SetActive(true);
  Run(30.0);
  EXPECT_TRUE(plays.empty());
  hint->Start();
  // Just over the first interval of 10 s, so exactly one hint fits in.
  Run(11.0);
  EXPECT_EQ(plays.size(), 1u);
}

TEST_F(RepeatHintTest, SurvivesItsTimerDestroyedByThePagesCleanUp) {
  auto hint = MakeHint();
  hint->Start();
  Run(5.0);
  // The timer sits on the page's object and can be destroyed there without the hint being told.
  for (auto* timer : page->GetComponents<DispatcherTimer>()) scene.Destroy(timer);
  scene.Tick(Dt);
  hint->Stop();  // tolerated without a timer
  EXPECT_FALSE(hint->IsRunning());
  const double start = scene.Time().time;
  hint->Start();  // builds a new timer
  Run(40.0);
  // The new timer begins with the first interval and the full count, as if the hint had just been
  // made.
  ExpectPlaysAt({10, 24, 38}, start);
}

TEST_F(RepeatHintTest, TimerOutlivingTheHintDoesNotCallIntoIt) {
  auto hint = MakeHint();
  hint->Start();
  // Taken while the hint exists, as there is no way to ask for it afterwards.
  DispatcherTimer* timer = hint->Timer();
  ASSERT_NE(timer, nullptr);
  hint.reset();
  // The timer belongs to the page and is still there. Started by hand, it must find its link to
  // the hint cut and not call into a destroyed object.
  timer->Begin();
  Run(15.0);
  EXPECT_TRUE(plays.empty());
}

}  // namespace
