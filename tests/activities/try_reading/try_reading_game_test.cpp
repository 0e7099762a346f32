// The try-reading page in the real game (game scene and content, headless, simulated clock, fresh
// data with a toy being built): a driver taps with real fingers and leaves the page, and every
// sound the game plays is recorded with its time. Timelines of the hint, the voices, the rides and
// the stars; leaving in the middle of a step; the refusal of an activity that cannot be played;
// the level count kept on arrival.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "activities/try_reading/try_reading_page.h"
#include "app/application.h"
#include "app/entry_point_base.h"
#include "app/navigation_controller.h"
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
#include "platform/native_plugin.h"
#include "rewards/common/rewards_data_manager.h"
#include "storage/options_provider.h"
#include "timing/dispatcher_timer.h"
#include "timing/storyboard.h"

namespace fs = std::filesystem;

namespace {

constexpr double Tolerance = 0.05;  // a frame and a fixed step

std::string TryReadingEnv(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

class CountingPlugin : public DefaultNativePlugin {
 public:
  explicit CountingPlugin(std::vector<int64_t>* vibrations)
      : DefaultNativePlugin([](const std::string&) { return true; }), _vibrations(vibrations) {}
  void Vibrate(int64_t ms) override { _vibrations->push_back(ms); }

 private:
  std::vector<int64_t>* _vibrations;
};

struct Sound {
  std::string clip;
  double time;
};

// One run of the game. Steps run in order, each on the first frame its condition holds.
class Game {
 public:
  struct Step {
    std::function<bool(Game&)> ready;
    std::function<void(Game&)> act;
  };

  engine::Scene* scene = nullptr;
  TryReadingPage* page = nullptr;
  std::vector<Sound> sounds;
  std::vector<int64_t> vibrations;
  std::map<std::string, double> marks;
  // Called once the page exists, before the first visit (to set its fields or the options).
  std::function<void(Game&)> prepare;
  std::vector<Step> steps;
  // Called every frame once the page exists.
  std::function<void(Game&)> watch;

  double Now() const { return scene->Time().time; }
  void Mark(const std::string& name) { marks[name] = Now(); }
  double MarkOf(const std::string& name) const {
    auto it = marks.find(name);
    return it == marks.end() ? -1.0 : it->second;
  }
  // When a clip was played the nth time (0 first); -1 when it was not.
  double SoundAt(const std::string& clip, int nth = 0) const {
    for (const Sound& s : sounds)
      if (s.clip == clip && nth-- == 0) return s.time;
    return -1.0;
  }
  int SoundCount(const std::string& clip) const {
    int n = 0;
    for (const Sound& s : sounds) n += s.clip == clip;
    return n;
  }

  NavigationControllerBase& Nav() const { return *EntryPointBase::NavigationController; }
  bool Settled() const {
    auto* nav = dynamic_cast<NavigationController*>(EntryPointBase::NavigationController.get());
    return nav && !nav->IsNavigationRunning();
  }
  bool OnPage() const { return Settled() && page->Owner()->ActiveInHierarchy(); }
  void Enter() {
    Nav().NavitageTo(page, PageArgs{});
    Mark("arrived");
  }
  void Leave() {
    Nav().GoBack();
    Mark("left");
  }

  UICornerAnswer* Corner(TryReadingLayout* layout, bool right) const {
    for (const auto& corner : layout->CornersManager->CornerButtons)
      if (corner->Animal && (corner->Animal->Name() == page->CurrentAnimal()->Name()) == right) return corner.Get();
    return nullptr;
  }
  bool CornersShown(TryReadingLayout* layout) const {
    return layout->Owner()->ActiveInHierarchy() && layout->CornersManager->CornerButtons[0]->Owner()->ActiveInHierarchy();
  }
  // A finger down on the object now and up two frames later.
  void Tap(engine::SceneObject* object) {
    const glm::vec3 w = object->Position();
    const glm::vec2 px = engine::Screen::WorldToScreen({w.x, w.y});
    TapPixels(px);
  }
  void TapPixels(glm::vec2 px) {
    engine::InputScript s;
    const uint64_t f = scene->Time().frameCount + 1;
    const auto at = engine::ScriptPoint::Pixels(px.x, static_cast<float>(engine::Screen::Height()) - px.y);
    s.Press(engine::ScriptTime::Frame(f), at);
    s.Release(engine::ScriptTime::Frame(f + 2));
    scene->GetSystem<engine::Input>()->PlayScript(s);
  }

  // Everything that still animates or counts under the page: storyboards, running timers, the
  // step's routine, the moving hand.
  std::vector<std::string> Leftovers() const {
    std::vector<std::string> out;
    for (Storyboard* board : page->Owner()->GetComponentsInChildren<Storyboard>(true))
      out.push_back("storyboard on " + board->Owner()->Name());
    for (DispatcherTimer* timer : page->Owner()->GetComponentsInChildren<DispatcherTimer>(true))
      if (timer->IsEnabled) out.push_back("timer on " + timer->Owner()->Name());
    if (page->SequenceRunning()) out.push_back("the step's routine");
    if (page->TapHandHint && page->TapHandHint->IsAnimating()) out.push_back("the hand");
    return out;
  }

  void Frame(engine::Scene& s) {
    if (!scene) {
      scene = &s;
      if (auto* audio = s.GetSystem<engine::AudioSystem>())
        audio->SetTraceHook([this](const std::string& clip, double time) { sounds.push_back({clip, time}); });
    }
    if (!page) {
      auto pages = s.Root()->GetComponentsInChildren<TryReadingPage>(true);
      if (pages.empty() || !Settled() || Now() < 1.0) return;
      page = pages.front();
      // A toy is being built, so that the levels count.
      RewardsDataManager::Instance().SetCurrentRewardId("6");
      if (prepare) prepare(*this);
    }
    if (watch) watch(*this);
    if (_next < steps.size() && steps[_next].ready(*this)) steps[_next++].act(*this);
  }
  size_t StepsDone() const { return _next; }

 private:
  size_t _next = 0;
};

class TryReadingGame : public ::testing::Test {
 protected:
  void SetUp() override {
    if (TryReadingEnv("GAME_RESOURCES_DIR").empty() || !fs::exists(fs::path(TryReadingEnv("GAME_RESOURCES_DIR")) / "Scenes"))
      GTEST_SKIP() << "no built content";
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    _data = fs::temp_directory_path() /
            (std::string("try_reading_game_") + info->name() + "_" + std::to_string(::getpid()));
    fs::remove_all(_data);
  }
  void TearDown() override {
    NativePluginFactory::SetNativePlugin(nullptr);
    RewardsDataManager::Bind(nullptr, [](const std::string&) { return std::nullopt; });
    std::error_code ignored;
    fs::remove_all(_data, ignored);
  }

  // Plays the game for this long; true when every step ran.
  bool Run(Game& game, double seconds) {
    fs::remove_all(_data);
    NativePluginFactory::SetNativePlugin(std::make_unique<CountingPlugin>(&game.vibrations));
    std::vector<std::string> args{"--headless", "--size", "384x216", "--seed", "1", "--seconds",
                                  std::to_string(seconds), "--data", _data.string(), "--resources",
                                  TryReadingEnv("GAME_RESOURCES_DIR")};
    std::string error;
    auto options = engine::ParseHostOptions(args, &error);
    EXPECT_TRUE(options) << error;
    if (!options) return false;
    engine::AppHost host(*options);
    host.SetAfterFrame([&](engine::Scene& scene) { game.Frame(scene); });
    EXPECT_EQ(host.Run(BuildGameScene), 0);
    EXPECT_EQ(game.StepsDone(), game.steps.size()) << "the run ended before its step " << game.StepsDone();
    return game.StepsDone() == game.steps.size();
  }

  fs::path _data;
};

using Step = Game::Step;

Step EnterPage() {
  return {[](Game& g) { return g.Settled(); }, [](Game& g) { g.Enter(); }};
}
Step ReadingAt(const std::string& mark, double after, std::function<void(Game&)> act) {
  return {[mark, after](Game& g) { return g.MarkOf(mark) >= 0 && g.Now() >= g.MarkOf(mark) + after; }, std::move(act)};
}
Step When(std::function<bool(Game&)> ready, std::function<void(Game&)> act) { return {std::move(ready), std::move(act)}; }

// ---- timelines

TEST_F(TryReadingGame, OneAnimalFromHeadsToRideOffThenTheNextOnesHeads) {
  Game g;
  int passedLevels = -1;  // read while the page lives: the scene is gone once the run ends
  g.watch = [](Game& game) {
    TryReadingPage* page = game.page;
    if (game.MarkOf("settled") < 0 && game.MarkOf("arrived") >= 0 && game.OnPage()) game.Mark("settled");
    if (game.MarkOf("rideIn") < 0 && game.SoundCount("skateboard") == 1) game.Mark("rideIn");
    if (game.MarkOf("rideAway") < 0 && game.SoundCount("skateboard") == 2) game.Mark("rideAway");
    if (game.MarkOf("helmetsShown") < 0 && game.CornersShown(page->HelmetsLayout.Get())) game.Mark("helmetsShown");
    if (page->NewStarDispatcherTimer() && game.MarkOf("star1") < 0 && game.MarkOf("rideIn") >= 0) game.Mark("star1");
    if (page->NewStarDispatcherTimer() && game.MarkOf("star2") < 0 && game.MarkOf("rideAway") >= 0) game.Mark("star2");
    if (game.MarkOf("nextHeads") < 0 && page->CurrentAnimal() && page->CurrentAnimal()->Name() == "bat")
      game.Mark("nextHeads");
  };
  g.steps = {
      EnterPage(),
      // Untouched, the hint comes; then the right head.
      ReadingAt("arrived", 11.5, [](Game& game) {
        // The name on the skateboard: one tile per letter, side by side, centred.
        std::vector<std::pair<std::string, float>> tiles;
        for (const auto& tile : game.page->HeadsLayout->Letters)
          tiles.emplace_back(tile->LetterName(), tile->Owner()->LocalPosition().x);
        EXPECT_EQ(tiles, (std::vector<std::pair<std::string, float>>{{"a", -220.0f}, {"n", 0.0f}, {"t", 220.0f}}));
        game.Tap(game.Corner(game.page->HeadsLayout.Get(), true)->Owner());
        game.Mark("rightHead");
      }),
      When([](Game& game) { return game.MarkOf("helmetsShown") >= 0 && game.Now() > game.MarkOf("helmetsShown") + 1.0; },
           [](Game& game) {
             game.Tap(game.page->HelmetsLayout->SkateTexture->Owner());
             game.Mark("animalTapped");
           }),
      ReadingAt("animalTapped", 1.0, [](Game& game) { game.Tap(game.Corner(game.page->HelmetsLayout.Get(), true)->Owner()); }),
      // The helmeted animal is silent.
      ReadingAt("rideAway", 0.3, [](Game& game) {
        game.Tap(game.page->HelmetsLayout->SkateTexture->Owner());
        game.Mark("helmetedTapped");
      }),
      When([](Game& game) { return game.MarkOf("nextHeads") >= 0; }, [](Game&) {}),
      ReadingAt("nextHeads", 16.0, [&passedLevels](Game& game) { passedLevels = game.page->PassedLevelsCount(); }),
  };
  ASSERT_TRUE(Run(g, 60));
  const double arrived = g.MarkOf("arrived");
  EXPECT_NEAR(g.SoundAt("phrase_skate_1"), g.MarkOf("settled") + 0.5, Tolerance) << "0.5 s after the slide in";
  EXPECT_NEAR(g.SoundAt("act2_hintTapLetters"), arrived + 10.0, Tolerance) << "the first hint of a visit";
  // The right head: the corners fade for 0.7 s, then the ride in.
  const double rideIn = g.MarkOf("rideIn");
  EXPECT_NEAR(rideIn - g.MarkOf("rightHead"), 0.7, 0.1);
  EXPECT_NEAR(g.SoundAt("word_head_ant"), rideIn + 0.2, Tolerance);
  EXPECT_NEAR(g.SoundAt("phrase_skate_3"), rideIn + 1.5, Tolerance);
  EXPECT_NEAR(g.MarkOf("helmetsShown"), rideIn + 1.5, Tolerance) << "the helmets after the 1.5 s ride";
  EXPECT_NEAR(g.MarkOf("star1"), rideIn + 0.5, Tolerance);
  EXPECT_EQ(g.SoundCount("word_head_ant"), 2) << "the waiting animal says its name when tapped";
  // The right helmet: its word, the ride off, 2 s more, then bat's heads.
  const double rideAway = g.MarkOf("rideAway");
  EXPECT_NEAR(g.SoundAt("word_helmet_ant"), rideAway + 0.2, Tolerance);
  EXPECT_NEAR(g.MarkOf("star2"), rideAway + 2.0, Tolerance);
  EXPECT_NEAR(g.MarkOf("nextHeads"), rideAway + 4.0, Tolerance);
  EXPECT_NEAR(g.SoundAt("act2_hintTapLetters", 1), g.MarkOf("nextHeads") + 15.0, Tolerance) << "later animals";
  EXPECT_EQ(g.SoundCount("phrase_skate_3"), 1) << "the helmets intro only on a visit's first ride";
  EXPECT_EQ(passedLevels, 2);
  EXPECT_TRUE(g.vibrations.empty());
}

TEST_F(TryReadingGame, ATouchOrAWrongHeadReArmsTheHintForTenSeconds) {
  struct Case {
    const char* what;
    bool wrongHead;  // else a touch on the sky
  };
  for (const Case& c : {Case{"a touch on the sky", false}, Case{"a wrong head", true}}) {
    SCOPED_TRACE(c.what);
    Game g;
    g.steps = {EnterPage(), ReadingAt("arrived", 4.0, [c](Game& game) {
                 if (c.wrongHead)
                   game.Tap(game.Corner(game.page->HeadsLayout.Get(), false)->Owner());
                 else
                   game.TapPixels({engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.9f});
                 game.Mark("tap");
               }),
               ReadingAt("tap", 15.0, [](Game&) {})};
    ASSERT_TRUE(Run(g, 40));
    const double hint = g.SoundAt("act2_hintTapLetters");
    if (!c.wrongHead) {
      // The finger is down for two frames: the wait counts from the last of them.
      EXPECT_NEAR(hint, g.MarkOf("tap") + 2.0 / 60.0 + 10.0, 0.1) << "the wait starts again from the touch";
      continue;
    }
    // The finger goes up two frames after it went down: the click re-arms, and its own frame
    // (the finger still listed, lifting) does not stop it again.
    EXPECT_NEAR(hint, g.MarkOf("tap") + 2.0 / 60.0 + 10.0, 0.1);
    EXPECT_EQ(g.vibrations, std::vector<int64_t>{TryReadingPage::VibrateMilliseconds});
    int tryAgain = 0;
    for (const Sound& s : g.sounds) tryAgain += s.clip.rfind("try_again_", 0) == 0;
    EXPECT_EQ(tryAgain, 1);
  }
}

// A child who waits gets the hint, hand and voice, three times, each 10 s after the last one was
// heard; a touch on the sky then brings one more round.
TEST_F(TryReadingGame, AWaitingChildGetsTheHandAndTheVoiceAgainInBothSteps) {
  struct Case {
    const char* what;
    bool helmets;                // else the heads
    std::vector<std::string> line;  // the hint's voices
    double firstAfter;           // the first hint, after the step is shown
  };
  const std::vector<Case> cases{
      {"heads", false, {"act2_hintTapLetters"}, 10.0},
      {"helmets", true, {"phrase_skate_4", "word_head_ant"}, 10.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Game g;
    std::vector<bool> handAtHint;  // whether the hand moved when each hint's voice began
    double lineSeconds = 0.0;
    g.watch = [&](Game& game) {
      if (game.MarkOf("shown") < 0 && game.MarkOf("arrived") >= 0) {
        if (!c.helmets) game.Mark("shown");  // the wait starts on arrival
        if (c.helmets && game.CornersShown(game.page->HelmetsLayout.Get())) game.Mark("shown");
      }
      if (game.MarkOf("tap") >= 0 && game.Now() > game.MarkOf("tap") + 15.0) return;
      if (static_cast<int>(handAtHint.size()) < game.SoundCount(c.line.front()))
        handAtHint.push_back(game.page->TapHandHint->IsAnimating());
      if (lineSeconds == 0.0)
        for (const std::string& clip : c.line)
          lineSeconds += Application::MediaPlayer->GetSoundDuration("act2/" + clip).TotalSeconds();
    };
    g.steps = {EnterPage()};
    if (c.helmets)
      g.steps.push_back(ReadingAt("arrived", 4.0, [](Game& game) { game.Tap(game.Corner(game.page->HeadsLayout.Get(), true)->Owner()); }));
    g.steps.push_back(ReadingAt("arrived", 110.0, [](Game& game) {
      game.TapPixels({engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.9f});
      game.Mark("tap");
    }));
    g.steps.push_back(ReadingAt("tap", 15.0, [](Game&) {}));
    ASSERT_TRUE(Run(g, 140));
    const std::string& voice = c.line.front();
    // The run goes on past the step after the touch: the round it started is looked at up to there.
    const double end = g.MarkOf("tap") + 15.0;
    g.sounds.erase(std::remove_if(g.sounds.begin(), g.sounds.end(), [end](const Sound& s) { return s.time > end; }),
                   g.sounds.end());
    std::string heard;
    for (const Sound& s : g.sounds) heard += s.clip + "@" + std::to_string(s.time - g.MarkOf("shown")) + " ";
    ASSERT_EQ(g.SoundCount(voice), 4) << "three hints while waiting, one after the touch; heard " << heard;
    const double first = g.SoundAt(voice);
    EXPECT_NEAR(first, g.MarkOf("shown") + c.firstAfter, 0.1);
    for (int i = 1; i < 3; ++i)
      EXPECT_NEAR(g.SoundAt(voice, i) - g.SoundAt(voice, i - 1), lineSeconds + 10.0, 0.1) << "hint " << i;
    EXPECT_NEAR(g.SoundAt(voice, 3), g.MarkOf("tap") + 2.0 / 60.0 + 10.0, 0.1);
    if (c.helmets) {
      EXPECT_EQ(g.SoundCount("word_head_ant"), 1 + 4) << "as it rides in, then after each hint";
    }
    EXPECT_EQ(handAtHint, std::vector<bool>(4, true));
  }
}

// ---- leaving in the middle of a step

TEST_F(TryReadingGame, LeavingDuringAFadeOrARideLeavesNothingRunningAndComesBackAtAHeadStep) {
  struct Case {
    const char* what;
    bool rightHelmet;    // reach the helmets and answer them before leaving
    double headAt;       // when the right head is tapped, after arrival
    double leaveAfter;   // after the last answer
    const char* animal;  // on the next visit
    int levels;          // on the next visit, and still after some seconds
  };
  const std::vector<Case> cases{
      {"a right head during the fade-in", false, 0.4, 0.2, "ant", 0},
      {"the heads fading out", false, 3.0, 0.3, "ant", 0},
      {"the ride in", false, 3.0, 1.2, "ant", 0},
      {"the helmets fading out", true, 3.0, 0.3, "ant", 0},
      {"the ride off", true, 3.0, 1.5, "bat", 2},
      {"the pause before the next animal", true, 3.0, 3.5, "bat", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Game g;
    g.steps.push_back(EnterPage());
    g.steps.push_back(ReadingAt("arrived", c.headAt, [](Game& game) {
      game.Tap(game.Corner(game.page->HeadsLayout.Get(), true)->Owner());
      game.Mark("answered");
    }));
    if (c.rightHelmet)
      g.steps.push_back(When(
          [](Game& game) {
            TryReadingLayout* helmets = game.page->HelmetsLayout.Get();
            return game.CornersShown(helmets) && helmets->CornersManager->Alpha() >= 1.0f;
          },
          [](Game& game) {
            game.Tap(game.Corner(game.page->HelmetsLayout.Get(), true)->Owner());
            game.Mark("answered");
          }));
    g.steps.push_back(ReadingAt("answered", c.leaveAfter, [](Game& game) { game.Leave(); }));
    g.steps.push_back(When([](Game& game) { return game.Settled() && !game.page->Owner()->ActiveInHierarchy(); },
                           [](Game& game) {
                             game.Mark("gone");
                             EXPECT_EQ(game.Leftovers(), std::vector<std::string>{});
                           }));
    // Long enough for anything that survived to show.
    g.steps.push_back(ReadingAt("gone", 3.0, [](Game& game) {
      EXPECT_EQ(game.Leftovers(), std::vector<std::string>{});
      game.Enter();
    }));
    g.steps.push_back(ReadingAt("arrived", 4.0, [c](Game& game) {
      TryReadingPage* page = game.page;
      EXPECT_TRUE(page->HeadsLayout->Owner()->ActiveSelf());
      EXPECT_FALSE(page->HelmetsLayout->Owner()->ActiveSelf());
      EXPECT_EQ(page->CurrentAnimal()->Name(), c.animal);
      EXPECT_EQ(page->PassedLevelsCount(), c.levels);
      EXPECT_EQ(page->HeadsLayout->CornersManager->Alpha(), 1.0f) << "the heads faded in";
    }));
    ASSERT_TRUE(Run(g, 40));
  }
}

// ---- arrival

TEST_F(TryReadingGame, TheCountOnArrivalDropsAHalfAnimalAndAFinishedCycleStartsAgain) {
  // 4 is a finished cycle (its part was given when it was counted): every activity starts it again.
  const std::vector<std::pair<int, int>> cases{{0, 0}, {1, 0}, {2, 2}, {3, 2}, {4, 0}, {5, 4}};
  for (auto [stored, kept] : cases) {
    SCOPED_TRACE(stored);
    Game g;
    g.prepare = [stored = stored](Game&) { Application::AppOptions->SetTryReading_PassedLevelsCountToReward(stored); };
    g.steps = {EnterPage(), ReadingAt("arrived", 1.0, [kept = kept](Game& game) {
                 EXPECT_EQ(game.page->PassedLevelsCount(), kept);
               })};
    ASSERT_TRUE(Run(g, 8));
  }
}

TEST_F(TryReadingGame, AHostExerciseThatCannotBePlayedIsRefused) {
  struct Case {
    std::string correct;
    bool plays;
  };
  for (const Case& c : {Case{"pig", true}, Case{"cow", false}}) {
    SCOPED_TRACE(c.correct);
    engine::LogCapture logs;
    Game g;
    g.prepare = [c](Game& game) {
      game.page->TasksManager = "OrbistoTryReadingTasksManager";
      game.page->CorrectAnswer = c.correct;
    };
    g.steps = {EnterPage(), ReadingAt("arrived", 3.0, [c](Game& game) {
                 EXPECT_EQ(game.page->Owner()->ActiveInHierarchy(), c.plays);
                 if (c.plays) {
                   EXPECT_EQ(game.page->CurrentAnimal()->Name(), "pig");
                 }
               })};
    ASSERT_TRUE(Run(g, 10));
    EXPECT_EQ(logs.Contains("TryReadingPage: the try-reading activity cannot start"), !c.plays);
  }
}

}  // namespace
