// The rocket page in the game's frame (the rocket page demo scene: the game menu, whose rocket
// button opens the page), on the simulated clock of a headless run with fresh stored data:
//  - the repository's scripts of drags play a whole round (words on the parts, the countdown
//    green then orange, the rocket assembled and launched) and a timeout (the rocket crashes and
//    the same round starts again);
//  - rounds played by a driver that drops each tile on its part and puts each part in its place:
//    the level counts on the third letter, before the rocket is built, and the third round hands
//    over: in the game it opens the workshop with the rocket's part on the toy; in the demo scene,
//    which has no workshop page, it goes back to the game menu.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "../game_run_test.h"
#include "../../app/still_frames.h"
#include "activities/rocket/rocket_page.h"
#include "activities/rocket/rocket_services.h"
#include "game_root.h"
#include "app/navigation_controller_base.h"
#include "engine/audio/audio_source.h"
#include "engine/host/app_host.h"
#include "engine/host/host_options.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/render/render_system.h"
#include "engine/screen.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "media/media_player.h"
#include "media/sound_name.h"
#include "rewards/common/reward_model.h"
#include "storage/options_provider.h"
#include "rewards/common/rewards_data_manager.h"

namespace fs = std::filesystem;

namespace {

// What a run saw of the rocket page, frame by frame.
struct Seen {
  RocketPage* page = nullptr;
  std::set<TimerState> states;
  std::set<std::string> labels;
  int completeBuilt = 0, startCrumble = 0, crumbled = 0, lettersOnPlaces = 0;
  int levelsAtLettersOnPlaces = -1;
  bool launched = false;
  bool backOnMenu = false;
  float highestRocket = 0.0f;
  int restartsAfterCrash = 0;
  int unsuccessAttempts = 0;
  bool pageShown = false;

  void Watch(engine::Scene& scene) {
    if (!page) {
      auto pages = scene.Root()->GetComponentsInChildren<RocketPage>(true);
      if (pages.empty() || !pages.front()->IsReady()) return;
      page = pages.front();
      Rocket* rocket = page->Rocket.Get();
      rocket->CompleteBuiltEvent += [this] { ++completeBuilt; };
      rocket->StartCrumbleEvent += [this] { ++startCrumble; };
      rocket->RocketCrumbledEvent += [this] { ++crumbled; };
      rocket->LettersOnPlacesEvent += [this] {
        ++lettersOnPlaces;
        levelsAtLettersOnPlaces = page->PassedLevelsCount();
      };
    }
    Rocket* rocket = page->Rocket.Get();
    pageShown = page->Owner()->ActiveInHierarchy();
    unsuccessAttempts = rocket->TimeBar->UnsuccessAttempts();
    if (!pageShown) {
      if (lettersOnPlaces > 0) backOnMenu = true;
      return;
    }
    states.insert(rocket->TimeBar->State());
    for (const auto& part : rocket->Parts) labels.insert(part->WordLabel->Text());
    highestRocket = std::max(highestRocket, rocket->Owner()->LocalPosition().y);
    if (highestRocket > 100.0f) launched = true;
    if (crumbled > restartsAfterCrash && !rocket->IsCrashing() && rocket->SolvedQuestions() == 0 &&
        rocket->Base->Owner()->ActiveSelf())
      ++restartsAfterCrash;
  }
};

class RocketPageGameTest : public activity_test::GameRunTest {
 protected:
  // Runs the rocket page demo scene; every frame goes to the watcher, then to `drive`.
  int Run(double seconds, const std::string& script, const std::function<void(engine::Scene&)>& drive = {},
          const std::string& sceneName = "rocket_page_demo") {
    auto options = RunOptions(seconds, script, {"--scene", sceneName});
    if (!options) return -1;
    engine::AppHost host(*options);
    host.SetAfterFrame([&](engine::Scene& scene) {
      seen.Watch(scene);
      if (drive) drive(scene);
    });
    return host.Run(BuildGameScene);
  }

  // The page pointer in `seen` is only for the frames of a run: the scene is gone after it.
  Seen seen;
};

TEST_F(RocketPageGameTest, TheRoundScriptBuildsAndLaunchesTheRocketAgainstTheCountdown) {
  if (Env("GAME_SOURCE_DIR").empty()) GTEST_SKIP() << "GAME_SOURCE_DIR is not set";
  ASSERT_EQ(Run(42.0, "rocket_round.txt"), 0);
  ASSERT_NE(seen.page, nullptr) << "the rocket button did not open a working rocket page";
  EXPECT_TRUE(seen.labels.count("_ot") && seen.labels.count("not") && seen.labels.count("star") &&
              seen.labels.count("van"))
      << "the endings and then the whole words show on the parts";
  EXPECT_TRUE(seen.states.count(TimerState::Green));
  EXPECT_TRUE(seen.states.count(TimerState::Orange)) << "the third letter came when the bar was orange";
  EXPECT_FALSE(seen.states.count(TimerState::Red));
  EXPECT_EQ(seen.lettersOnPlaces, 1);
  EXPECT_EQ(seen.completeBuilt, 1);
  EXPECT_TRUE(seen.launched) << "highest rocket position " << seen.highestRocket;
  EXPECT_EQ(seen.startCrumble, 0);
}

TEST_F(RocketPageGameTest, TheCrashScriptLetsTheTimeRunOutAndTheRoundStartsAgain) {
  if (Env("GAME_SOURCE_DIR").empty()) GTEST_SKIP() << "GAME_SOURCE_DIR is not set";
  ASSERT_EQ(Run(50.0, "rocket_crash.txt"), 0);
  ASSERT_NE(seen.page, nullptr);
  EXPECT_TRUE(seen.states.count(TimerState::Red));
  EXPECT_EQ(seen.startCrumble, 1);
  EXPECT_EQ(seen.crumbled, 1);
  EXPECT_EQ(seen.restartsAfterCrash, 1) << "the same round is set up again after the crash";
  EXPECT_EQ(seen.lettersOnPlaces, 0);
  EXPECT_EQ(seen.completeBuilt, 0);
  // The same round: the ending the first letter completed is back on a part.
  EXPECT_TRUE(seen.labels.count("_ot"));
  EXPECT_EQ(seen.unsuccessAttempts, 1);
}

// Drops each tile on the part it completes and then puts the parts on the rocket, one step a
// frame, whenever touches are on (the introduction, a launch or a crash keep them off).
class RoundPlayer {
 public:
  explicit RoundPlayer(Seen& seen) : _seen(seen) {}
  int rounds = 0;
  std::vector<int> levelsAtThirdLetter;

  void Step(engine::Scene& scene) {
    RocketPage* page = _seen.page;
    if (!page || !page->Owner()->ActiveInHierarchy() || !DraggableLetter::EnableTouches()) return;
    if (++_frame % 6) return;
    Rocket* rocket = page->Rocket.Get();
    for (const auto& letter : page->ConstructorsPanelLetters) {
      if (!letter->Owner()->ActiveSelf() || letter->IsSlidingBack()) continue;
      for (const auto& part : rocket->Parts) {
        if (part->Status != RocketPartStatus::ReadyToAttachPrefix ||
            !page->TasksManager->MatchPrefixSuffix(letter->Text(), part->Word))
          continue;
        letter->Owner()->SetPosition(part->Owner()->Position());
        page->CheckIfLetterAttached(*letter);
        if (rocket->SolvedQuestions() == Rocket::PartsInRocketCount)
          levelsAtThirdLetter.push_back(page->PassedLevelsCount());
        return;
      }
    }
    const int stage = rocket->RocketPartWaitsBuildIndex();
    if (stage >= Rocket::PartsInRocketCount) return;
    for (const auto& part : rocket->Parts)
      if (part->SequenceId() == stage && part->Status == RocketPartStatus::ReadyToDrag) {
        part->Owner()->SetLocalPosition(rocket->PlacesParts[static_cast<size_t>(stage)]->Owner()->LocalPosition() +
                                        glm::vec3(69.0f, 0.0f, 0.0f));
        if (stage == Rocket::PartsInRocketCount - 1) ++rounds;
      }
  }

 private:
  Seen& _seen;
  int _frame = 0;
};

TEST_F(RocketPageGameTest, TheLevelCountsOnTheThirdLetterAndTheThirdRoundHandsOverBackToTheMenu) {
  RoundPlayer player(seen);
  bool opened = false, toyChosen = false;
  const int exit = Run(50.0, "", [&](engine::Scene& scene) {
    const double t = scene.Time().unscaledTime;
    RewardsDataManager& rewards = RewardsDataManager::Instance();
    if (!toyChosen && !rewards.RewardsToSelect().empty()) {
      // A toy is being built, so that the rounds count towards its rocket part.
      rewards.SetCurrentRewardId(rewards.RewardsToSelect().front()->Id());
      toyChosen = true;
    }
    if (!opened && t > 4.0) {
      // The rocket button, as a tap would press it.
      auto pages = scene.Root()->GetComponentsInChildren<RocketPage>(true);
      ASSERT_FALSE(pages.empty());
      EntryPointBase::NavigationController->NavitageTo(pages.front(), PageArgs{});
      opened = true;
    }
    player.Step(scene);
  });
  ASSERT_EQ(exit, 0);
  ASSERT_NE(seen.page, nullptr);
  EXPECT_EQ(player.levelsAtThirdLetter, (std::vector<int>{1, 2, 3})) << "one level per round, at its third letter";
  EXPECT_EQ(player.rounds, 3);
  EXPECT_EQ(seen.completeBuilt, 3);
  EXPECT_TRUE(seen.backOnMenu) << "the hand-over without a workshop page goes back to the game menu";
  EXPECT_FALSE(seen.pageShown);
  EXPECT_EQ(seen.startCrumble, 0);
}

// In the game itself the hand-over opens the workshop with the rocket's part of the toy.
TEST_F(RocketPageGameTest, InTheGameTheThirdRoundOpensTheWorkshopWithTheRocketsPart) {
  RoundPlayer player(seen);
  bool opened = false, workshopShown = false, partInstalled = false;
  std::string toy;
  ASSERT_EQ(Run(
                60.0, "",
                [&](engine::Scene& scene) {
                  RewardsDataManager& rewards = RewardsDataManager::Instance();
                  if (!opened && scene.Time().unscaledTime > 4.5 && !rewards.RewardsToSelect().empty()) {
                    toy = rewards.RewardsToSelect().front()->Id();
                    rewards.SetCurrentRewardId(toy);
                    auto pages = scene.Root()->GetComponentsInChildren<RocketPage>(true);
                    ASSERT_FALSE(pages.empty());
                    EntryPointBase::NavigationController->NavitageTo(pages.front(), PageArgs{});
                    opened = true;
                  }
                  engine::SceneObject* workshop = scene.Find("UI Root/Application/Workshop Page");
                  if (workshop && workshop->ActiveInHierarchy() && !workshopShown) {
                    workshopShown = true;
                    const auto& current = rewards.CurrentReward();
                    partInstalled = current && current->Id() == toy && current->PartAlreadyInstalled("6");
                  }
                  player.Step(scene);
                },
                "game"),
            0);
  EXPECT_EQ(player.levelsAtThirdLetter, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(workshopShown);
  EXPECT_TRUE(partInstalled) << "the rocket's part (\"6\") went onto " << toy;
  EXPECT_TRUE(seen.backOnMenu) << "the rocket page was left for the workshop";
}

}  // namespace

namespace {

// Counts what the page asks of its manager.
class CountingRocketManager : public RocketTasksManager {
 public:
  int answers = 0, questions = 0;
  std::vector<std::string> GetAnswers() override {
    ++answers;
    return RocketTasksManager::GetAnswers();
  }

 protected:
  std::vector<std::string> GetQuestions() override {
    ++questions;
    return RocketTasksManager::GetQuestions();
  }
};

TEST_F(RocketPageGameTest, ARoundAsksOnceForItsAnswersAndQuestionsAndHintsSurviveLeavingThePage) {
  auto manager = std::make_shared<CountingRocketManager>();
  int answersAtStart = -1, questionsAtStart = -1;
  bool everyTileFits = false, hintRunsAgain = false;
  int step = 0;
  ASSERT_EQ(Run(24.0, "",
                [&](engine::Scene& scene) {
                  const double t = scene.Time().unscaledTime;
                  auto pages = scene.Root()->GetComponentsInChildren<RocketPage>(true);
                  if (pages.empty()) return;
                  RocketPage* page = pages.front();
                  auto& nav = EntryPointBase::NavigationController;
                  if (step == 0 && t > 4.0) {
                    page->SetTasksManager(manager);
                    nav->NavitageTo(page, PageArgs{});
                    step = 1;
                  } else if (step == 1 && page->IsReady() && page->Owner()->ActiveInHierarchy()) {
                    answersAtStart = manager->answers;
                    questionsAtStart = manager->questions;
                    everyTileFits = true;
                    for (const auto& letter : page->ConstructorsPanelLetters) {
                      bool fits = false;
                      for (const auto& part : page->Rocket->Parts)
                        fits = fits || manager->MatchPrefixSuffix(letter->Text(), part->Word);
                      everyTileFits = everyTileFits && fits;
                    }
                    step = 2;
                  } else if (step == 2 && t > 9.0 && page->LettersHint() && page->LettersHint()->IsRunning()) {
                    // Leaving destroys the page's timers, the hint's among them.
                    nav->GoBack();
                    step = 3;
                  } else if (step == 3 && t > 12.0 && !page->Owner()->ActiveInHierarchy()) {
                    nav->NavitageTo(page, PageArgs{});
                    step = 4;
                  } else if (step == 4 && page->Owner()->ActiveInHierarchy()) {
                    // A part pressed before its letters shows the letter hand at once.
                    page->InitAndStartRepeatLettersHint(TimeSpan::Zero(), nullptr);
                    step = 5;
                  } else if (step == 5 && page->LettersHint()->CurrentRepeatCount() >= 1) {
                    hintRunsAgain = true;
                    step = 6;
                  }
                }),
            0);
  EXPECT_EQ(answersAtStart, 1);
  EXPECT_EQ(questionsAtStart, 1);
  EXPECT_TRUE(everyTileFits) << "each tile's beginning completes one of the parts";
  EXPECT_GE(step, 3) << "the letter hint was running when the page was left";
  EXPECT_TRUE(hintRunsAgain);
}

TEST_F(RocketPageGameTest, UnusableRocketDataRefusesTheActivityBackToTheMenu) {
  const fs::path broken = _data / "broken";
  fs::create_directories(broken);
  std::ofstream(broken / "Rockets.json") << R"([{"id": "1", "ignitionRelativePositionYInBase": 0.1, "pieces": [)"
                                         << R"({"image": "stage1", "size": [10, 10]}]}])";
  bool opened = false, cameBack = false, wasShown = false;
  ASSERT_EQ(Run(10.0, "",
                [&](engine::Scene& scene) {
                  auto pages = scene.Root()->GetComponentsInChildren<RocketPage>(true);
                  if (pages.empty()) return;
                  RocketPage* page = pages.front();
                  if (!opened && scene.Time().unscaledTime > 4.0) {
                    RocketServices::ResourcesFolder = broken.string();
                    EntryPointBase::NavigationController->NavitageTo(page, PageArgs{});
                    opened = true;
                  }
                  wasShown = wasShown || page->Owner()->ActiveInHierarchy();
                  if (opened && wasShown && !page->Owner()->ActiveInHierarchy() &&
                      NavigationControllerBase::CurrentPageIndex == 0)
                    cameBack = true;
                }),
            0);
  EXPECT_TRUE(opened);
  EXPECT_TRUE(cameBack) << "the page refuses and the game menu is back";
}

}  // namespace

namespace {

// The voices heard at a frame, on game time: a voice is heard from its start until it is stopped
// or its clip's length has passed (the sound device of a test run keeps its own time).
class VoicesHeard {
 public:
  std::vector<std::string> Now(engine::Scene& scene) {
    std::vector<std::string> heard;
    MediaPlayer* media = RocketServices::Media;
    if (!media) return heard;
    const double now = scene.Time().time;
    for (const auto& [name, handle] : media->NameSoundMap) {
      engine::AudioSource* source = handle.Get();
      if (!source || !source->Clip()) continue;
      Start& start = _starts[name];
      if (source->Voice() != start.voice) start = Start{source->Voice(), now};
      if (start.voice && now - start.time < source->Clip()->Length()) heard.push_back(name);
    }
    return heard;
  }

 private:
  struct Start {
    engine::VoiceId voice = 0;
    double time = 0.0;
  };
  std::map<std::string, Start> _starts;
};

bool IsPraise(const std::string& voice) {
  return voice == SoundName::RocketIntro3 || voice == SoundName::RocketReminder2 ||
         voice == SoundName::RocketCanAssemble;
}
bool IsWord(const std::string& voice) { return voice.rfind(RocketTasksManager::WordVoicePrefix, 0) == 0; }
bool IsTileSound(const std::string& voice) { return voice.rfind(RocketTasksManager::TileVoicePrefix, 0) == 0; }

// A child who places the next tile soon after a right one: the tile's sound (when it is taken)
// and its word are heard alone, whether they come before the praise would start or while the
// praise is heard.
TEST_F(RocketPageGameTest, ANewWordIsNeverHeardUnderThePraise) {
  struct Case {
    const char* name;
    double secondAfterFirst, thirdAfterSecond;  // seconds between the drops
  };
  const Case cases[] = {
      {"quick, then while the praise is heard", 0.8, 2.4},
      {"while the praise is heard, then quick", 2.4, 0.8},
      {"both while the praise is heard", 2.2, 2.2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    seen = Seen{};
    fs::remove_all(_data);
    // With seed 1 the tiles are "n", "v", "st" and the parts "_ot", "_ar", "_an"; the first
    // visit's introduction keeps touches off until about 15 s.
    const double first = 16.0, second = first + c.secondAfterFirst, third = second + c.thirdAfterSecond;
    std::ostringstream text;
    text << "4.0 tap @Game_Menu_Page/Rockets\n+0 wait @Rocket_Page 10\n"
         << first << " drag @Rocket_Page/Letter0 @Rocket/Part0 0.3\n"
         << second << " drag @Rocket_Page/Letter2 @Rocket/Part1 0.3\n"
         << third << " drag @Rocket_Page/Letter1 @Rocket/Part2 0.3\n";
    const std::string script = WriteScript("praise.txt", text.str());
    VoicesHeard voices;
    std::set<std::string> wordsHeard, praiseHeard;
    std::string overlap;
    ASSERT_EQ(Run(third + 6.0, script,
                  [&](engine::Scene& scene) {
                    const std::vector<std::string> heard = voices.Now(scene);
                    bool childs = false, praise = false;
                    for (const std::string& v : heard) {
                      if (IsWord(v)) wordsHeard.insert(v);
                      if (IsWord(v) || IsTileSound(v)) childs = true;
                      if (IsPraise(v)) praise = true, praiseHeard.insert(v);
                    }
                    if (childs && praise && overlap.empty()) {
                      overlap = "at " + std::to_string(scene.Time().time) + " s:";
                      for (const std::string& v : heard) overlap += " " + v;
                    }
                  }),
              0);
    EXPECT_EQ(wordsHeard.size(), 3u) << "each right tile says its word";
    EXPECT_TRUE(praiseHeard.count(SoundName::RocketCanAssemble)) << "the last praise asks for the rocket";
    EXPECT_EQ(overlap, "") << "the child's sound and a praise line were heard at once";
  }
}

}  // namespace

namespace {

// The letter hand, as a child sees it: a tile away from its place on the panel that no finger
// carries and that is not sliding home. Counts each time the hand takes a tile.
class LetterHandWatch {
 public:
  std::vector<double> shows;  // game times at which the hand took a tile

  void Watch(engine::Scene& scene, RocketPage* page) {
    if (!page || !page->Owner()->ActiveInHierarchy()) return;
    if (_rest.empty())
      for (const auto& letter : page->ConstructorsPanelLetters) _rest.push_back(letter->Owner()->LocalPosition());
    bool carried = false;
    for (size_t i = 0; i < page->ConstructorsPanelLetters.size(); ++i) {
      DraggableLetter* letter = page->ConstructorsPanelLetters[i].Get();
      if (!letter->Owner()->ActiveInHierarchy() || letter->IsSlidingBack() || DraggableLetter::DraggingObject())
        continue;
      carried = carried || glm::distance(letter->Owner()->LocalPosition(), _rest[i]) > 30.0f;
    }
    if (carried && !_carried) shows.push_back(scene.Time().time);
    _carried = carried;
  }
  int ShowsBetween(double from, double to) const {
    int n = 0;
    for (double t : shows) n += t >= from && t < to;
    return n;
  }

 private:
  std::vector<glm::vec3> _rest;
  bool _carried = false;
};

// A child who cannot read, on a later visit: the tiles say their letters when touched, every
// round starts with a prompt, and a waiting child gets the letter hand again a few seconds after
// the last thing heard or done, a bounded number of times.
TEST_F(RocketPageGameTest, AChildWhoCannotReadHearsTheTilesAndIsShownTheLettersWhileWaiting) {
  struct Case {
    const char* name;
    std::string script;   // after "4.0 tap @Game_Menu_Page/Rockets" (the page is there at about 4.3 s)
    bool playFirstRound;  // a driver builds and launches the first rocket as soon as touches allow
    double seconds;
    std::set<std::string> heard;
    // From this time on the hand shows at least once, and at most HintsMaxCount times.
    double waitingFrom;
  };
  const Case cases[] = {
      {"nothing touched after the line", "", false, 60.0, {SoundName::RocketIntro2}, 4.3},
      {"a tap on each tile",
       "6.0 tap @Rocket_Page/Letter0\n7.5 tap @Rocket_Page/Letter1\n9.0 tap @Rocket_Page/Letter2\n",
       false,
       40.0,
       {"shared/sounds/sound_n", "shared/sounds/sound_v", "shared/sounds/sound_st"},
       9.0},
      {"a right tile, then waiting", "6.0 drag @Rocket_Page/Letter0 @Rocket/Part0 0.3\n", false, 40.0,
       {"shared/words/word_not"}, 6.3},
      {"a wrong tile, then waiting", "6.0 drag @Rocket_Page/Letter0 @Rocket/Part1 0.3\n", false, 40.0, {}, 6.3},
      {"the next round", "", true, 80.0, {RocketPage::NewRocketVoice}, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    seen = Seen{};
    fs::remove_all(_data);
    const std::string script = WriteScript("waiting.txt", "4.0 tap @Game_Menu_Page/Rockets\n" + c.script);
    RoundPlayer player(seen);
    VoicesHeard voices;
    LetterHandWatch hand;
    std::set<std::string> heard;
    double secondRound = -1.0;
    ASSERT_EQ(Run(c.seconds, script,
                  [&](engine::Scene& scene) {
                    if (OptionsProvider* options = RocketServices::Options; options && scene.Time().time < 1.0) {
                      options->SetRocketIntroVoicePlayed(true);
                      options->SetRocketHandHintLetterShowedFirstTime(true);
                    }
                    for (const std::string& v : voices.Now(scene)) heard.insert(v);
                    if (c.playFirstRound && player.rounds == 0) player.Step(scene);
                    if (player.rounds > 0 && secondRound < 0.0 && seen.page && seen.page->Rocket->SolvedQuestions() == 0 &&
                        seen.page->Rocket->Base->Owner()->ActiveSelf() && DraggableLetter::EnableTouches())
                      secondRound = scene.Time().time;
                    if (!c.playFirstRound || secondRound >= 0.0) hand.Watch(scene, seen.page);
                  }),
              0);
    for (const std::string& voice : c.heard) EXPECT_TRUE(heard.count(voice)) << voice << " was not heard";
    const double from = c.playFirstRound ? secondRound : c.waitingFrom;
    if (c.playFirstRound) {
      ASSERT_GT(secondRound, 0.0) << "the second round did not start";
    }
    std::string shows;
    for (double t : hand.shows) shows += " " + std::to_string(t);
    const int waiting = hand.ShowsBetween(from, c.seconds);
    EXPECT_GE(waiting, 1) << "no hand for a waiting child; shows at" << shows;
    EXPECT_LE(waiting, RocketPage::HintsMaxCount) << "the hand repeats without end:" << shows;
    if (!hand.shows.empty() && hand.ShowsBetween(from, c.seconds) > 0) {
      double first = c.seconds;
      for (double t : hand.shows)
        if (t >= from) first = std::min(first, t);
      EXPECT_LT(first - from, 20.0) << "the hand came long after the child stopped:" << shows;
    }
  }
}

}  // namespace

namespace {

// A tap at an object's place, as a window would deliver it.
void InjectTap(engine::Scene& scene, const glm::vec3& world) {
  const glm::vec2 a = engine::Screen::WorldToScreen(glm::vec2(world));
  engine::InputScript s;
  s.Tap(engine::ScriptTime::Frame(scene.Time().frameCount + 1),
        engine::ScriptPoint::Pixels(a.x, static_cast<float>(engine::Screen::Height()) - a.y));
  scene.GetSystem<engine::Input>()->PlayScript(s);
}

// The rocket page at rest: once its voices and hints are over, a waiting page neither draws nor
// asks for frames (a window sleeps) until the child touches it; in each state a round can wait in.
TEST_F(RocketPageGameTest, ASettledRocketPagePresentsNothingUntilATouch) {
  if (Env("GAME_SOURCE_DIR").empty()) GTEST_SKIP() << "GAME_SOURCE_DIR is not set";
  struct Case {
    const char* name;
    const char* script;  // from tests/scripts, or the page opened and left alone
    double stillFrom;    // game seconds by which every hint and voice is over
  };
  const Case cases[] = {
      {"the first round, nothing touched", "", 60.0},
      {"the next round, after a launch", "rocket_round.txt", 110.0},
      {"the same round again, after a crash", "rocket_crash.txt", 110.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    seen = Seen{};
    fs::remove_all(_data);
    const std::string script = *c.script ? c.script : WriteScript("open.txt", "4.0 tap @Game_Menu_Page/Rockets\n");
    const double stillTo = c.stillFrom + 10.0, tapAt = stillTo + 0.5;
    gametest::StillFrames frames;
    bool tapped = false;
    ASSERT_EQ(Run(tapAt + 2.0, script,
                  [&](engine::Scene& scene) {
                    const double t = scene.Time().time;
                    frames.Record(scene);
                    if (!tapped && t >= tapAt && seen.page) {
                      // A touch on a tile, through the input a window delivers.
                      const glm::vec3 at = seen.page->ConstructorsPanelLetters[0]->Owner()->Position();
                      InjectTap(scene, at);
                      tapped = true;
                    }
                  }),
              0);
    ASSERT_TRUE(seen.pageShown) << "the rocket page was not on screen at the end";
    frames.ExpectStillThenDrawn(static_cast<int>(c.stillFrom), static_cast<int>(stillTo),
                                static_cast<int>(c.stillFrom) - 20, static_cast<int>(tapAt) + 2);
  }
}

}  // namespace
