// The make-words page in the game, on the simulated clock of a headless run with fresh stored
// data: a driver opens the page (a toy chosen, so that rounds count towards its part), turns the
// cubes and submits as a child would, frame by frame, while a watcher writes down what the child
// would see and hear and when: each cube's pulses, the sounds, the sheet's flips, the finales.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "activities/make_words/canvas.h"
#include "activities/make_words/cube3d.h"
#include "activities/make_words/cubes_manager.h"
#include "activities/make_words/make_words_page.h"
#include "activities/make_words/make_words_services.h"
#include "activities/common/repeat_hint.h"
#include "app/entry_point_base.h"
#include "app/navigation_controller_base.h"
#include "engine/audio/audio_system.h"
#include "engine/host/app_host.h"
#include "engine/host/host_options.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/ui/ui_event_camera.h"
#include "media/media_player.h"
#include "media/sound_name.h"
#include "game_root.h"
#include "rewards/common/rewards_data_manager.h"
#include "storage/options_provider.h"
#include "timing/dispatcher_timer.h"
#include "ui_kit/progress_bar.h"
#include "ui_kit/swipe_hand_hint.h"

namespace fs = std::filesystem;

namespace {

std::string MakeWordsEnv(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// One thing that happened, at a game time.
struct Happening {
  double t;
  std::string what;
};

// What a run saw of the page, frame by frame.
struct WordsWatch {
  MakeWordsPage* page = nullptr;
  std::vector<Happening> sounds;
  // "pulse <cube index>" and "still <cube index>" as a cube starts and stops pulsing.
  std::vector<Happening> pulses;
  std::vector<double> flips;
  std::vector<double> finales;
  std::vector<double> hints;  // a cube starts its wobble
  std::vector<double> touchesBack;
  std::vector<bool> pulsing, hinting;
  bool flipping = false, blocked = true;
  int finalesSeen = 0;

  void Frame(engine::Scene& scene) {
    const double t = scene.Time().unscaledTime;
    if (!page) {
      auto pages = scene.Root()->GetComponentsInChildren<MakeWordsPage>(true);
      if (pages.empty()) return;
      page = pages.front();
      if (auto* audio = scene.GetSystem<engine::AudioSystem>())
        audio->SetTraceHook([this](const std::string& clip, double at) { sounds.push_back({at, clip}); });
    }
    if (!page->IsReady() || !page->Owner()->ActiveInHierarchy()) return;
    CubesManager* cubes = page->Cubes();
    const auto& list = cubes->Cubes();
    if (pulsing.size() != list.size()) {
      pulsing.assign(list.size(), false);
      hinting.assign(list.size(), false);
    }
    for (size_t i = 0; i < list.size(); ++i) {
      Cube3D* cube = list[i].Get();
      const bool p = cube && cube->IsPulsing();
      if (p != pulsing[i]) pulses.push_back({t, (p ? "pulse " : "still ") + std::to_string(i)});
      pulsing[i] = p;
      const bool h = cube && cube->IsHinting();
      if (h && !hinting[i]) hints.push_back(t);
      hinting[i] = h;
    }
    const bool f = page->Canvas->IsFlipping();
    if (f && !flipping) flips.push_back(t);
    flipping = f;
    if (page->FinalesCount() != finalesSeen) {
      finalesSeen = page->FinalesCount();
      finales.push_back(t);
    }
    // Touches count as back once the introduction has been said.
    if (blocked && !page->TouchesBlocked() && !Sounds(SoundName::MakeWordsIntro).empty()) touchesBack.push_back(t);
    blocked = page->TouchesBlocked();
  }

  // The sounds played from `from` on whose clip name holds the last part of `name`.
  std::vector<Happening> Sounds(const std::string& name, double from = 0.0) const {
    const std::string part = name.substr(name.rfind('/') + 1);
    std::vector<Happening> out;
    for (const auto& s : sounds)
      if (s.t >= from && s.what.find(part) != std::string::npos) out.push_back(s);
    return out;
  }
  std::vector<Happening> Pulses(double from) const {
    std::vector<Happening> out;
    for (const auto& p : pulses)
      if (p.t >= from) out.push_back(p);
    return out;
  }
};

// Turns a hidden cube of the word to its letter, the short way.
void TurnToAnswer(MakeWordsPage& page, size_t i) {
  CubesManager* cubes = page.Cubes();
  Cube3D* cube = i < cubes->Cubes().size() ? cubes->Cubes()[i].Get() : nullptr;
  if (!cube || !cube->RotationEnabled) return;
  const MakeWordCube& c = cubes->MakeWordCubes()[i];
  cube->RotateToFace(c.Left == c.Answer ? Cube3D::LeftFace : c.Right == c.Answer ? Cube3D::RightFace : Cube3D::BackFace);
}

void TurnToAnswers(MakeWordsPage& page) {
  for (size_t i = 0; i < page.Cubes()->Cubes().size(); ++i) TurnToAnswer(page, i);
}

class MakeWordsPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (MakeWordsEnv("GAME_RESOURCES_DIR").empty() || !fs::exists(fs::path(MakeWordsEnv("GAME_RESOURCES_DIR")) / "Scenes"))
      GTEST_SKIP() << "no built content";
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->name());
    for (char& ch : name)
      if (ch == '/') ch = '_';
    _data = fs::temp_directory_path() / ("make_words_page_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(_data);
  }
  void TearDown() override {
    RewardsDataManager::Bind(nullptr, [](const std::string&) { return std::nullopt; });
    std::error_code ignored;
    fs::remove_all(_data, ignored);
  }

  // The game for `seconds`; at 4.5 s a toy is chosen, the stored round set (when given) and the
  // page opened. `drive` then gets each frame with the time since the page came alive (touches
  // back after the introduction), or a negative time before.
  int Run(double seconds, const std::function<void(engine::Scene&, MakeWordsPage&, double)>& drive,
          std::optional<int> round = std::nullopt, const std::string& size = "384x216",
          const std::string& script = "") {
    std::vector<std::string> args{"--headless", "--size",    size,          "--seed",      "1",
                                  "--seconds",  std::to_string(seconds),    "--scene",     "game",
                                  "--data",     _data.string(), "--resources", MakeWordsEnv("GAME_RESOURCES_DIR")};
    if (!script.empty()) {
      args.push_back("--script");
      args.push_back(script);
    }
    std::string error;
    auto options = engine::ParseHostOptions(args, &error);
    EXPECT_TRUE(options) << error;
    if (!options) return -1;
    engine::AppHost host(*options);
    bool opened = !script.empty();
    host.SetAfterFrame([&](engine::Scene& scene) {
      watch.Frame(scene);
      MakeWordsPage* page = watch.page;
      if (!page) return;
      const double t = scene.Time().unscaledTime;
      RewardsDataManager& rewards = RewardsDataManager::Instance();
      if (!opened && t > 4.5 && !rewards.RewardsToSelect().empty()) {
        rewards.SetCurrentRewardId(rewards.RewardsToSelect().front()->Id());
        if (round && MakeWordsServices::Options) MakeWordsServices::Options->SetMakeWords_CurrentRound(*round);
        if (beforeOpening) beforeOpening(*page);
        EntryPointBase::NavigationController->NavitageTo(page, PageArgs{});
        opened = true;
      }
      if (drive && page->IsReady()) {
        if (!alive && !watch.touchesBack.empty()) alive = watch.touchesBack.front();
        drive(scene, *page, alive ? t - *alive : -1.0);
      }
    });
    return host.Run(BuildGameScene);
  }

  WordsWatch watch;
  std::optional<double> alive;
  std::function<void(MakeWordsPage&)> beforeOpening;
  fs::path _data;
};

// Plays each word of the page as soon as touches are on: the hidden cubes to their letters, then
// submit once they stand.
struct WordPlayer {
  int submitted = 0;
  bool turned = false;
  void Step(MakeWordsPage& page) {
    CubesManager* cubes = page.Cubes();
    if (page.TouchesBlocked() || cubes->AnyCubeTurning()) return;
    if (!cubes->IsTaskSolved()) {
      TurnToAnswers(page);
      return;
    }
    page.OnTapSubmitAnswer();
    submitted += 1;
  }
};

// ---- answers

struct AnswerCase {
  const char* name;
  int round;
  int hidden;
  bool right;
};
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class MakeWordsAnswer : public MakeWordsPageTest, public ::testing::WithParamInterface<AnswerCase> {};

// Right: each cube pulses for a second after the one before and sounds its letter 0.2 s into its
// pulse; then the word, a praise, one finale and the flip. Wrong: Gusto says what he looks for and
// the letter needed; touches come back half a second in and, with two hidden letters, the wrong
// cube pulses twice (two seconds); no finale.
TEST_P(MakeWordsAnswer, Timeline) {
  const AnswerCase c = GetParam();
  std::optional<double> submit;
  std::string word, neededLetter;
  ASSERT_EQ(Run(
                20.0,
                [&](engine::Scene& scene, MakeWordsPage& page, double t) {
                  if (t < 0 || submit) return;
                  if (c.right && t > 0.3 && !page.Cubes()->AnyCubeTurning() && !page.Cubes()->IsTaskSolved())
                    TurnToAnswers(page);
                  if (t > 1.0) {
                    word = page.CurrentTask()->Word;
                    neededLetter = std::string(1, page.Cubes()->MakeWordCubes()[0].Answer);
                    EXPECT_EQ(page.TasksManager->GetUnknownLetters(), c.hidden);
                    page.OnTapSubmitAnswer();
                    submit = scene.Time().unscaledTime;
                  }
                },
                c.round),
            0);
  ASSERT_TRUE(submit);
  const double s = *submit;
  const auto pulses = watch.Pulses(s);
  if (c.right) {
    ASSERT_EQ(pulses.size(), 2 * word.size()) << "one pulse a cube";
    for (size_t i = 0; i < word.size(); ++i) {
      EXPECT_EQ(pulses[2 * i].what, "pulse " + std::to_string(i));
      EXPECT_EQ(pulses[2 * i + 1].what, "still " + std::to_string(i));
      EXPECT_NEAR(pulses[2 * i].t - pulses[0].t, static_cast<double>(i), 0.05) << "a second apart";
      EXPECT_NEAR(pulses[2 * i + 1].t - pulses[2 * i].t, 1.0, 0.05);
      const auto letter = watch.Sounds(SoundName::SharedSoundsPrefix + std::string(1, word[i]), pulses[2 * i].t);
      ASSERT_FALSE(letter.empty()) << word[i];
      EXPECT_NEAR(letter.front().t - pulses[2 * i].t, 0.2, 0.05);
    }
    EXPECT_LT(pulses[0].t - s, 0.25) << "the first cube pulses at once";
    const double lastStill = pulses.back().t;
    const auto said = watch.Sounds(SoundName::SharedWordsPrefix + word, s);
    ASSERT_FALSE(said.empty());
    EXPECT_NEAR(said.front().t, lastStill, 0.05) << "the word follows the last pulse";
    const auto praise = watch.Sounds("correct", said.front().t);
    ASSERT_EQ(praise.size(), 1u);
    ASSERT_EQ(watch.finales.size(), 1u);
    EXPECT_GT(watch.finales[0], praise[0].t) << "the finale waits for the praise";
    ASSERT_EQ(watch.flips.size(), 1u);
    EXPECT_NEAR(watch.flips[0], watch.finales[0], 0.05);
    EXPECT_TRUE(watch.Sounds(SoundName::MakeWordsLookingForLetter).empty());
  } else {
    const auto looking = watch.Sounds(SoundName::MakeWordsLookingForLetter, s);
    ASSERT_EQ(looking.size(), 1u);
    EXPECT_NEAR(looking[0].t - s, MakeWordsPage::WrongAnswerVoiceDelaySeconds, 0.05);
    const auto letter = watch.Sounds(SoundName::SharedSoundsPrefix + neededLetter, looking[0].t);
    ASSERT_EQ(letter.size(), 1u) << "the needed letter follows, once";
    ASSERT_FALSE(watch.touchesBack.empty());
    EXPECT_NEAR(watch.touchesBack.back() - s, MakeWordsPage::WrongAnswerTimerSeconds, 0.05);
    if (c.hidden > 1) {
      ASSERT_EQ(pulses.size(), 2u);
      EXPECT_EQ(pulses[0].what, "pulse 0");
      EXPECT_NEAR(pulses[0].t - s, MakeWordsPage::WrongAnswerTimerSeconds, 0.05);
      EXPECT_NEAR(pulses[1].t - pulses[0].t, 2.0, 0.05) << "two pulses of a second";
    } else {
      EXPECT_TRUE(pulses.empty());
    }
    EXPECT_TRUE(watch.finales.empty());
    EXPECT_TRUE(watch.flips.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Words, MakeWordsAnswer,
                         ::testing::Values(AnswerCase{"RightOneHidden", 0, 1, true},
                                           AnswerCase{"RightTwoHidden", 2, 2, true},
                                           AnswerCase{"WrongOneHidden", 0, 1, false},
                                           AnswerCase{"WrongTwoHidden", 2, 2, false}),
                         [](const ::testing::TestParamInfo<AnswerCase>& param) { return std::string(param.param.name); });

// A wrong answer's double pulse still runs when the word is then spelled and submitted: it stops at
// once, the cubes then pulse one at a time and sound in order, and the finale (star, flip) comes
// once. The wrong cube is the first, or the second when the first was already right.
class MakeWordsStalePulse : public MakeWordsPageTest, public ::testing::WithParamInterface<int> {};

TEST_P(MakeWordsStalePulse, CannotEndInsideTheSolvedWord) {
  const int wrongCube = GetParam();
  std::optional<double> wrongAt, rightAt;
  std::string word;
  bool pulsingAtSubmit = false, rightBefore = false;
  ASSERT_EQ(Run(
                26.0,
                [&](engine::Scene& scene, MakeWordsPage& page, double t) {
                  if (t < 0) return;
                  const double now = scene.Time().unscaledTime;
                  CubesManager* cubes = page.Cubes();
                  if (!wrongAt) {
                    if (wrongCube == 1 && !rightBefore) {
                      TurnToAnswer(page, 0);
                      rightBefore = true;
                    }
                    if (t > 0.6 && !cubes->AnyCubeTurning()) {
                      page.OnTapSubmitAnswer();
                      wrongAt = now;
                    }
                  } else if (!rightAt && now > *wrongAt + 1.0 && !page.TouchesBlocked()) {
                    if (!cubes->IsTaskSolved()) {
                      if (!cubes->AnyCubeTurning()) TurnToAnswers(page);
                    } else if (!cubes->AnyCubeTurning()) {
                      word = page.CurrentTask()->Word;
                      pulsingAtSubmit = cubes->Cubes()[static_cast<size_t>(wrongCube)]->IsPulsing();
                      page.OnTapSubmitAnswer();
                      rightAt = now;
                    }
                  }
                },
                2),
            0);
  ASSERT_TRUE(rightAt);
  ASSERT_TRUE(pulsingAtSubmit) << "the submit must come inside the double pulse";
  std::string lettersSaid;
  for (const auto& sound : watch.sounds)
    if (sound.t >= *rightAt && sound.what.rfind("sound_", 0) == 0 && sound.what.size() == 7)
      lettersSaid += sound.what.back();
  EXPECT_EQ(lettersSaid, word) << "letters in order, each once";
  const auto first = watch.Sounds(SoundName::SharedSoundsPrefix + std::string(1, word[0]), *rightAt);
  ASSERT_FALSE(first.empty());
  // From the first letter on: one cube pulsing at a time, each ending its own one-second pulse.
  // From the submit on: one cube pulsing at a time (counted frame by frame), and from the first
  // letter on each cube ending its own one-second pulse, in order.
  std::vector<int> ended;
  std::vector<bool> on(word.size(), false);
  int most = 0;
  const auto& pulses = watch.pulses;
  for (size_t k = 0; k < pulses.size(); ++k) {
    const Happening& p = pulses[k];
    const size_t i = std::stoul(p.what.substr(6));
    on[i] = p.what.rfind("pulse", 0) == 0;
    if (!on[i] && p.t > first[0].t) {
      EXPECT_NEAR(p.t - first[0].t, 0.8 + static_cast<double>(ended.size()), 0.1) << p.what;
      ended.push_back(static_cast<int>(i));
    }
    const bool frameEnds = k + 1 == pulses.size() || pulses[k + 1].t != p.t;
    if (frameEnds && p.t > *rightAt) most = std::max(most, static_cast<int>(std::count(on.begin(), on.end(), true)));
  }
  EXPECT_EQ(ended, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(most, 1) << "two cubes pulsed at once";
  EXPECT_EQ(watch.finales.size(), 1u);
  EXPECT_EQ(watch.flips.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Words, MakeWordsStalePulse, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& param) {
                           return param.param == 0 ? std::string("FirstCubeWrong") : std::string("SecondCubeWrong");
                         });

// Submitted in the frame its cube starts turning: judged once the turn has ended, on the new face.
TEST_F(MakeWordsPageTest, ASubmitWhileACubeTurnsIsJudgedOnTheFaceItReaches) {
  bool turningAtSubmit = false, submitted = false;
  ASSERT_EQ(Run(22.0,
                [&](engine::Scene&, MakeWordsPage& page, double t) {
                  if (t < 0.5 || submitted) return;
                  TurnToAnswers(page);
                  turningAtSubmit = page.Cubes()->AnyCubeTurning();
                  page.OnTapSubmitAnswer();
                  submitted = true;
                },
                0),
            0);
  EXPECT_TRUE(turningAtSubmit);
  EXPECT_TRUE(watch.Sounds(SoundName::MakeWordsLookingForLetter).empty()) << "not judged wrong";
  EXPECT_EQ(watch.finales.size(), 1u);
}

// ---- the cube hint

// A host's word with no hidden letter: nothing to turn, so neither hand nor wobble ever shows.
TEST_F(MakeWordsPageTest, TheCubeHintShowsNothingWhenNoLetterIsHidden) {
  beforeOpening = [](MakeWordsPage& page) {
    auto host = std::make_shared<OrbistoMakeWordsTasksManager>();
    host->Tasks = {{"fan", 0}};
    page.SetTasksManager(host);
  };
  bool handSeen = false;
  int frames = 0;
  engine::LogCapture log;
  ASSERT_EQ(Run(30.0,
                [&](engine::Scene&, MakeWordsPage& page, double) {
                  if (!page.Owner()->ActiveInHierarchy()) return;
                  ++frames;
                  if (page.CubeSwipeHintHand->IsAnimating()) handSeen = true;
                }),
            0);
  ASSERT_NE(watch.page, nullptr);
  ASSERT_GT(frames, 60 * 20) << "the page ran well past three hints";
  EXPECT_FALSE(handSeen);
  EXPECT_TRUE(watch.hints.empty());
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// A child who waits is never left in silence: with the word made, the hand on the button and its
// line, three times; on the next sheet (after the first word), the swipe hand and the sheet's word,
// three times, 8 s apart once each one is over.
TEST_F(MakeWordsPageTest, AWaitingChildHearsTheHintsAgainAfterTheFirstWord) {
  std::optional<double> madeAt, submittedAt;
  std::string secondWord;
  ASSERT_EQ(Run(130.0,
                [&](engine::Scene&, MakeWordsPage& page, double t) {
                  if (t < 0.0 || !page.Owner()->ActiveInHierarchy()) return;
                  const double now = *alive + t;
                  if (!madeAt && t > 1.0) {
                    TurnToAnswers(page);
                    madeAt = now;
                  }
                  if (madeAt && !submittedAt && now > *madeAt + 45.0) {
                    page.OnTapSubmitAnswer();
                    submittedAt = now;
                  }
                  if (submittedAt && secondWord.empty() && page.CurrentTask() && watch.flips.size() == 1)
                    secondWord = page.CurrentTask()->Word;
                }),
            0);
  ASSERT_TRUE(submittedAt);
  ASSERT_FALSE(secondWord.empty());
  const auto button = watch.Sounds(MakeWordsPage::PressButtonVoice);
  ASSERT_EQ(button.size(), 3u) << "the button's line with each of its hands";
  EXPECT_NEAR(button[0].t - *madeAt, MakeWordsPage::FirstOkHintSeconds, 0.6) << "once the cube has settled";
  EXPECT_LT(button.back().t, *submittedAt);

  const double flip = watch.flips.at(0);
  std::vector<double> hands;
  for (double h : watch.hints)
    if (h > flip) hands.push_back(h);
  ASSERT_EQ(hands.size(), 3u) << "a bounded number of cube hints on the second sheet";
  EXPECT_NEAR(hands[0] - flip, MakeWordsPage::CubeHintLaterSeconds, 0.1);
  const auto said = watch.Sounds(SoundName::SharedWordsPrefix + secondWord, flip);
  ASSERT_EQ(said.size(), 1u + hands.size()) << "the sheet's word when it comes, then with each hand";
  for (size_t i = 0; i < hands.size(); ++i) EXPECT_NEAR(said[i + 1].t, hands[i], 0.05) << "hint " << i;
  for (size_t i = 1; i < hands.size(); ++i)
    EXPECT_GT(hands[i] - hands[i - 1], MakeWordsPage::CubeHintRegularSeconds) << "after the word was said";
}

// ---- stars follow the rounds

// Round 7 (the eighth) has four words where round 6 has three: the stars go from three to four on
// the visit after round 6 is finished, and the cycle there takes four words.
TEST_F(MakeWordsPageTest, StarsGoFromThreeToFourBetweenRoundsSixAndSeven) {
  WordPlayer player;
  int itemsFirst = -1, itemsAfter = -1, roundAfter = -1, lengthAfter = -1;
  bool workshop = false;
  std::optional<double> workshopAt, backAt;
  ASSERT_EQ(Run(
                60.0,
                [&](engine::Scene& scene, MakeWordsPage& page, double t) {
                  if (itemsFirst < 0) itemsFirst = page.ProgressBar->ItemsCount;
                  engine::SceneObject* shop = scene.Find("UI Root/Application/Workshop Page");
                  if (!workshop && shop && shop->ActiveInHierarchy()) {
                    workshop = true;
                    workshopAt = scene.Time().unscaledTime;
                  }
                  if (workshop && !backAt && scene.Time().unscaledTime > *workshopAt + 3.0) {
                    EntryPointBase::NavigationController->NavitageTo(&page, PageArgs{});
                    backAt = scene.Time().unscaledTime;
                    return;
                  }
                  if (backAt && scene.Time().unscaledTime > *backAt + 2.0 && itemsAfter < 0) {
                    itemsAfter = page.ProgressBar->ItemsCount;
                    lengthAfter = page.GetRoundCount();
                    roundAfter = MakeWordsServices::Options->MakeWords_CurrentRound();
                  }
                  if (t >= 0 && !workshop && page.Owner()->ActiveInHierarchy()) player.Step(page);
                },
                6),
            0);
  EXPECT_EQ(itemsFirst, 3);
  EXPECT_EQ(player.submitted, 3);
  EXPECT_TRUE(workshop) << "round 6's three words give the part";
  EXPECT_EQ(roundAfter, 7);
  EXPECT_EQ(lengthAfter, 4);
  EXPECT_EQ(itemsAfter, 4);
}

// ---- leaving the page

enum class LeaveWhen { MidFlip, MidHint, WrongAnswerTimer };

struct LeaveCase {
  const char* name;
  LeaveWhen when;
};
void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class MakeWordsLeave : public MakeWordsPageTest, public ::testing::WithParamInterface<LeaveCase> {};

// Leaving settles the sheet, stops every hint and pulse, drops the wrong-answer timer and the event
// camera; nothing of it goes on while the page is away, and the next visit starts clean.
TEST_P(MakeWordsLeave, NothingSurvivesAndTheNextVisitIsClean) {
  const LeaveCase c = GetParam();
  WordPlayer player;
  std::optional<double> leftAt, cameBackAt;
  bool stateAtLeaving = false;
  bool settledAfter = true;
  std::string why;
  bool blockedOnReturn = false, flipOnReturn = true, timerOnReturn = true;
  bool cameraOnReturn = false;
  std::optional<double> firstHintOnReturn;
  ASSERT_EQ(Run(
                40.0,
                [&](engine::Scene& scene, MakeWordsPage& page, double t) {
                  const double now = scene.Time().unscaledTime;
                  auto& nav = EntryPointBase::NavigationController;
                  if (!leftAt) {
                    bool leave = false;
                    switch (c.when) {
                      case LeaveWhen::MidFlip:
                        if (t >= 0 && page.FinalesCount() == 0) player.Step(page);
                        leave = page.Canvas->IsFlipping() && page.Canvas->FlipCoefficient > 0.2f;
                        break;
                      case LeaveWhen::MidHint:
                        leave = !page.Cubes()->Cubes().empty() && page.Cubes()->Cubes()[0]->IsHinting() &&
                                page.CubeSwipeHintHand->IsAnimating();
                        break;
                      case LeaveWhen::WrongAnswerTimer:
                        if (t > 0.5 && !page.TouchesBlocked()) page.OnTapSubmitAnswer();
                        leave = page.WrongAnswerTimer() != nullptr && t > 0.7;
                        break;
                    }
                    if (leave) {
                      stateAtLeaving = true;
                      nav->GoBack();
                      leftAt = now;
                    }
                    return;
                  }
                  if (!cameBackAt) {
                    if (now < *leftAt + 0.1) return;
                    // Away: everything at rest.
                    auto fail = [&](const std::string& what) {
                      if (settledAfter) why = what;
                      settledAfter = false;
                    };
                    if (page.Canvas->IsFlipping() || page.Canvas->FlipCoefficient != 0.0f) fail("the sheet flips");
                    if (page.CubeSwipeHintHand->IsAnimating()) fail("the swipe hand moves");
                    if (page.WrongAnswerTimer()) fail("the wrong-answer timer");
                    if (page.Camera3D->Enabled()) fail("the cube camera draws");
                    if (page.Camera3D->Owner()->GetComponent<engine::UiEventCamera>()->Enabled()) fail("the event camera");
                    if (page.CubeHint()->IsRunning() || page.OkHint()->IsRunning()) fail("a hint repeats");
                    for (const auto& cube : page.Cubes()->Cubes()) {
                      if (!cube) continue;
                      if (cube->IsHinting() || cube->IsTurning() || cube->IsPulsing()) fail("a cube moves");
                      if (std::fmod(cube->AngleY(), 90.0f) != 0.0f) fail("a cube between faces");
                    }
                    if (now > *leftAt + 10.0) {
                      nav->NavitageTo(&page, PageArgs{});
                      cameBackAt = now;
                    }
                    return;
                  }
                  if (now < *cameBackAt + 2.0) return;
                  if (now < *cameBackAt + 2.1) {
                    // Still inside the introduction.
                    blockedOnReturn = page.TouchesBlocked();
                    flipOnReturn = page.Canvas->IsFlipping();
                    timerOnReturn = page.WrongAnswerTimer() != nullptr;
                    cameraOnReturn = page.Camera3D->Enabled() &&
                                     page.Camera3D->Owner()->GetComponent<engine::UiEventCamera>()->Enabled();
                  }
                  if (!firstHintOnReturn && !page.Cubes()->Cubes().empty() && page.Cubes()->Cubes()[0]->IsHinting())
                    firstHintOnReturn = now - *cameBackAt;
                }),
            0);
  ASSERT_TRUE(stateAtLeaving) << "the page never reached the state to leave in";
  ASSERT_TRUE(cameBackAt);
  EXPECT_TRUE(settledAfter) << why;
  const auto awaySounds = [&] {
    std::vector<Happening> out;
    for (const auto& sound : watch.sounds)
      if (sound.t > *leftAt + 0.1 && sound.t < *cameBackAt) out.push_back(sound);
    return out;
  }();
  EXPECT_TRUE(awaySounds.empty()) << awaySounds.front().what << " plays while the page is away";
  EXPECT_TRUE(blockedOnReturn) << "touches wait for the introduction";
  EXPECT_FALSE(flipOnReturn);
  EXPECT_FALSE(timerOnReturn);
  EXPECT_TRUE(cameraOnReturn);
  // Also after the child has turned cubes: a later visit waits for them again.
  ASSERT_TRUE(firstHintOnReturn) << "the hint starts over";
  EXPECT_GE(*firstHintOnReturn, MakeWordsPage::CubeHintLaterSeconds) << "at its later interval, not left over";
}

INSTANTIATE_TEST_SUITE_P(Words, MakeWordsLeave,
                         ::testing::Values(LeaveCase{"MidFlip", LeaveWhen::MidFlip},
                                           LeaveCase{"MidHint", LeaveWhen::MidHint},
                                           LeaveCase{"WithTheWrongAnswerTimer", LeaveWhen::WrongAnswerTimer}),
                         [](const ::testing::TestParamInfo<LeaveCase>& param) { return std::string(param.param.name); });

// ---- a drag through the cube camera

struct ShapeCase {
  const char* name;
  const char* size;
};
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name << " " << c.size; }

class MakeWordsDrag : public MakeWordsPageTest, public ::testing::WithParamInterface<ShapeCase> {};

// A script's finger (the path of real input) goes down on the hidden cube where the cube camera
// draws it and moves to the next cube: about a fifth of the screen to the right, a fifth of a
// turn, so the cube snaps to its left face. A tap on the next cube then says that cube's letter.
TEST_P(MakeWordsDrag, AScriptedDragTurnsTheHiddenCubeAtEitherShape) {
  const fs::path script = _data.parent_path() / (_data.filename().string() + ".txt");
  {
    std::ofstream out(script);
    out << "0 wait @Main_Menu_Page/Play_Button\n"
           "+4.5 tap @Main_Menu_Page/Play_Button\n"
           "+0 wait @Select_Toy_Page/Card_2 40\n"
           "+3 drag @Select_Toy_Page/Card_3 @Select_Toy_Page/Card_1 4\n"
           "+4.5 drag @Select_Toy_Page/Card_5 @Select_Toy_Page/Card_3 4\n"
           "+4.5 wait @Select_Toy_Page/Card_6\n"
           "+1 tap @Select_Toy_Page/Card_6\n"
           "+0 wait @Select_Toy_Page/Play\n"
           "+0.5 tap @Select_Toy_Page/Play\n"
           "+0 wait @Game_Menu_Page/Cubes\n"
           "+3 tap @Game_Menu_Page/Cubes\n"
           "+0 wait @Make_Words_Page/Cube0\n"
           "+6.5 drag @Make_Words_Page/Cube0 @Make_Words_Page/Cube1 0.4\n"
           "+1 tap @Make_Words_Page/Cube1\n";
  }
  std::string leftLetter, secondLetter, faceAfter;
  std::optional<double> dragged;
  float secondAngle = -1.0f;
  ASSERT_EQ(Run(
                48.0,
                [&](engine::Scene& scene, MakeWordsPage& page, double) {
                  if (!page.Owner()->ActiveInHierarchy() || page.Cubes()->Cubes().size() < 2) return;
                  Cube3D* cube = page.Cubes()->Cubes()[0].Get();
                  if (leftLetter.empty()) {
                    leftLetter = std::string(1, page.Cubes()->MakeWordCubes()[0].Left);
                    secondLetter = std::string(1, page.Cubes()->MakeWordCubes()[1].Answer);
                  }
                  if (!dragged && cube->AngleY() != 0.0f) dragged = scene.Time().unscaledTime;
                  if (dragged && !cube->IsTurning() && !cube->IsHeld() && !cube->IsHinting()) {
                    faceAfter = cube->VisibleFaceString();
                    secondAngle = page.Cubes()->Cubes()[1]->AngleY();
                  }
                },
                std::nullopt, GetParam().size, script.string()),
            0);
  std::error_code ignored;
  fs::remove(script, ignored);
  ASSERT_TRUE(dragged) << "the finger never turned the cube";
  EXPECT_EQ(faceAfter, leftLetter);
  EXPECT_EQ(secondAngle, 0.0f) << "a shown letter does not turn";
  EXPECT_FALSE(watch.Sounds(SoundName::SharedSoundsPrefix + secondLetter, *dragged + 0.5).empty())
      << "the tap on the second cube says its letter";
}

// A finger that goes straight up on the hidden cube (then straight down) tilts it without turning
// it; let go, the cube stands level on its question face again, as after any turn, and not
// leaning back with its bottom showing.
TEST_F(MakeWordsPageTest, AStraightUpOrDownDragLeavesTheCubeLevelOnItsFace) {
  const fs::path script = _data.parent_path() / (_data.filename().string() + ".txt");
  {
    std::ofstream out(script);
    out << "0 wait @Main_Menu_Page/Play_Button\n"
           "+4.5 tap @Main_Menu_Page/Play_Button\n"
           "+0 wait @Select_Toy_Page/Card_2 40\n"
           "+1 tap @Select_Toy_Page/Card_2\n"
           "+0 wait @Select_Toy_Page/Play\n"
           "+0.5 tap @Select_Toy_Page/Play\n"
           "+0 wait @Game_Menu_Page/Cubes\n"
           "+3 tap @Game_Menu_Page/Cubes\n"
           "+0 wait @Make_Words_Page/Cube0\n";
  }
  struct Seen {
    float tiltHeld = 0.0f;   // the largest tilt while the finger was on the cube
    float tiltAfter = -1.0f;
    std::string face;
  };
  std::vector<Seen> seen;
  const float directions[] = {-1.0f, 1.0f};  // up, then down (top-left pixels)
  int next = 0;
  std::optional<double> releasedAt;
  std::string questionFace;
  ASSERT_EQ(Run(
                60.0,
                [&](engine::Scene& scene, MakeWordsPage& page, double sinceAlive) {
                  if (sinceAlive < 1.0 || !page.Owner()->ActiveInHierarchy() || page.Cubes()->Cubes().empty()) return;
                  engine::Input* input = scene.GetSystem<engine::Input>();
                  Cube3D* cube = page.Cubes()->Cubes()[0].Get();
                  if (questionFace.empty()) questionFace = cube->VisibleFaceString();
                  const double now = scene.Time().unscaledTime;
                  if (!seen.empty() && input->ScriptPlaying()) {
                    const float x = cube->AngleX();
                    seen.back().tiltHeld = std::max(seen.back().tiltHeld, std::min(x, 360.0f - x));
                  }
                  if (!seen.empty() && !input->ScriptPlaying() && !releasedAt) releasedAt = now;
                  if (releasedAt && now - *releasedAt > 0.6 && seen.back().tiltAfter < 0.0f) {
                    seen.back().tiltAfter = cube->AngleX();
                    seen.back().face = cube->VisibleFaceString();
                  }
                  const bool idle = seen.empty() || seen.back().tiltAfter >= 0.0f;
                  if (!idle || next >= 2 || input->ScriptPlaying() || cube->IsTurning() || cube->IsHinting()) return;
                  const auto centre = engine::ScriptPoint::Object("Make Words Page/Cube0").ToScreen(&scene);
                  if (!centre) return;
                  const float h = static_cast<float>(engine::Screen::Height());
                  const glm::vec2 from(centre->x, h - centre->y);
                  const float reach = h * 0.2f * directions[next++];
                  engine::InputScript s;
                  const uint64_t f = scene.Time().frameCount + 1;
                  s.Press(engine::ScriptTime::Frame(f), engine::ScriptPoint::Pixels(from.x, from.y), -1);
                  for (int i = 1; i <= 12; ++i)
                    s.Move(engine::ScriptTime::Frame(f + i),
                           engine::ScriptPoint::Pixels(from.x, from.y + reach * static_cast<float>(i) / 12.0f), -1);
                  s.Release(engine::ScriptTime::Frame(f + 13), -1);
                  input->PlayScript(s);
                  seen.push_back({});
                  releasedAt.reset();
                },
                std::nullopt, "640x360", script.string()),
            0);
  std::error_code ignored;
  fs::remove(script, ignored);
  ASSERT_EQ(seen.size(), 2u) << "the drags never ran";
  for (size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(i == 0 ? "up" : "down");
    EXPECT_GT(seen[i].tiltHeld, 5.0f) << "the finger never tilted the cube";
    EXPECT_EQ(seen[i].tiltAfter, 0.0f) << "the cube was left leaning";
    EXPECT_EQ(seen[i].face, questionFace);
  }
}

// A child taps submit again and again while the solved sheet flips to the next picture: the new
// word is said in full before a tap is judged, and the taps after it only then get Gusto's "I am
// looking for" (the fresh cube still shows its question face).
TEST_F(MakeWordsPageTest, TapsOnSubmitDuringTheFlipWaitForTheNewWord) {
  WordPlayer player;
  std::string secondWord;
  std::optional<double> flipAt;
  double wordLength = 0.0;
  bool tapping = false;
  ASSERT_EQ(Run(40.0, [&](engine::Scene& scene, MakeWordsPage& page, double t) {
    if (t < 0) return;
    if (!flipAt && !watch.flips.empty()) flipAt = watch.flips.front();
    if (!flipAt) {
      player.Step(page);
      return;
    }
    if (secondWord.empty() && page.CurrentTask()) {
      secondWord = page.CurrentTask()->Word;
      if (MediaPlayer* media = MakeWordsServices::Media)
        wordLength = media->GetSoundDuration(SoundName::SharedWordsPrefix + secondWord).TotalSeconds();
    }
    if (tapping) return;
    tapping = true;
    // A tap every sixth of a second, from the first frame of the flip on, for three seconds.
    engine::InputScript s;
    const uint64_t f = scene.Time().frameCount + 1;
    for (int i = 0; i < 18; ++i) s.Tap(engine::ScriptTime::Frame(f + 10 * static_cast<uint64_t>(i)),
                                       engine::ScriptPoint::Object("Make Words Page/Submit"), -1);
    scene.GetSystem<engine::Input>()->PlayScript(s);
  }),
            0);
  ASSERT_TRUE(flipAt) << "the first word was never solved";
  ASSERT_FALSE(secondWord.empty());
  const auto said = watch.Sounds(SoundName::SharedWordsPrefix + secondWord, *flipAt);
  ASSERT_FALSE(said.empty()) << "the new word was never said";
  const auto looking = watch.Sounds(SoundName::MakeWordsLookingForLetter, *flipAt);
  ASSERT_FALSE(looking.empty()) << "no tap was judged at all";
  EXPECT_GT(wordLength, 0.3);
  EXPECT_GE(looking.front().t, said.front().t + wordLength - 0.05) << "a tap cut the new word short";
}

// Fast taps on submit with the same wrong answer: Gusto says what he looks for once, through to
// the letter, not cut off and started again at each tap; once he has finished, a tap is judged
// again.
TEST_F(MakeWordsPageTest, RepeatedTapsOnAWrongAnswerLetGustoFinish) {
  enum class Step { Wait, Burst, AfterLine, Done } step = Step::Wait;
  double burstAt = -1.0, lateTapAt = -1.0, lineSeconds = 0.0;
  ASSERT_EQ(Run(30.0, [&](engine::Scene& scene, MakeWordsPage& page, double t) {
    engine::Input* input = scene.GetSystem<engine::Input>();
    const uint64_t f = scene.Time().frameCount + 1;
    const auto submit = engine::ScriptPoint::Object("Make Words Page/Submit");
    switch (step) {
      case Step::Wait: {
        if (t < 1.0 || page.TouchesBlocked() || input->ScriptPlaying()) return;
        MediaPlayer* media = MakeWordsServices::Media;
        const std::string letter(1, page.Cubes()->MakeWordCubes()[0].Answer);
        lineSeconds = MakeWordsPage::WrongAnswerVoiceDelaySeconds +
                      media->GetSoundDuration(SoundName::MakeWordsLookingForLetter).TotalSeconds() +
                      media->GetSoundDuration(SoundName::SharedSoundsPrefix + letter).TotalSeconds();
        engine::InputScript s;
        for (int i = 0; i < 6; ++i) s.Tap(engine::ScriptTime::Frame(f + 15 * static_cast<uint64_t>(i)), submit, -1);
        input->PlayScript(s);
        burstAt = scene.Time().unscaledTime;
        step = Step::Burst;
        return;
      }
      case Step::Burst:
        if (scene.Time().unscaledTime < burstAt + lineSeconds + 0.3 || input->ScriptPlaying()) return;
        {
          engine::InputScript s;
          s.Tap(engine::ScriptTime::Frame(f), submit, -1);
          input->PlayScript(s);
        }
        lateTapAt = scene.Time().unscaledTime;
        step = Step::AfterLine;
        return;
      case Step::AfterLine:
      case Step::Done:
        return;
    }
  }),
            0);
  ASSERT_GT(burstAt, 0.0) << "touches never came back";
  ASSERT_GT(lateTapAt, 0.0);
  EXPECT_GT(lineSeconds, 1.0);
  const auto looking = watch.Sounds(SoundName::MakeWordsLookingForLetter, burstAt);
  ASSERT_FALSE(looking.empty()) << "the wrong answer was not told";
  const auto duringLine = std::count_if(looking.begin(), looking.end(), [&](const Happening& h) { return h.t < lateTapAt; });
  EXPECT_EQ(duringLine, 1) << "Gusto was cut off and started again";
  EXPECT_EQ(looking.size(), 2u) << "a tap after Gusto finished was not judged";
}

INSTANTIATE_TEST_SUITE_P(Words, MakeWordsDrag,
                         ::testing::Values(ShapeCase{"Wide", "640x360"}, ShapeCase{"Square", "640x480"}),
                         [](const ::testing::TestParamInfo<ShapeCase>& param) { return std::string(param.param.name); });

}  // namespace
