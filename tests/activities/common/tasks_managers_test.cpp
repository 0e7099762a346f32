// The default decisions of the rewardable tasks managers, their exercise variants, the stored
// level counters and the module starter.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "activities/common/i_module.h"
#include "activities/common/i_rewardable_page.h"
#include "activities/common/module_starter.h"
#include "activities/common/orbisto_tasks_manager.h"
#include "activities/common/passed_levels_counter.h"
#include "activities/common/rewardable_page_tasks_manager.h"
#include "app/application.h"
#include "app/navigation_control.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/recording_backend.h"
#include "engine/log.h"
#include "engine/prefs/preferences.h"
#include "engine/scene.h"
#include "media/media_player.h"
#include "storage/options_provider.h"
#include "timing/dispatcher_timer.h"

namespace {

// A page whose rewards facts the test sets.
class FakePage : public NavigationControl, public IRewardablePage {
 public:
  bool hasProgressBar = true;
  bool hasCurrentReward = true;
  std::string workshopToy;
  std::string pieceIdToGive = "3";
  std::string PieceId;
  int AreadyGotRemindersCount = 0;
  std::string lastModelInWorkshop;
  int achievementsShown = 0;

  bool HasProgressBar() const override { return hasProgressBar; }
  bool HasCurrentReward() const override { return hasCurrentReward; }
  std::string RewardInWorkshopId() const override { return workshopToy; }
  // Stores the piece as well as returning it, so a test can tell from PieceId whether the manager
  // asked for a refresh.
  std::string RefreshPieceId() override { return PieceId = pieceIdToGive; }
  int RemindersCount() const override { return AreadyGotRemindersCount; }
  void SetRemindersCount(int count) override { AreadyGotRemindersCount = count; }
  std::string LastModelInWorkshopId() const override { return lastModelInWorkshop; }
  void SetLastModelInWorkshopId(const std::string& id) override { lastModelInWorkshop = id; }
  void ShowAchievement() override { ++achievementsShown; }
};

// An activity's default manager reduced to its common decisions.
class DefaultManager : public RewardablePageTasksManager {
 public:
  // Only a reference to the defaults is kept, so the object passed in must outlive the manager.
  explicit DefaultManager(const ActivityTasksDefaults& defaults = activity_tasks::Rocket) : _defaults(defaults) {}
  std::vector<std::pair<double, bool>> interactable;  // (scene time, value)

  int RoundCount() override { return _defaults.roundCount; }
  int GetPassedLevelsCount() override { return _defaults.counter.Load(); }
  void SavePassedLevelsCount(int levelsCount) override { _defaults.counter.Save(levelsCount); }
  // Logs each change instead of touching a button. The time comes from the current scene, so a
  // scene must exist whenever a manager locks or unlocks.
  void SetRepeatAssignmentInteractable(bool value) override {
    interactable.emplace_back(engine::Scene::Current()->Time().time, value);
  }
  using RewardablePageTasksManager::_voiceEndDispatcherTimer;

 private:
  const ActivityTasksDefaults& _defaults;
};
class ExerciseManager : public OrbistoTasksManager<DefaultManager> {};
// The true argument keeps the progress bar visible, which the plain exercise variant hides.
class BaseballExerciseManager : public OrbistoTasksManager<DefaultManager, true> {};

// Keeps the host calls in order as text, with the position as its enum number: LeftMiddle gives
// "home@4" and LeftBottom gives "repeat@2". The repeat callback is dropped, so nothing here can
// invoke it.
class RecordingHost : public IExerciseHost {
 public:
  std::vector<std::string> calls;
  void InitRepeatAssignmentButton(const std::function<void()>&, engine::Scene*, Position p) override {
    calls.push_back("repeat@" + std::to_string(static_cast<int>(p)));
  }
  void InitHomeButton(engine::Scene*, Position p) override { calls.push_back("home@" + std::to_string(static_cast<int>(p))); }
  void CompleteExercise() override { calls.push_back("complete"); }
};

// Frames as long as the fixed step: every frame runs one timer step.
constexpr float kManagerFrame = 0.02f;

// Replaces the static options and media player of Application with ones built on a temporary
// preferences folder and a recording audio backend. Tests therefore neither touch stored settings
// nor play sound, and the former objects are put back at the end.
class TasksManagerFixture : public ::testing::Test {
 protected:
  TasksManagerFixture() : _folder(NewFolder()) {
    _savedOptions = Application::AppOptions;
    _savedPlayer = Application::MediaPlayer;
    // The preferences come first because the options provider is built on them, and the media
    // player below in turn takes a raw pointer to that provider.
    prefs = std::make_unique<engine::Preferences>((_folder / engine::Preferences::FileName).string());
    Application::AppOptions = std::make_shared<OptionsProvider>(*prefs);
    // The clip lengths are the basis of the unlock times expected later. Tests name the voices
    // without the "Sounds/" prefix, as in "test/one_two".
    rec->AddClip("Sounds/test/one_two", 1.2);
    rec->AddClip("Sounds/test/zero_eight", 0.8);
    rec->AddClip(MediaPlayer::BackroundMusicFullFileName, 30.0);
    scene.AddSystem<engine::AudioSystem>(scene, rec);
    root = scene.CreateObject("EntryPoint");
    Application::MediaPlayer = std::make_shared<MediaPlayer>(root, Application::AppOptions.get());
    page = scene.CreateObject("Page")->AddComponent<FakePage>();
    manager.SetPageBase(page);
  }
  ~TasksManagerFixture() override {
    // Restored in the destructor body, while the scene and prefs members still exist, since the
    // test's player and options were built on them. The player goes first because it was given a
    // raw pointer to the options.
    Application::MediaPlayer = _savedPlayer;
    Application::AppOptions = _savedOptions;
    std::error_code ignored;
    // The error_code overload reports a failed removal through its argument instead of throwing
    // out of the destructor.
    std::filesystem::remove_all(_folder, ignored);
  }

  double Now() const { return scene.Time().time; }
  void RunUntil(double t) {
    while (Now() + kManagerFrame * 0.5 < t) scene.Tick(kManagerFrame);
  }
  // When the button was last unlocked; negative when it never was after the last lock.
  static double UnlockedAt(const DefaultManager& m) {
    if (m.interactable.empty() || !m.interactable.back().second) return -1.0;
    return m.interactable.back().first;
  }

  engine::Scene scene;
  std::shared_ptr<engine::RecordingBackend> rec = std::make_shared<engine::RecordingBackend>();
  engine::SceneObject* root = nullptr;
  std::unique_ptr<engine::Preferences> prefs;
  FakePage* page = nullptr;
  // Declared after scene, so it is destroyed before it, and the page it points to is still there
  // while the manager cleans up its timer.
  DefaultManager manager;

 private:
  static std::filesystem::path NewFolder() {
    static std::atomic<int> counter{0};
    // The process id separates test processes running side by side, and the counter separates the
    // fixtures within one process.
    auto folder = std::filesystem::temp_directory_path() /
                  ("tasks_manager_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(folder);
    return folder;
  }
  std::filesystem::path _folder;
  std::shared_ptr<OptionsProvider> _savedOptions;
  std::shared_ptr<MediaPlayer> _savedPlayer;
};

// ---- progress and achievements

TEST_F(TasksManagerFixture, NeedTrackProgressDecidesByBarRewardPieceAndReminders) {
  struct Case {
    bool bar;
    bool reward;
    const char* piece;
    int reminders;
    bool track;
  };
  const Case cases[] = {
      {true, true, "3", 0, true},   {true, true, "3", 5, true},     // a part to give counts always
      {true, true, "-1", 0, true},  {true, true, "-1", -1, true},   // one reminder visit left
      {true, true, "-1", 1, false},                                 // the reminder was had
      {false, true, "3", 0, false}, {true, false, "3", 0, false},  // no bar, no toy being built
  };
  for (const Case& c : cases) {
    page->hasProgressBar = c.bar;
    page->hasCurrentReward = c.reward;
    page->pieceIdToGive = c.piece;
    page->AreadyGotRemindersCount = c.reminders;
    // A marker that no case uses as a piece, so a PieceId left over from the previous case can't
    // pass for a refresh.
    page->PieceId = "unset";
    EXPECT_EQ(manager.NeedTrackProgress(), c.track) << c.bar << c.reward << c.piece << c.reminders;
    // The refresh is required only when there is both a bar and a reward. For the other cases the
    // test leaves open whether the piece is asked for.
    if (c.bar && c.reward) {
      EXPECT_EQ(page->PieceId, c.piece) << "PieceId not refreshed";
    }
  }
}

TEST_F(TasksManagerFixture, OneReminderPerWorkshopToy) {
  engine::LogCapture logs;
  EXPECT_FALSE(manager.CanShowAchievement());
  EXPECT_EQ(logs.Count(" Rewardable Page Base - No rewards is Workshop"), 1u);

  page->workshopToy = "car";
  // The last shown toy is not "car" yet, so the old count of 4 must be reset to 0 instead of
  // blocking the reminder.
  page->AreadyGotRemindersCount = 4;  // counted for an earlier toy
  EXPECT_TRUE(manager.CanShowAchievement());
  EXPECT_EQ(page->AreadyGotRemindersCount, 0);
  EXPECT_EQ(page->lastModelInWorkshop, "car");
  EXPECT_TRUE(manager.CanShowAchievement()) << "same toy, no reminder had yet";
  // Raised by hand because CanShowAchievement only resets the count for a new toy; it doesn't
  // count the visit itself.
  page->AreadyGotRemindersCount = 1;  // the page counted the reminder visit
  EXPECT_FALSE(manager.CanShowAchievement()) << "second reminder for the same toy";

  page->workshopToy = "train";
  EXPECT_TRUE(manager.CanShowAchievement()) << "a new toy allows a reminder again";
  EXPECT_EQ(page->AreadyGotRemindersCount, 0);
}

TEST_F(TasksManagerFixture, CycleEndGoesToTheWorkshopOrToTheHost) {
  manager.OnGameFinish();
  EXPECT_EQ(page->achievementsShown, 1);

  auto host = std::make_shared<RecordingHost>();
  ExerciseManager exercise;
  exercise.ExerciseHost = host;
  exercise.SetPageBase(page);
  exercise.OnGameFinish();
  // Still 1 from the default manager's finish above: the exercise variant reports to its host and
  // doesn't open the achievement on the page.
  EXPECT_EQ(page->achievementsShown, 1);
  EXPECT_EQ(host->calls, std::vector<std::string>{"complete"});

  ExerciseManager hostless;  // the game itself: the host points do nothing
  hostless.SetPageBase(page);
  hostless.OnGameFinish();
  EXPECT_EQ(page->achievementsShown, 1);
}

TEST_F(TasksManagerFixture, ManagersWithoutARewardablePageLogAndDecline) {
  engine::LogCapture logs;
  DefaultManager orphan;
  EXPECT_FALSE(orphan.NeedTrackProgress());
  EXPECT_FALSE(orphan.CanShowAchievement());
  orphan.OnGameFinish();
  // At least one entry for each of the three calls. None of them may dereference the page that was
  // never set.
  EXPECT_GE(logs.Count("RewardablePageTasksManager"), 3u);
}

// ---- exercise variants

TEST_F(TasksManagerFixture, ExerciseVariantsTrackWithoutStoring) {
  // With neither bar nor reward the default manager declines, so a true result from the exercise
  // can only come from its own decision.
  page->hasProgressBar = false;
  page->hasCurrentReward = false;
  ExerciseManager exercise;
  BaseballExerciseManager baseball;
  exercise.SetPageBase(page);
  EXPECT_FALSE(manager.NeedTrackProgress());
  EXPECT_TRUE(exercise.NeedTrackProgress());
  EXPECT_TRUE(manager.NeedShowProgressBar());
  EXPECT_FALSE(exercise.NeedShowProgressBar());
  EXPECT_TRUE(baseball.NeedShowProgressBar());
  EXPECT_TRUE(exercise.CanShowAchievement()) << "no workshop toy needed";

  // A stored 2 makes both checks telling: reading 0 shows that the exercise ignores the stored
  // count, and the 2 surviving a save of 1 shows that it doesn't write.
  Application::AppOptions->SetRocket_PassedLevelsCountToReward(2);
  EXPECT_EQ(exercise.GetPassedLevelsCount(), 0);
  exercise.SavePassedLevelsCount(1);
  EXPECT_EQ(Application::AppOptions->Rocket_PassedLevelsCountToReward(), 2);
  EXPECT_EQ(exercise.RoundCount(), 3) << "the activity's own decisions stay";
}

TEST_F(TasksManagerFixture, ExerciseVariantsHandTheButtonsToTheHost) {
  auto host = std::make_shared<RecordingHost>();
  ExerciseManager exercise;
  exercise.ExerciseHost = host;
  engine::SceneObject* home = scene.CreateObject("Home");
  engine::SceneObject* back = scene.CreateObject("Back");
  // The null entry in the middle must be skipped, and the button after it must still be hidden.
  exercise.SetNavigationButtons({home, nullptr, back}, &scene, Position::LeftMiddle);
  exercise.SetRepeatAssignmentButton(nullptr, [] {}, &scene, Position::LeftBottom);
  EXPECT_FALSE(home->ActiveSelf());
  EXPECT_FALSE(back->ActiveSelf());
  EXPECT_EQ(host->calls, (std::vector<std::string>{"home@4", "repeat@2"}));

  // The default manager leaves them as they are.
  engine::SceneObject* own = scene.CreateObject("Own");
  manager.SetNavigationButtons({own}, &scene, Position::LeftTop);
  EXPECT_TRUE(own->ActiveSelf());
}

// ---- stored counters

TEST_F(TasksManagerFixture, DefaultManagersKeepTheirCounterUnderTheirKey) {
  struct Case {
    const ActivityTasksDefaults& defaults;
    int roundCount;
    const char* key;  // null: not stored
  };
  const Case cases[] = {
      {activity_tasks::LearnToBlend, 6, "LearnToBlend_PassedLevelsCountToReward"},
      {activity_tasks::TryReading, 4, "TryReading_PassedLevelsCountToReward"},
      {activity_tasks::MakeWords, 6, "MakeWords_PassedLevelsCountToReward"},
      {activity_tasks::Baseball, 5, "Baseball_PassedLevelsCountToReward"},
      {activity_tasks::MagicForest, 4, nullptr},
      {activity_tasks::Rocket, 3, "Rocket_PassedLevelsCountToReward"},
  };
  for (const Case& c : cases) {
    DefaultManager m(c.defaults);
    EXPECT_EQ(m.RoundCount(), c.roundCount) << c.defaults.managerName;
    EXPECT_EQ(m.GetPassedLevelsCount(), 0) << c.defaults.managerName << ": the default";
    // For a counter without a key, the unchanged number of entries shows that saving added nothing
    // under some other name.
    const size_t before = prefs->Count();
    m.SavePassedLevelsCount(2);
    if (!c.key) {
      EXPECT_EQ(prefs->Count(), before) << c.defaults.managerName << " wrote something";
      EXPECT_EQ(m.GetPassedLevelsCount(), 0);
      continue;
    }
    const std::string key = c.key;
    // One counter takes two entries, the number under key + "Value" and its type name under key +
    // "Type".
    EXPECT_EQ(prefs->TryGetInt(key + "Value"), 2) << key;
    EXPECT_EQ(prefs->GetString(key + "Type"), "Int") << key;
    // Written by someone else (an earlier launch), read back.
    prefs->SetInt(key + "Value", 5);
    // The value was changed behind the manager's back, so this passes only if loading goes to the
    // preferences each time and not to a copy from the last save.
    EXPECT_EQ(m.GetPassedLevelsCount(), 5) << key;
    // The largest count survives the round trip.
    m.SavePassedLevelsCount(2147483647);
    EXPECT_EQ(m.GetPassedLevelsCount(), 2147483647) << key;
    // The index keeps the values distinct where round counts match: LearnToBlend and MakeWords
    // both have 6 rounds but store 600 and 602. MagicForest has left the loop by now.
    m.SavePassedLevelsCount(c.roundCount * 100 + static_cast<int>(&c - cases));
  }
  // Each counter is its own: no manager wrote another's key.
  for (const Case& c : cases) {
    if (!c.key) continue;
    // Checked only after all saves are done, so a later save that overwrote an earlier key would
    // show up here. New managers are used, so the values must come from storage.
    EXPECT_EQ(DefaultManager(c.defaults).GetPassedLevelsCount(), c.roundCount * 100 + static_cast<int>(&c - cases))
        << c.key;
  }
}

TEST(PassedLevelsCounterWithoutOptions, LogsAndReadsZero) {
  auto saved = Application::AppOptions;
  // No fixture here, so the test itself takes the options away and puts them back. Load and Save
  // must each log once and carry on, which makes the two entries counted below.
  Application::AppOptions.reset();
  engine::LogCapture logs;
  EXPECT_EQ(activity_tasks::Rocket.counter.Load(), 0);
  activity_tasks::Rocket.counter.Save(3);
  EXPECT_EQ(logs.Count("PassedLevelsCounter"), 2u);
  Application::AppOptions = saved;
}

// ---- the repeat-assignment button

TEST_F(TasksManagerFixture, RepeatButtonUnlocksWhenTheVoicesHaveEnded) {
  struct Case {
    std::vector<std::string> voices;
    double unlockAfter;
  };
  const Case cases[] = {
      {{"test/one_two", "test/zero_eight"}, 2.5},  // 1.2 + 0.5 + 0.8
      {{"test/one_two"}, 1.2},
      {{}, kManagerFrame},                 // a negative interval fires at the next fixed step
      {{"test/no_such_voice"}, kManagerFrame},  // what the player reports for it: nothing
  };
  for (const Case& c : cases) {
    DefaultManager m;
    // The page must be set before locking because the timer is created on the page's object.
    m.SetPageBase(page);
    const double start = Now();
    m.LockAndUnlockRepeatButton(c.voices);
    ASSERT_FALSE(m.interactable.empty());
    EXPECT_FALSE(m.interactable.front().second);
    RunUntil(start + c.unlockAfter + 0.2);
    // Exactly one lock and one unlock. The run goes 0.2 seconds beyond the due time, so a timer
    // that kept repeating at the short interval would add more entries.
    ASSERT_EQ(m.interactable.size(), 2u) << c.unlockAfter;
    EXPECT_NEAR(UnlockedAt(m) - start, c.unlockAfter, kManagerFrame + 1e-6) << c.unlockAfter;
    EXPECT_FALSE(m._voiceEndDispatcherTimer) << "the timer outlived its tick";
  }
}

TEST_F(TasksManagerFixture, ALaterLockReplacesTheEarlierOne) {
  manager.LockAndUnlockRepeatButton({"test/zero_eight"});
  RunUntil(0.4);
  manager.LockAndUnlockRepeatButton({"test/one_two"});  // ends at 1.6, not 0.8
  // The second lock must remove the first timer, not just add its own. Otherwise the button would
  // unlock at 0.8, while the 1.2 second voice begun at 0.4 is still playing.
  EXPECT_EQ(page->Owner()->GetComponents<DispatcherTimer>().size(), 1u);
  RunUntil(2.0);
  int unlocks = 0;
  // Each true adds 1 and each false adds 0, so the sum is the number of unlocks.
  for (auto& [t, value] : manager.interactable) unlocks += value;
  EXPECT_EQ(unlocks, 1);
  EXPECT_NEAR(UnlockedAt(manager), 1.6, kManagerFrame + 1e-6);
}

TEST_F(TasksManagerFixture, LockRepeatButtonHoldsUntilTheNextTimedLock) {
  manager.LockAndUnlockRepeatButton({"test/zero_eight"});
  // The untimed lock must also drop the pending timer, or the button would come back at 0.8. A
  // negative UnlockedAt means that the last recorded change is a lock.
  manager.LockRepeatButton();
  RunUntil(3.0);
  EXPECT_LT(UnlockedAt(manager), 0.0);
  EXPECT_TRUE(page->Owner()->GetComponents<DispatcherTimer>().empty());
}

TEST_F(TasksManagerFixture, LeavingThePageDropsThePendingUnlock) {
  manager.LockAndUnlockRepeatButton({"test/zero_eight"});
  // Switching the page off removes the timer for good: switching it on again before 0.8 must not
  // revive the unlock, and the manager's own timer reference must be empty too.
  page->Owner()->SetActive(false);
  page->Owner()->SetActive(true);
  RunUntil(2.0);
  EXPECT_LT(UnlockedAt(manager), 0.0);
  EXPECT_FALSE(manager._voiceEndDispatcherTimer);
}

TEST_F(TasksManagerFixture, AManagerGoneBeforeItsTimerTakesTheTimerWithIt) {
  {
    // The manager ends with this block while its timer still has 1.2 seconds to go on a page that
    // lives on, so its destruction has to remove the timer.
    DefaultManager shortLived;
    shortLived.SetPageBase(page);
    shortLived.LockAndUnlockRepeatButton({"test/one_two"});
  }
  RunUntil(2.0);  // a tick now would call into the freed manager
  EXPECT_TRUE(page->Owner()->GetComponents<DispatcherTimer>().empty());
}

// ---- managers by name, pages receiving them, the module starter

TEST(TasksManagerRegistry, CreatesByNameAndRejectsUnknownAndDuplicateNames) {
  engine::LogCapture logs;
  TasksManagerBase::Register("TestDefaultManager", [] { return std::make_shared<DefaultManager>(); });
  // This factory makes a different type on purpose, so the type of the created object reveals
  // which registration was kept. The first one must stay.
  TasksManagerBase::Register("TestDefaultManager", [] { return std::make_shared<ExerciseManager>(); });
  EXPECT_TRUE(logs.Contains("already registered"));
  auto made = TasksManagerBase::Create("TestDefaultManager");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(dynamic_cast<ExerciseManager*>(made.get()), nullptr) << "the second registration won";
  EXPECT_EQ(TasksManagerBase::Create("NoSuchManager"), nullptr);
  EXPECT_TRUE(logs.Contains("NoSuchManager"));
}

TEST(ModuleStarter, PreparedAppOpensWithoutSplashOrLoadingScreens) {
  engine::Scene scene;
  engine::SceneObject* holder = scene.CreateObject("EntryPoint");
  holder->SetActive(false);  // only its settings are wanted: it is never created
  auto* app = holder->AddComponent<Application>();
  // All three settings start out switched on or filled, so the checks below can pass only if
  // PrepareApp clears them.
  app->ShowSplashScreen = true;
  app->SplashScreenTemplate = ObjectTemplateRef("splash.json");
  app->LoadingSplashScreenTemplate = ObjectTemplateRef("loading.json");
  ModuleStarter starter;
  starter.PrepareApp(app);
  EXPECT_FALSE(app->ShowSplashScreen);
  EXPECT_FALSE(app->SplashScreenTemplate.IsSet());
  EXPECT_FALSE(app->LoadingSplashScreenTemplate.IsSet());
  EXPECT_TRUE(starter.GetModuleAssetBundles("app", "exercise", nlohmann::json::object()).empty());
}

}  // namespace
