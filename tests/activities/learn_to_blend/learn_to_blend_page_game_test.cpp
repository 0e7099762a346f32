// The blending page in the game's own scene, headless on the simulated clock with fresh stored
// data: the page is opened as the game menu's button opens it, Gusto is tapped as a child would
// (the page's tap handler), and every frame notes the voices and effects that start and the taps
// of the hand. Timelines are measured from the moment the page has settled.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "activities/learn_to_blend/learn_to_blend_page.h"
#include "app/application.h"
#include "app/entry_point_base.h"
#include "app/navigation_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/host/app_host.h"
#include "engine/host/host_options.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "game_root.h"
#include "media/media_player.h"
#include "rewards/common/rewards_data_manager.h"
#include "storage/options_provider.h"

namespace fs = std::filesystem;

namespace {

// An unset variable reads as an empty one, since a std::string must not be built from a null
// pointer.
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// Stands in for the program that embeds an exercise: it ignores the requests for buttons and
// counts how often it is told that the exercise is over.
class RecordingHost : public IExerciseHost {
 public:
  void InitRepeatAssignmentButton(const std::function<void()>&, engine::Scene*, Position) override {}
  void InitHomeButton(engine::Scene*, Position) override {}
  void CompleteExercise() override { ++completed; }
  int completed = 0;
};

// What a run heard and saw, in seconds after the page settled.
struct Watch {
  // Null until Step finds the page in the scene. It is found before it is opened, because Run
  // needs it to navigate.
  LearnToBlendPage* page = nullptr;
  // Negative until the frame hook in Run sets it; until then no sound or hand is noted.
  double settled = -1.0;
  std::map<std::string, std::vector<double>> starts;  // clip name -> start times
  std::vector<double> hands;                          // the hand began a hint
  // As the audio system plays them (a source whose clip plays again is not missed): clip -> times.
  std::map<std::string, std::vector<double>> played;
  // Each source's state in the frame before. A source not seen yet reads as false, so one that is
  // already playing when first looked at counts as a start.
  std::map<const engine::AudioSource*, bool> playing;
  bool handAnimating = false;
  // As the last frame saw them.
  bool pageReady = false, pageShown = false;

  // Turns scene time into page time; -1 stands for a page that has not settled.
  double Since(double t) const { return settled < 0 ? -1.0 : t - settled; }
  // Takes a sound's path and looks it up by its bare clip name. A sound never heard gives an empty
  // list and adds no entry to the map.
  std::vector<double> Heard(const std::string& sound) const {
    auto it = starts.find(engine::AudioClip::NameFromPath(sound));
    return it == starts.end() ? std::vector<double>{} : it->second;
  }
  // Called once a frame, before Run decides whether the page has settled. The settling frame
  // itself is therefore not polled: a voice that began with it is noted one frame later, at about
  // 0.017 s with 60 frames a second, which the tolerances allow for.
  void Step(engine::Scene& scene) {
    const double now = scene.Time().time;
    if (!page) {
      auto pages = scene.Root()->GetComponentsInChildren<LearnToBlendPage>(true);
      if (!pages.empty()) page = pages.front();
      // The hook keeps a pointer to this Watch, so the object must stay where it is during a run.
      // Tests that run the game several times assign a new Watch into the same member; that
      // empties `page` as well, and the hook is set again on the next run's audio system.
      if (auto* audio = scene.GetSystem<engine::AudioSystem>())
        audio->SetTraceHook([this](const std::string& clip, double at) {
          if (settled >= 0) played[clip].push_back(Since(at));
        });
    }
    if (!page) return;
    // Noted before the check for settling, so that a page which is refused and never settles can
    // still be judged by these two values.
    pageReady = page->IsReady();
    pageShown = page->Owner()->ActiveInHierarchy();
    if (settled < 0) return;
    for (engine::AudioSource* source : scene.Root()->GetComponentsInChildren<engine::AudioSource>(true)) {
      const bool on = source->IsPlaying();
      // Only the change from silent to playing is a start; a source that goes on playing adds
      // nothing in later frames.
      if (on && !playing[source] && source->Clip()) starts[source->Clip()->Name()].push_back(Since(now));
      playing[source] = on;
    }
    // The hand is treated like the sounds: one entry when its animation begins, none while it
    // lasts.
    const bool animating = page->HandHint && page->HandHint->IsAnimating();
    if (animating && !handAnimating) hands.push_back(Since(now));
    handAnimating = animating;
  }
};

// Runs the whole game once per call of Run and leaves what was heard and seen in `watch`. The
// members outlive a single run, so a test with several cases has to renew the watch, and the data
// folder too if the next case needs a fresh install.
class LearnToBlendGame : public ::testing::Test {
 protected:
  // After a skip here TearDown still runs, with `_data` empty, so it must cope with having no
  // folder.
  void SetUp() override {
    if (Env("GAME_RESOURCES_DIR").empty() || !fs::exists(fs::path(Env("GAME_RESOURCES_DIR")) / "Scenes"))
      GTEST_SKIP() << "no built content";
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    _data = fs::temp_directory_path() / ("blend_game_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
    fs::remove_all(_data);
  }
  void TearDown() override {
    // The rewards manager is shared by the whole process, so it is unbound before the folder of
    // this test disappears.
    RewardsDataManager::Bind(nullptr, [](const std::string&) { return std::nullopt; });
    std::error_code ignored;
    fs::remove_all(_data, ignored);
  }

  // The game from a fresh install: `prepare` runs once the options exist, the page opens 4 s in,
  // and `drive` gets every frame after that with the seconds since the page settled.
  int Run(double seconds, const std::function<void(OptionsProvider&, LearnToBlendPage&)>& prepare,
          const std::function<void(engine::Scene&, LearnToBlendPage&, double)>& drive) {
    // The seconds cover the whole run from launch. As the page is opened only after 4 s, a run of
    // 60 s leaves less than 56 s of page time.
    std::vector<std::string> args{"--headless", "--size", "384x216", "--seed", "1", "--seconds", std::to_string(seconds),
                                  "--data", _data.string(), "--resources", Env("GAME_RESOURCES_DIR")};
    std::string error;
    auto options = engine::ParseHostOptions(args, &error);
    EXPECT_TRUE(options) << error;
    // EXPECT_TRUE does not leave the function, so the empty options are caught here before they
    // are dereferenced; -1 then fails the caller's check for exit code 0.
    if (!options) return -1;
    engine::AppHost host(*options);
    bool opened = false;
    // The lambda refers to locals and parameters of Run, which is sound because the frames are run
    // inside host.Run below, before Run returns.
    host.SetAfterFrame([&](engine::Scene& scene) {
      watch.Step(scene);
      LearnToBlendPage* page = watch.page;
      // Early frames may come before the page is found or the options exist; nothing is driven
      // until both are there.
      if (!page || !Application::AppOptions) return;
      const double now = scene.Time().time;
      if (!opened && now > 4.0) {
        RewardsDataManager& rewards = RewardsDataManager::Instance();
        if (!rewards.RewardsToSelect().empty()) rewards.SetCurrentRewardId(rewards.RewardsToSelect().front()->Id());
        // The stored values and the task list must be in place before the navigation, so that the
        // page opens with them.
        if (prepare) prepare(*Application::AppOptions, *page);
        EntryPointBase::NavigationController->NavitageTo(page, PageArgs{});
        opened = true;
        // Settling is looked for from the next frame on, not in the frame that asked for the
        // navigation.
        return;
      }
      if (!opened) return;
      auto* controller = dynamic_cast<NavigationController*>(EntryPointBase::NavigationController.get());
      // The page has settled when no navigation is running and it is the active one. This is set
      // once and kept, so page time goes on counting even if a test leaves the page and comes
      // back.
      if (watch.settled < 0 && controller && !controller->IsNavigationRunning() && controller->ActivPage() == page)
        watch.settled = now;
      // The first call comes in the settling frame itself, with a time of 0.
      if (watch.settled >= 0 && drive) drive(scene, *page, now - watch.settled);
    });
    return host.Run(BuildGameScene);
  }

  // Asks the running game's media player, so tests call it from their drive function; without a
  // player it gives 0.
  static double Length(const std::string& sound) {
    MediaPlayer* media = Application::MediaPlayer.get();
    return media ? media->GetSoundDuration(sound).TotalSeconds() : 0.0;
  }
  static bool Nothing(const std::vector<double>& v) { return v.empty(); }

  Watch watch;
  engine::LogCapture logs;
  fs::path _data;
};

// Runs `action` once, the first frame at or after `at` seconds.
struct Once {
  double at;
  std::function<void()> action;
  bool done = false;
  // The mark is set before the action runs, so an action that led back here could not start a
  // second time.
  void Step(double t) {
    if (!done && t >= at) {
      done = true;
      action();
    }
  }
};

// One and a half frames at 60 a second, 0.025 s: an event noted one frame late passes, one noted
// two frames late (0.033 s) does not. Checks that add up more steps use a multiple.
constexpr double BlendFrame = 1.5 / 60.0;

TEST_F(LearnToBlendGame, AFreshInstallPlaysTheTutorial) {
  double introLength = 0, promptLength = 0, crossed = -1;
  std::vector<Once> steps;
  const int exit = Run(
      60.0, nullptr, [&](engine::Scene&, LearnToBlendPage& page, double t) {
        // The clip lengths can be read only while the game runs, so the first frame fetches them
        // and sets up the tap on Gusto at 20 s; a length of 0 means not yet done.
        if (introLength == 0) {
          introLength = Length("act1/Intro_first");
          promptLength = Length("act1/hint_tapOnGusto");
          steps = {{20.0, [&] { page.OnPressTurtle(); }}};
        }
        for (Once& s : steps) s.Step(t);
        // Looked at in the same frame as the tap, so this relies on OnPressTurtle raising
        // IsAnimate at once; otherwise the crossing would seem to end at 20 s.
        if (crossed < 0 && steps[0].done && !page.IsAnimate) crossed = t;
      });
  ASSERT_EQ(exit, 0);
  ASSERT_GT(introLength, 1.0);
  // The intro, the tap prompt after the usual gap; the hand 9 s in and every 8 s after each hint.
  ASSERT_EQ(watch.Heard("act1/Intro_first").size(), 1u);
  EXPECT_NEAR(watch.Heard("act1/Intro_first")[0], 0.0, BlendFrame);
  ASSERT_FALSE(Nothing(watch.Heard("act1/hint_tapOnGusto")));
  EXPECT_NEAR(watch.Heard("act1/hint_tapOnGusto")[0], introLength + 0.5, 2 * BlendFrame);
  ASSERT_GE(watch.hands.size(), 2u);
  EXPECT_NEAR(watch.hands[0], 9.0, 2 * BlendFrame);
  // The 8 s count from the end of the spoken prompt, not from the start of the hand: a prompt of
  // 1.5 s would put the second hand at 9 + 1.5 + 8 = 18.5 s, still before the tap.
  EXPECT_NEAR(watch.hands[1], 9.0 + promptLength + 8.0, 3 * BlendFrame);
  // The cane crossing, then "Great!", the whisper 1.5 s later with the hand, the hand again 10 s on.
  EXPECT_NEAR(crossed, 26.0, 3 * BlendFrame);
  ASSERT_EQ(watch.Heard("act1/great").size(), 1u);
  EXPECT_NEAR(watch.Heard("act1/great")[0], crossed, 2 * BlendFrame);
  ASSERT_EQ(watch.Heard("act1/hint_tapOnGustoSilent").size(), 1u);
  EXPECT_NEAR(watch.Heard("act1/hint_tapOnGustoSilent")[0], crossed + 1.5, 2 * BlendFrame);
  std::vector<double> after;
  // Hands before the tap at 20 s belong to the waiting above. One shown during the crossing would
  // come out negative here and fail the first check below.
  for (double h : watch.hands)
    if (h > 20.0) after.push_back(h - crossed);
  ASSERT_GE(after.size(), 2u);
  EXPECT_NEAR(after[0], 1.5, 2 * BlendFrame) << "the whisper's hand";
  EXPECT_NEAR(after[1], 10.0, 2 * BlendFrame) << "the repeating hand";
  // The three letters of the first word of a fresh install, each sounded exactly once on the way
  // over.
  for (const char* heard : {"shared/sounds/sound_a", "shared/sounds/sound_n", "shared/sounds/sound_t"})
    EXPECT_EQ(watch.Heard(heard).size(), 1u) << heard;
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(logs.Errors().empty()) << logs.Errors().front();
}

// A later visit and the waits after the tutorial: the hand with "tap me", a second in and then 8 s
// after each one, three times; a touch (here on the sky) brings another round 8 s after it.
TEST_F(LearnToBlendGame, ALaterVisitShowsTheHandAndSaysTapMeThreeTimesAndATouchStartsAgain) {
  double promptLength = 0, touch = -1;
  const int exit = Run(
      70.0, [](OptionsProvider& options, LearnToBlendPage&) { options.SetTutorialIsFinished(true); },
      [&](engine::Scene& scene, LearnToBlendPage&, double t) {
        if (promptLength == 0) promptLength = Length("act1/hint_tapOnGusto");
        // By 50 s the three hints of the first wait are long over, so a further hand can only come
        // from this touch.
        if (touch < 0 && t >= 50.0) {
          touch = t;
          engine::InputScript script;
          // The script counts in absolute frames, so the press is set for the frame after this one
          // and the release for two frames later.
          const uint64_t f = scene.Time().frameCount + 1;
          script.Press(engine::ScriptTime::Frame(f), engine::ScriptPoint::Pixels(engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.25f));
          script.Release(engine::ScriptTime::Frame(f + 2));
          scene.GetSystem<engine::Input>()->PlayScript(script);
        }
      });
  ASSERT_EQ(exit, 0);
  EXPECT_TRUE(Nothing(watch.Heard("act1/Intro_first"))) << "no tutorial";
  // The run ends before the touch's round can show a second hand: that would be due at about 66 s
  // plus the prompt, while 70 s less the opening leave under 66 s of page time.
  ASSERT_EQ(watch.hands.size(), 4u) << "three while waiting, one after the touch";
  EXPECT_NEAR(watch.hands[0], 1.0, 2 * BlendFrame);
  EXPECT_NEAR(watch.hands[1] - watch.hands[0], promptLength + 8.0, 2 * BlendFrame);
  EXPECT_NEAR(watch.hands[2] - watch.hands[1], promptLength + 8.0, 2 * BlendFrame);
  // The finger goes down one frame after `touch` and is last down one frame later, hence the 2/60
  // s: a touch at 50 s gives a hand at about 58.03 s.
  EXPECT_NEAR(watch.hands[3], touch + 2.0 / 60.0 + 8.0, 3 * BlendFrame) << "from the finger's last frame down";
  // This map is read directly, without Heard, so the key is the bare clip name and not the path.
  const std::vector<double> said = watch.played["hint_tapOnGusto"];
  ASSERT_EQ(said.size(), watch.hands.size()) << "each hand with its voice";
  for (size_t i = 0; i < said.size(); ++i) EXPECT_NEAR(said[i], watch.hands[i], 2 * BlendFrame) << "hint " << i;
}

// After a slow crossing Gusto waits on the far side: the hand and "tap me" 2 s on, then twice more;
// tapped there he goes back to the start, where a child who waits is asked again 8 s on.
TEST_F(LearnToBlendGame, AfterACrossingAndBackAtTheStartTheHandAndTapMeComeAgain) {
  double promptLength = 0, crossed = -1, back = -1;
  bool pressed = false;
  const int exit = Run(
      110.0, [](OptionsProvider& options, LearnToBlendPage&) { options.SetTutorialIsFinished(true); },
      [&](engine::Scene&, LearnToBlendPage& page, double t) {
        if (promptLength == 0) promptLength = Length("act1/hint_tapOnGusto");
        // Tapped before the first hand of a later visit, due at 1 s, so the crossing begins with
        // no hint shown.
        if (!pressed && t > 0.5) {
          page.OnPressTurtle();
          pressed = true;
        }
        if (pressed && crossed < 0 && !page.IsAnimate) crossed = t;
        // 50 s leave room for all three hints on the far side and for a silence after them, in
        // which an unwanted fourth would be noticed.
        if (crossed >= 0 && back < 0 && t > crossed + 50.0) {
          page.OnPressTurtle();
          back = t;
        }
      });
  ASSERT_EQ(exit, 0);
  ASSERT_GT(back, 0.0);
  std::vector<double> hands, said;
  for (double h : watch.hands)
    if (h > crossed) hands.push_back(h - crossed);
  for (double v : watch.played["hint_tapOnGusto"])
    if (v > crossed) said.push_back(v - crossed);
  // The new wait counts from the tap that sends Gusto back, not from his arrival at the start.
  const double again = back - crossed + LearnToBlendPage::HintRegularSeconds;
  const double step = promptLength + LearnToBlendPage::HintRegularSeconds;
  // With a prompt of 2 s and a regular wait of 8 s the step is 10 s: hands at 2, 12 and 22 s after
  // the crossing, then at about 58, 68 and 78 s, since the second tap comes 50 s after it.
  const std::vector<double> expected{2.0, 2.0 + step, 2.0 + 2 * step, again, again + step, again + 2 * step};
  ASSERT_EQ(hands.size(), expected.size());
  ASSERT_EQ(said.size(), expected.size()) << "each hand with its voice";
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(hands[i], expected[i], 3 * BlendFrame) << "hand " << i;
    EXPECT_NEAR(said[i], expected[i], 3 * BlendFrame) << "voice " << i;
  }
}

TEST_F(LearnToBlendGame, AStoredWordIndexComesIntoRangeAndTheLastWordStartsBothListsAgain) {
  struct Case {
    int stored;
    std::string word;
    int storedAfterPlane;
    int tryReadingAfter;
  };
  // 41 is the last word: once the plane has come, its index wraps to 0 and the other list's index
  // goes from 7 to 0 with it. Both -5 and 100 are out of range and lead to the first word, so the
  // stored index becomes 1 and the other list keeps its 7.
  const Case cases[] = {{41, "web", 0, 0}, {-5, "ant", 1, 7}, {100, "ant", 1, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE("stored " + std::to_string(c.stored));
    // Without a new Watch the second run would go on with the page pointer and the times of the
    // first.
    watch = Watch();
    std::string shown;
    // -99 means not read yet; it is none of the expected values, so a run that never gets as far
    // as reading them fails.
    int storedAfter = -99, tryReading = -99;
    bool pressed = false;
    const int exit = Run(
        20.0,
        [&](OptionsProvider& options, LearnToBlendPage&) {
          options.SetTutorialIsFinished(true);
          options.SetLearnToBlend_PassedLevelsCountToReward(2);  // the skateboard
          options.SetLearnToBlend_CurrentWordIndex(c.stored);
          options.SetTryReading_CurrentWordIndex(7);
        },
        [&](engine::Scene&, LearnToBlendPage& page, double t) {
          // Read in the first frame of page time, before the tap and before the index moves on.
          if (shown.empty()) shown = page.Turtle->ItemName();
          if (!pressed && t > 0.5) {
            page.OnPressTurtle();
            pressed = true;
          }
          // The tap at 0.5 s, a run of 1.8 s and a flight of 1.5 s bring the plane to the centre
          // at about 3.8 s, so by 5 s the new index is stored, though nobody has tapped the plane.
          if (t > 5.0 && storedAfter == -99) {
            storedAfter = Application::AppOptions->LearnToBlend_CurrentWordIndex();
            tryReading = Application::AppOptions->TryReading_CurrentWordIndex();
          }
        });
    ASSERT_EQ(exit, 0);
    EXPECT_EQ(shown, c.word);
    EXPECT_EQ(storedAfter, c.storedAfterPlane);
    EXPECT_EQ(tryReading, c.tryReadingAfter);
    // The next case must not find the options this one has stored.
    fs::remove_all(_data);
  }
}

TEST_F(LearnToBlendGame, AHostExerciseOutOfStepWithTheStoredCountStillCompletes) {
  // The default game's count says sneakers; the host's one word makes a cycle of three crossings,
  // so the third (with the cane) ends the exercise.
  auto host = std::make_shared<RecordingHost>();
  int crossings = 0;
  bool wasAnimating = false, starRowShown = false;
  double lastTap = 0;
  std::vector<ModeType> modes;
  const int exit = Run(
      60.0,
      [&](OptionsProvider& options, LearnToBlendPage& page) {
        options.SetTutorialIsFinished(true);
        // By the stored count alone the next crossing would be the one with sneakers and the plane
        // would come after two; the host's list below has to lead through all three modes by
        // itself.
        options.SetLearnToBlend_PassedLevelsCountToReward(1);
        auto manager = std::make_shared<OrbistoLearnToBlendTasksManager>();
        manager->Words = {"cat"};
        manager->ExerciseHost = host;
        page.SetTasksManager(manager);
      },
      [&](engine::Scene&, LearnToBlendPage& page, double t) {
        // A crossing is counted when the animation ends, so this has to be checked every frame,
        // ahead of the early return below.
        if (wasAnimating && !page.IsAnimate) ++crossings;
        wasAnimating = page.IsAnimate;
        if (page.ProgressBar->Owner()->ActiveInHierarchy()) starRowShown = true;
        // Tap Gusto whenever he waits, the plane whenever it waits.
        if (t - lastTap < 0.5) return;
        // Taps are at least half a second apart, and the first one comes half a second after the
        // page has settled.
        lastTap = t;
        if (page.Airplane->CurrentState() == Airplane::State::Waiting) {
          page.Airplane->FlyAway();
        } else if (!page.IsAnimate && crossings < 3) {
          // The mode is noted just before a tap at the start. A tap on the far side is made as
          // well, but it begins no new crossing and is left out of the list.
          if (page.Turtle->IsTurtleAtInitialPosition()) modes.push_back(Mode::CurrentModeType());
          page.OnPressTurtle();
        }
      });
  ASSERT_EQ(exit, 0);
  // Each mode once and in this order shows that the single word was carried through a full cycle.
  EXPECT_EQ(modes, (std::vector<ModeType>{ModeType::Sneakers, ModeType::Skateboard, ModeType::Cane}));
  EXPECT_EQ(host->completed, 1) << "the host hears the exercise is over";
  EXPECT_FALSE(starRowShown) << "a host's exercise shows no star row";
  EXPECT_TRUE(logs.Errors().empty()) << logs.Errors().front();
}

TEST_F(LearnToBlendGame, HostListsWithoutAThreeLetterWordAreRefused) {
  // An empty list, and one whose only word has three letters but begins with a capital.
  for (const std::vector<std::string>& words : {std::vector<std::string>{}, std::vector<std::string>{"Cat"}}) {
    SCOPED_TRACE(words.empty() ? "[]" : words.front());
    watch = Watch();
    // The log capture lasts for the whole test; uncleared, the refusal logged for the first list
    // would satisfy the check for the second.
    logs.Clear();
    const int exit = Run(
        12.0,
        [&](OptionsProvider&, LearnToBlendPage& page) {
          auto manager = std::make_shared<OrbistoLearnToBlendTasksManager>();
          manager->Words = words;
          page.SetTasksManager(manager);
        },
        nullptr);
    ASSERT_EQ(exit, 0);
    EXPECT_FALSE(watch.pageReady);
    EXPECT_FALSE(watch.pageShown) << "back to the page before";
    EXPECT_TRUE(logs.Contains("no word of three small letters")) << "refused with a log line";
    // The tutorial is not marked as finished here, so a page that opened after all would have
    // played the intro.
    EXPECT_TRUE(Nothing(watch.Heard("act1/Intro_first")));
    fs::remove_all(_data);
  }
}

// What must be left running once the page has gone: nothing of the activity.
void ExpectNothingLeft(engine::Scene& scene, LearnToBlendPage& page) {
  engine::Animator* animator = page.Turtle->BodyAnimator();
  // A failed assertion leaves only this helper; the calling test goes on with its run.
  ASSERT_NE(animator, nullptr);
  for (const char* walk : {"PlaySlow", "PlayNormal", "PlayFast"}) EXPECT_FALSE(animator->GetBool(walk)) << walk;
  EXPECT_EQ(Letter::HightlightedLetter(), nullptr);
  EXPECT_FALSE(page.Turtle->IsMoving());
  // A hint that was never created counts as not running.
  EXPECT_FALSE(page.TapOnGustoHint() && page.TapOnGustoHint()->IsRunning());
  EXPECT_FALSE(page.TapOnGustoHintWaiting());
  EXPECT_EQ(page.Airplane->CurrentState(), Airplane::State::AtStart);
  EXPECT_FALSE(page.Airplane->HandHint()->IsRunning());
  EXPECT_EQ(page.Airplane->AnswerTexture->GetTexture(), nullptr);
  // Having no timer at all is as good as a stopped one; the size is checked first so that front()
  // is not called on an empty list.
  EXPECT_TRUE(page.Owner()->GetComponents<DispatcherTimer>().empty() ||
              !page.Owner()->GetComponents<DispatcherTimer>().front()->IsEnabled);
  // Every audio source below the root is asked, not just those of the page, and the background
  // music is the one clip that may still play.
  for (engine::AudioSource* source : scene.Root()->GetComponentsInChildren<engine::AudioSource>(true))
    if (source->IsPlaying() && source->Clip()) {
      EXPECT_EQ(source->Clip()->Name(), "Background_Music") << "still heard: " << source->Clip()->Name();
    }
}

TEST_F(LearnToBlendGame, LeavingMidCrossingOrWithThePlaneWaitingLeavesNothingRunning) {
  struct Case {
    const char* what;
    int storedCount;
    double leaveAt;  // seconds after the tap on Gusto
  };
  // The cane crossing takes 6 s, so 3 s is half way; the skateboard run takes 1.8 s, so 1 s is
  // inside it. In the last case the plane arrives 1.8 + 1.5 = 3.3 s after the tap and shows its
  // first hand 5 s later, so at 6 s it is waiting.
  const Case cases[] = {{"mid cane crossing", 0, 3.0}, {"mid skateboard run", 2, 1.0}, {"plane waiting", 2, 6.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    watch = Watch();
    bool pressed = false, left = false, checked = false, back = false;
    std::optional<ModeType> modeOnReturn;
    // Starts as true so that the check fails if the value is never read after the return.
    bool walkingOnReturn = true;
    const int exit = Run(
        30.0,
        [&](OptionsProvider& options, LearnToBlendPage&) {
          options.SetTutorialIsFinished(true);
          options.SetLearnToBlend_PassedLevelsCountToReward(c.storedCount);
        },
        [&](engine::Scene& scene, LearnToBlendPage& page, double t) {
          if (!pressed && t > 0.5) {
            page.OnPressTurtle();
            pressed = true;
          }
          if (!left && t > 0.5 + c.leaveAt) {
            if (c.storedCount == 2 && c.leaveAt > 5.0) {
              EXPECT_EQ(page.Airplane->CurrentState(), Airplane::State::Waiting);
            }
            EntryPointBase::NavigationController->GoBack();
            left = true;
          }
          // Two seconds are left for the page to go before anything is checked; only then is it
          // opened again, so the checks see the state that leaving has produced.
          if (left && !checked && t > 0.5 + c.leaveAt + 2.0) {
            ExpectNothingLeft(scene, page);
            checked = true;
            EntryPointBase::NavigationController->NavitageTo(&page, PageArgs{});
          }
          // At the earliest two seconds after the page was reopened, and only once it is active
          // again; if that never happens, `back` stays false and the test fails.
          if (checked && !back && page.Owner()->ActiveInHierarchy() && t > 0.5 + c.leaveAt + 4.0) {
            back = true;
            modeOnReturn = Mode::CurrentModeType();
            engine::Animator* animator = page.Turtle->BodyAnimator();
            // Standing anywhere but at the start counts as walking too, so a crossing frozen half
            // way is also caught.
            walkingOnReturn = animator->GetBool("PlaySlow") || animator->GetBool("PlayNormal") ||
                              animator->GetBool("PlayFast") || !page.Turtle->IsTurtleAtInitialPosition();
          }
        });
    ASSERT_EQ(exit, 0);
    EXPECT_TRUE(checked);
    ASSERT_TRUE(back) << "the page came back";
    EXPECT_FALSE(walkingOnReturn) << "Gusto stands at the start";
    // A crossing that never ended is no level; the plane's came after its crossing.
    const ModeType expected = c.leaveAt > 5.0 ? ModeType::Cane : Mode::ForPassedLevels(c.storedCount);
    // The optional is filled in the same step that sets `back`, which was asserted above, so it
    // holds a value here.
    EXPECT_EQ(*modeOnReturn, expected);
    for (const auto& e : logs.Errors()) ADD_FAILURE() << e;
    // Errors already reported for this case must not be reported again for the next one.
    logs.Clear();
    fs::remove_all(_data);
  }
}

}  // namespace

namespace {

// The wait before the plane's hand depends on whether the tutorial was finished when the page
// opened: 1.5 s if not, 5 s if so. The skateboard crossing that brings the plane lies in between
// and must not change which of the two applies.
TEST_F(LearnToBlendGame, ThePlanesFirstHandFollowsTheTutorialAsItWasBeforeTheRun) {
  struct Case {
    bool tutorialFinished;
    double firstHand;  // after the plane has said the word
  };
  for (const Case c : {Case{false, 1.5}, Case{true, 5.0}}) {
    SCOPED_TRACE(c.tutorialFinished ? "later visit" : "tutorial");
    watch = Watch();
    bool pressed = false;
    const int exit = Run(
        18.0,
        [&](OptionsProvider& options, LearnToBlendPage&) {
          options.SetTutorialIsFinished(c.tutorialFinished);
          // After two passed levels the next crossing is the skateboard run, so a single tap is
          // enough to bring the plane.
          options.SetLearnToBlend_PassedLevelsCountToReward(2);
        },
        [&](engine::Scene&, LearnToBlendPage& page, double t) {
          if (!pressed && t > 0.5) {
            page.OnPressTurtle();
            pressed = true;
          }
        });
    ASSERT_EQ(exit, 0);
    ASSERT_EQ(watch.Heard("shared/words/word_ant").size(), 1u) << "the plane said the word";
    const double said = watch.Heard("shared/words/word_ant")[0];
    // Tap at 0.5 s, run of 1.8 s, flight of 1.5 s: the word is due at 3.8 s of page time.
    EXPECT_NEAR(said, 0.5 + 1.8 + 1.5, 3 * BlendFrame) << "the run, then the flight";
    std::vector<double> after;
    // Hands shown before the word belong to Gusto's own hints. The first one after it is due at
    // about 5.3 s in the tutorial and 8.8 s on a later visit, both well inside the 18 s run.
    for (double h : watch.hands)
      if (h > said) after.push_back(h - said);
    ASSERT_FALSE(after.empty());
    EXPECT_NEAR(after[0], c.firstHand, 2 * BlendFrame);
    fs::remove_all(_data);
  }
}

}  // namespace
