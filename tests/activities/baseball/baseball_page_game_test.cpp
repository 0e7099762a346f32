// The baseball page in the real game (the game's scene, fresh stored data, a headless run on the
// simulated clock), watched through the run's trace and frame by frame:
//  - the first arrival's timeline: the walk, the introduction, the request, the first ball;
//  - a whole round with the bat held out: scoreboard 1 to 5, the fifth hit greys home, says the
//    round is won and opens the workshop with the baseball part; the seeded script that hits only
//    the asked words does the same;
//  - leaving mid-swing and mid-request and coming back: no walk, the same word, play goes on;
//  - the pitch on every screen shape: a ball let by leaves through the out line, a ball met by the
//    bat is hit;
//  - a page that cannot play refuses the activity.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "../game_run_test.h"
#include "activities/baseball/baseball_page.h"
#include "app/application.h"
#include "app/entry_point_base.h"
#include "app/navigation_controller_base.h"
#include "engine/host/app_host.h"
#include "engine/host/host_options.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/trace.h"
#include "engine/ui/ui_sprite.h"
#include "game_root.h"
#include "media/media_player.h"
#include "rewards/common/reward_model.h"
#include "rewards/common/rewards_data_manager.h"

namespace fs = std::filesystem;

namespace {

// "[12.345] text" lines of the trace.
struct TraceLine {
  double time;
  std::string text;
};

// Keeps the lines that match the pattern as a whole and drops other output caught from stdout.
// "[12.345] ball cat hit" becomes 12.345 and "ball cat hit"; a stamp without a decimal point would
// not match.
std::vector<TraceLine> ParseTrace(const std::string& out) {
  std::vector<TraceLine> lines;
  static const std::regex line(R"(^\[(\d+\.\d+)\] (.*)$)");
  std::istringstream in(out);
  std::string s;
  std::smatch m;
  while (std::getline(in, s))
    if (std::regex_match(s, m, line)) lines.push_back({std::stod(m[1]), m[2]});
  return lines;
}

// Drives headless runs of the game. Run resets page and trace, but opened, toy and beforeOpening
// carry over, so a test that runs the game more than once must clear opened itself, or the page is
// not opened again. page points into the scene of the current run: use it inside the drive
// callback, not after Run has returned.
class BaseballPageGameTest : public activity_test::GameRunTest {
 protected:
  // Runs the game; every frame goes to `drive`. The trace is kept in `trace`.
  int Run(double seconds, const std::function<void(engine::Scene&)>& drive, const std::string& script = "",
          const std::string& size = "384x216", const char* seed = "1") {
    auto options = RunOptions(seconds, script, {"--trace"}, size, seed);
    // -1 cannot be mistaken for a good run: the tests ask for exit code 0.
    if (!options) return -1;
    page = nullptr;
    ::testing::internal::CaptureStdout();
    int exit = 0;
    {
      // The host lives in a block of its own, so that it is gone before the captured output is
      // read; lines it writes while closing are then in the trace too.
      engine::AppHost host(*options);
      host.SetAfterFrame([&](engine::Scene& scene) {
        if (!page) {
          auto pages = scene.Root()->GetComponentsInChildren<BaseballPage>(true);
          if (!pages.empty()) page = pages.front();
        }
        if (drive) drive(scene);
      });
      exit = host.Run(BuildGameScene);
    }
    trace = ParseTrace(::testing::internal::GetCapturedStdout());
    return exit;
  }

  // From the game menu once a toy is being built (so that the hits count), as the menu's button
  // would open it.
  void OpenWhenReady(engine::Scene& scene) {
    // Called every frame, but it does its work once: at the first frame from 4.5 s on at which
    // there is a toy to choose and the page has been found. Until then it returns and tries again
    // in the next frame.
    if (opened || scene.Time().unscaledTime < 4.5) return;
    RewardsDataManager& rewards = RewardsDataManager::Instance();
    if (rewards.RewardsToSelect().empty() || !page) return;
    toy = rewards.RewardsToSelect().front()->Id();
    // The toy has to be current before the page opens, as hits count only while one is being
    // built; its id is kept to look for the part on it later.
    rewards.SetCurrentRewardId(toy);
    if (beforeOpening) beforeOpening();
    EntryPointBase::NavigationController->NavitageTo(page, PageArgs{});
    opened = true;
  }
  bool OnPage() const { return page && page->Owner()->ActiveInHierarchy(); }
  // Holds the bat out whenever he is at bat.
  void HoldBat() {
    // page must be set: it is read ahead of the OnPage check. The press is given only while no
    // touch is held, so calling this each frame does not press again as long as the touch lasts.
    BaseballGusto* gusto = page->Gusto.Get();
    if (OnPage() && gusto->TouchesEnabled() && !gusto->IsTouchOnGusto() && !page->PlayNewRoundOnEnter())
      gusto->OnPress(true);
  }
  // Plain substring search. A leading space, as in " hit" and " out", keeps the match to the start
  // of a word, but the tests' own trace lines are searched too: "test first hit" also contains "
  // hit".
  std::vector<TraceLine> Lines(const std::string& fragment) const {
    std::vector<TraceLine> out;
    for (const auto& l : trace)
      if (l.text.find(fragment) != std::string::npos) out.push_back(l);
    return out;
  }
  // -1 when there is no such line. Parsed times have no minus sign, so a check against 0 tells
  // whether the line came at all.
  double First(const std::string& fragment) const {
    auto l = Lines(fragment);
    return l.empty() ? -1.0 : l.front().time;
  }

  BaseballPage* page = nullptr;
  bool opened = false;
  std::string toy;
  std::function<void()> beforeOpening;
  std::vector<TraceLine> trace;
};

TEST_F(BaseballPageGameTest, TheFirstArrivalWalksInSaysTheIntroductionThenTheRequestThenPitches) {
  double walkEnded = -1.0, arrived = -1.0;
  bool walking = false;
  std::map<std::string, double> length;
  ASSERT_EQ(Run(16.0,
                [&](engine::Scene& scene) {
                  OpenWhenReady(scene);
                  if (!OnPage()) return;
                  const double t = scene.Time().unscaledTime;
                  BaseballGusto* gusto = page->Gusto.Get();
                  if (arrived < 0 && gusto->IsWalking()) arrived = t;
                  // The frame in which walking turns off; walking holds the state of the frame
                  // before, so it has to be updated after this check.
                  if (walking && !gusto->IsWalking()) walkEnded = t;
                  walking = gusto->IsWalking();
                  MediaPlayer* media = Application::MediaPlayer.get();
                  if (!media) return;
                  // The longest length seen is kept, so a frame that reports 0 does not wipe out a
                  // good reading.
                  for (const char* v : {"act4/act4_intro1", "act4/act4_intro2"})
                    length[v] = std::max(length[v], media->GetSoundDuration(v).TotalSeconds());
                  if (page->BallsPushed() == 0)
                    length["word"] = media->GetSoundDuration(page->TasksManager->TargetSound()).TotalSeconds();
                }),
            0);
  const double completed = First("page Baseball Page OnNavigatedToCompleted");
  ASSERT_GT(completed, 0.0);
  // Times are taken by frames: 0.05 s is three of them at 60 a second.
  EXPECT_NEAR(walkEnded - completed, BaseballPage::WalkSeconds, 0.05) << "the walk takes 2.5 s";
  const double intro = First("sound act4_intro1");
  EXPECT_NEAR(intro - completed, 1.0, 0.05) << "the introduction starts 1 s after arriving";
  const double request = First("sound act4_intro2");
  ASSERT_GT(length["act4/act4_intro1"], 0.5);
  EXPECT_NEAR(request - intro, length["act4/act4_intro1"] + BaseballPage::RequestAfterIntroSeconds, 0.1)
      << "the request 0.5 s after the introduction";
  const auto words = Lines("sound word_");
  ASSERT_FALSE(words.empty());
  EXPECT_NEAR(words.front().time - request, length["act4/act4_intro2"] + 0.5, 0.1) << "then the word";
  const double pitch = First("pitched");
  ASSERT_GT(length["word"], 0.2);
  EXPECT_NEAR(pitch - words.front().time, length["word"], 0.1) << "the first ball once the word has been said";
  // Nobody swings: each ball is missed, leaves through the out line, and the next comes at once.
  const auto pitches = Lines("pitched"), outs = Lines(" out");
  ASSERT_GE(pitches.size(), 2u);
  // The first pitch follows the spoken word, so the check begins with the second. Equal times are
  // asked for because the out line and the next pitch have to be written in the same frame.
  for (size_t i = 1; i < pitches.size(); ++i)
    EXPECT_TRUE(std::any_of(outs.begin(), outs.end(), [&](const TraceLine& o) { return o.time == pitches[i].time; }))
        << "pitch " << i << " at " << pitches[i].time << " did not follow a ball going out";
  EXPECT_TRUE(Lines("gone untouched").empty()) << "every missed ball reached the out line";
}

TEST_F(BaseballPageGameTest, FiveRightHitsCountOnTheScoreboardGreyHomeAndOpenTheWorkshopWithTheBaseballPart) {
  std::vector<std::string> scores;
  std::vector<int> starsAtHits;
  std::string homeAtFifth, homeBefore;
  bool workshopShown = false, partInstalled = false;
  int lastCount = 0;
  int blockers = -1;
  ASSERT_EQ(Run(130.0,
                [&](engine::Scene& scene) {
                  OpenWhenReady(scene);
                  engine::SceneObject* workshop = scene.Find("UI Root/Application/Workshop Page");
                  if (workshop && workshop->ActiveInHierarchy() && !workshopShown) {
                    workshopShown = true;
                    // Looked at in the first frame in which the workshop is seen, so the part has
                    // to be on the toy by then, not only at some time later.
                    const auto& current = RewardsDataManager::Instance().CurrentReward();
                    partInstalled = current && current->Id() == toy && current->PartAlreadyInstalled("4");
                  }
                  if (!OnPage()) return;
                  if (blockers < 0) {
                    // Asked for by every exercise: made once however often.
                    for (int i = 0; i < 3; ++i) page->BlockToolkitTouchesOnRepeatButton();
                    blockers = 0;
                    for (size_t i = 0; i < page->Owner()->ChildCount(); ++i)
                      if (page->Owner()->Child(i)->Name() == BaseballPage::BlockerName) ++blockers;
                  }
                  HoldBat();
                  // The label and the home button are read in the very frame in which the count is
                  // seen to change, so they must be up to date as soon as the hit counts.
                  if (page->PassedLevelsCount() != lastCount) {
                    lastCount = page->PassedLevelsCount();
                    scores.push_back(page->ScoreboardLabel->Text());
                    const std::string home = page->HomeButton->Owner()->GetComponent<engine::UiSprite>()->SpriteName();
                    if (lastCount == 5) homeAtFifth = home;
                    if (lastCount == 4) homeBefore = home;
                  }
                }),
            0);
  EXPECT_EQ(blockers, 1);
  EXPECT_EQ(scores, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  EXPECT_EQ(homeBefore, "button_home");
  EXPECT_EQ(homeAtFifth, "button_home_gray") << "the fifth hit greys home";
  EXPECT_EQ(Lines("kids_cheering").size(), 5u);
  const double finish = First("sound act4_intro_finish_round");
  const double workshop = First("page Workshop Page OnNavigatedTo");
  ASSERT_GT(finish, 0.0);
  EXPECT_GT(workshop, finish) << "the round is won, then the workshop";
  EXPECT_TRUE(workshopShown);
  EXPECT_TRUE(partInstalled) << "the baseball part (\"4\") went onto " << toy;
  const auto hits = Lines(" hit");
  const auto wrong = Lines("try_again");
  // The bat is out for wrong balls as well, and each of them that is hit says try again. Five
  // right hits and seven wrong ones would make 12 hit lines and 7 try-again lines.
  EXPECT_EQ(hits.size(), 5u + wrong.size()) << "every ball was hit: the wrong ones dropped with a try-again";
  EXPECT_FALSE(wrong.empty()) << "no wrong ball came in five rounds";
}

// After the first hit the hand no longer comes with every right ball: a child who then waits
// hears the word asked again 8 s after the pitching starts, and 8 s after each reminder, three
// times, and the hand shows with the right ball; a touch anywhere brings another round.
TEST_F(BaseballPageGameTest, AWaitingChildIsAskedAgainAndShownTheHandAFewTimesAndATouchStartsAgain) {
  bool holding = true, handWas = false, tapped = false;
  std::vector<double> hands;  // trace times: the test writes a line when the hand starts
  ASSERT_EQ(Run(120.0,
                [&](engine::Scene& scene) {
                  OpenWhenReady(scene);
                  if (!OnPage()) return;
                  BaseballGusto* gusto = page->Gusto.Get();
                  if (holding && page->PassedLevelsCount() >= 1) {
                    holding = false;
                    if (gusto->IsTouchOnGusto()) gusto->OnPress(false);
                    engine::Trace::Line("test first hit");
                  }
                  if (holding) HoldBat();
                  const bool hand = page->HandHint->IsAnimating();
                  // Written into the trace so that the hand's start can be compared with the
                  // game's own lines. handWas makes it one line per start and not one per frame.
                  if (hand && !handWas && !holding) engine::Trace::Line("test hand");
                  handWas = hand;
                  // Armed but no longer running is the state after the last reminder; tapped keeps
                  // the touch to one.
                  if (!tapped && page->WaitHint() && page->WaitHint()->IsArmed() && !page->WaitHint()->IsRunning()) {
                    tapped = true;
                    engine::InputScript script;
                    // The callback comes after the frame, so the script can begin with the next
                    // one at the earliest. Press at f and release at f + 2 leave the finger down
                    // for two frames.
                    const uint64_t f = scene.Time().frameCount + 1;
                    script.Press(engine::ScriptTime::Frame(f),
                                 engine::ScriptPoint::Pixels(engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.2f));
                    script.Release(engine::ScriptTime::Frame(f + 2));
                    scene.GetSystem<engine::Input>()->PlayScript(script);
                    engine::Trace::Line("test tap");
                  }
                }),
            0);
  const double hit = First("test first hit"), tap = First("test tap");
  ASSERT_GT(hit, 0.0);
  ASSERT_GT(tap, hit) << "the reminders ran out";
  const auto asks = Lines("baseball asks for");
  // One request for the first word and one after the first hit; a third would mean that a second
  // hit had counted.
  ASSERT_EQ(asks.size(), 2u) << "no second hit";
  double pitching = -1.0;
  for (const auto& l : Lines("pitched"))
    if (pitching < 0 && l.time > asks[1].time) pitching = l.time;
  ASSERT_GT(pitching, 0.0);
  std::vector<double> reminders;
  // The run goes on after the touch: its round is looked at until its second reminder would be due.
  for (const auto& l : Lines("sound act4_intro2"))
    if (l.time > pitching && l.time < tap + 2 * BaseballPage::WaitHintSeconds) reminders.push_back(l.time);
  // The window ends two waits after the touch: the first reminder falls due after one wait, the
  // second only after two waits and the time the first one takes, so just one gets in.
  ASSERT_EQ(reminders.size(), 4u) << "three while waiting, one after the touch";
  EXPECT_NEAR(reminders[0] - pitching, BaseballPage::WaitHintSeconds, 0.1);
  // The gaps hold the wait and the reminder itself, so they are longer than the wait alone. The
  // gap to the fourth is left out, as the touch lies within it.
  for (size_t i = 1; i < 3; ++i) EXPECT_GT(reminders[i] - reminders[i - 1], BaseballPage::WaitHintSeconds) << i;
  // Two frames at 60 a second, about 0.033 s, from press to release.
  EXPECT_NEAR(reminders[3] - tap, BaseballPage::WaitHintSeconds + 2.0 / 60.0, 0.1) << "from the finger's last frame down";
  const auto handLines = Lines("test hand");
  ASSERT_FALSE(handLines.empty());
  EXPECT_GT(handLines.front().time, reminders[0] - 0.05) << "no hand with the right balls before the first wait";
  EXPECT_GE(handLines.size(), 2u);
}

TEST_F(BaseballPageGameTest, OnceTheRemindersAreOverTheMachineKeepsTheNextBallUntilATouch) {
  double waitingFrom = -1.0, tapAt = -1.0;
  int ballsWhenWaiting = -1;
  bool waitingAfterTap = true;
  ASSERT_EQ(Run(110.0,
                [&](engine::Scene& scene) {
                  OpenWhenReady(scene);
                  if (!OnPage()) return;
                  const double t = scene.Time().time;
                  if (waitingFrom < 0 && page->MachineWaiting()) {
                    waitingFrom = t;
                    ballsWhenWaiting = page->BallsPushed();
                    engine::Trace::Line("test machine waits");
                  }
                  // A sample taken one second after the touch. The window of 1.5 frames, 0.025 s,
                  // is wide enough for a frame to fall into it whatever the rounding.
                  if (tapAt > 0 && t >= tapAt + 1.0 && t < tapAt + 1.0 + 1.5 / 60.0)
                    waitingAfterTap = page->MachineWaiting();
                  // Fifteen seconds without a touch show that the machine really waits and is not
                  // only between two balls.
                  if (waitingFrom > 0 && tapAt < 0 && t >= waitingFrom + 15.0) {
                    tapAt = t;
                    EXPECT_EQ(page->BallsPushed(), ballsWhenWaiting) << "no ball while the machine waits";
                    EXPECT_EQ(page->CurrentBall(), nullptr) << "the last one has gone";
                    engine::InputScript script;
                    const uint64_t f = scene.Time().frameCount + 1;
                    script.Tap(engine::ScriptTime::Frame(f),
                               engine::ScriptPoint::Pixels(engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.2f));
                    scene.GetSystem<engine::Input>()->PlayScript(script);
                    engine::Trace::Line("test tap");
                  }
                }),
            0);
  ASSERT_GT(waitingFrom, 0.0) << "the machine never waited";
  ASSERT_GT(tapAt, 0.0);
  const auto reminders = Lines("sound act4_intro2");
  ASSERT_GE(reminders.size(), 3u);
  // reminders[2] is the third of them; the wait after it has to run out as well before the machine
  // stops.
  EXPECT_GT(waitingFrom, reminders[2].time + BaseballPage::WaitHintSeconds) << "the reminders' wait was over first";
  double next = -1.0;
  for (const auto& l : Lines("pitched"))
    if (next < 0 && l.time > waitingFrom) next = l.time;
  EXPECT_NEAR(next, tapAt, 0.1) << "the touch brings the next ball at once";
  EXPECT_FALSE(waitingAfterTap) << "balls come again while the new wait lasts";
}

TEST_F(BaseballPageGameTest, TheSeededScriptHitsOnlyTheAskedWordsAndHandsOver) {
  if (Env("GAME_SOURCE_DIR").empty()) GTEST_SKIP() << "GAME_SOURCE_DIR is not set";
  // No drive callback: Run skips the empty function, and the opening and the play are left to the
  // script. OpenWhenReady is not used, so opened stays false.
  ASSERT_EQ(Run(90.0, {}, "baseball_round.txt"), 0);
  const auto asks = Lines("baseball asks for");
  const auto hits = Lines(" hit");
  ASSERT_EQ(hits.size(), 5u);
  ASSERT_GE(asks.size(), 5u);
  // Pairs the hits with the requests in order: after "baseball asks for cat" the hit has to read
  // "ball cat hit". More requests than hits are fine, hits of other words are not.
  for (size_t i = 0; i < hits.size(); ++i)
    EXPECT_EQ(hits[i].text, "ball " + asks[i].text.substr(std::string("baseball asks for ").size()) + " hit");
  EXPECT_TRUE(Lines("try_again").empty());
  EXPECT_GT(First("page Workshop Page OnNavigatedTo"), 0.0);
}

TEST_F(BaseballPageGameTest, LeavingMidSwingOrMidRequestAndComingBackGoesOnWithTheSameWord) {
  // 0: play until a swing; 1: away; 2: back, play until a right hit; 3: wait into the request;
  // 4: away; 5: back, play until the next ball is hit.
  int step = 0;
  // Used in two ways: the time of leaving for comeBack, and in step 3 the time of the right hit,
  // with -1 for none yet.
  double at = 0.0;
  std::string wordAtLeaving[2], wordOnReturn[2];
  bool walkedOnReturn = false, touchesOnReturn[2] = {false, false}, shoulderOnReturn = false;
  int levels = 0;
  double repeatedAt = -1.0;
  std::string repeatedWord;
  ASSERT_EQ(Run(110.0,
                [&](engine::Scene& scene) {
                  OpenWhenReady(scene);
                  if (!page || !opened) return;
                  const double t = scene.Time().unscaledTime;
                  auto& nav = EntryPointBase::NavigationController;
                  BaseballGusto* gusto = page->Gusto.Get();
                  auto leave = [&](int i) {
                    wordAtLeaving[i] = page->TasksManager->GetRightWord();
                    nav->GoBack();
                    at = t;
                    ++step;
                  };
                  auto comeBack = [&] {
                    if (OnPage() || t < at + 1.5) return;
                    nav->NavitageTo(page, PageArgs{});
                    ++step;
                  };
                  // Acts once per return: the filled word marks it as done. It must run before
                  // HoldBat, which would put a touch on him and spoil what is recorded here.
                  auto arrived = [&](int i) {
                    if (!wordOnReturn[i].empty()) return;
                    wordOnReturn[i] = page->TasksManager->GetRightWord();
                    touchesOnReturn[i] = gusto->TouchesEnabled() && !gusto->IsTouchOnGusto();
                    if (i == 0) shoulderOnReturn = gusto->HandAnimator()->IsInState("Shoulder");
                  };
                  if (OnPage() && step >= 2) walkedOnReturn = walkedOnReturn || gusto->IsWalking();
                  switch (step) {
                    case 0:
                      HoldBat();
                      // Mid-swing: the touch is still on him but new touches are already off.
                      if (OnPage() && !gusto->TouchesEnabled() && gusto->IsTouchOnGusto()) leave(0);
                      break;
                    case 1:
                    case 4:
                      comeBack();
                      break;
                    case 2:
                      if (!OnPage()) break;
                      arrived(0);
                      levels = page->PassedLevelsCount();
                      HoldBat();
                      ++step;
                      break;
                    case 3:
                      HoldBat();
                      // at still holds the time of leaving at first, and the last line of this
                      // step sets it to -1 while no new hit has come. A hit at 40.0 then sets it
                      // to 40.0, and the page is left in the first frame after 46.2, which is
                      // meant to fall into the next request.
                      if (page->PassedLevelsCount() > levels && at < 0.0) at = t;
                      if (page->PassedLevelsCount() > levels && at >= 0.0 && t > at + 6.2) leave(1);
                      if (page->PassedLevelsCount() == levels) at = -1.0;
                      break;
                    case 5:
                      if (!OnPage()) break;
                      arrived(1);
                      HoldBat();
                      if (repeatedAt < 0.0 && page->RepeatButtonActive()) {
                        // The repeat button, once: its click was subscribed on each of three arrivals.
                        page->RepeatButton->Owner()->GetComponent<UIButtonSimpleBase>()->HandleUsersAction();
                        repeatedAt = t;
                        repeatedWord = page->TasksManager->GetRightWord();
                      }
                      break;
                  }
                }),
            0);
  // Step 5 comes only after both leavings; without this check the words below could be empty and
  // equal for the wrong reason.
  ASSERT_EQ(step, 5) << "the run did not get through both leavings";
  EXPECT_EQ(wordOnReturn[0], wordAtLeaving[0]) << "left mid-swing";
  EXPECT_EQ(wordOnReturn[1], wordAtLeaving[1]) << "left mid-request";
  EXPECT_FALSE(walkedOnReturn) << "no walk on coming back";
  EXPECT_TRUE(touchesOnReturn[0]) << "the swing's end was not waited for";
  EXPECT_TRUE(touchesOnReturn[1]);
  EXPECT_TRUE(shoulderOnReturn) << "the bat is back on the shoulder";
  size_t arrivals = 0;
  // Compared whole: "OnNavigatedToCompleted" begins the same way and would be counted as well by a
  // fragment search. The three are the opening and the two returns.
  for (const auto& l : trace) arrivals += l.text == "page Baseball Page OnNavigatedTo";
  EXPECT_EQ(arrivals, 3u);
  // Play went on after the second return: a ball was pitched and hit.
  const double back = Lines("page Baseball Page OnNavigatedTo").back().time;
  const auto hits = Lines(" hit");
  EXPECT_TRUE(std::any_of(hits.begin(), hits.end(), [&](const TraceLine& l) { return l.time > back; }));
  // Every arrival says the request again.
  EXPECT_GE(Lines("baseball asks for").size(), 3u);
  // The repeat button says the word once, at once.
  ASSERT_GT(repeatedAt, 0.0);
  int said = 0;
  // 0.02 s is just over one frame. A handler subscribed three times would say the word three times
  // within it.
  for (const auto& l : Lines("sound word_" + repeatedWord)) said += std::abs(l.time - repeatedAt) < 0.02;
  EXPECT_EQ(said, 1) << "the repeat button's click ran " << said << " times";
}

TEST_F(BaseballPageGameTest, APitchCrossesTheSwingAndReachesTheOutLineOnEveryScreenShape) {
  // The shapes run from 4:3 (320x240) to about 2.17:1 (468x216).
  for (const char* size : {"320x240", "384x240", "384x216", "468x216"}) {
    // Run does not reset this, and without it the page would open for the first shape only.
    opened = false;
    int ballsLetBy = 0;
    ASSERT_EQ(Run(32.0,
                  [&](engine::Scene& scene) {
                    OpenWhenReady(scene);
                    if (!OnPage()) return;
                    // The first two balls are let by; the bat is held out from the third on.
                    ballsLetBy = page->BallsPushed();
                    if (page->BallsPushed() >= 3) HoldBat();
                  },
                  "", size),
              0)
        << size;
    const auto outs = Lines(" out");
    const auto hits = Lines(" hit");
    EXPECT_GE(outs.size(), 2u) << size << ": a ball let by goes out through the out line";
    EXPECT_GE(hits.size(), 1u) << size << ": a ball meets the bat held out";
    EXPECT_TRUE(Lines("gone untouched").empty()) << size << ": no ball left the screen without the out line";
    // From the pitch to the bat takes the same time on every shape.
    const auto pitches = Lines("pitched");
    for (const auto& h : hits) {
      // Searched from the end, so it finds the latest pitch before the hit: with pitches at 20, 23
      // and 26 and a hit at 24.2 it takes 23, 1.2 s before.
      auto before = std::find_if(pitches.rbegin(), pitches.rend(), [&](const TraceLine& p) { return p.time < h.time; });
      ASSERT_NE(before, pitches.rend());
      EXPECT_NEAR(h.time - before->time, 1.17, 0.15) << size;
    }
    EXPECT_GE(ballsLetBy, 3);
  }
}

TEST_F(BaseballPageGameTest, APageThatCannotPlayRefusesTheActivityBackToTheGameMenu) {
  struct Case {
    const char* name;
    std::function<void(BaseballPage&)> spoil;
    const char* logged;
  };
  for (const Case& c : {Case{"an exercise with no answers",
                             [](BaseballPage& p) { p.TasksManagerName = OrbistoBaseballNumbersTasksManager::Name; },
                             "no numbers to find"},
                        Case{"no out line", [](BaseballPage& p) { p.BallsGenerator->OutLine.Reset(); }, "out line"},
                        Case{"no ball template", [](BaseballPage& p) { p.BallsGenerator->BallTemplate = {}; },
                             "ball template"}}) {
    opened = false;
    // page is read when the hook runs, not here: Run clears it and finds the new scene's page
    // first. The hook is set anew in each round, since it refers to that round's c.
    beforeOpening = [&] { c.spoil(*page); };
    // New for each case, so that a message from the case before cannot satisfy the checks.
    engine::LogCapture log(true);
    ASSERT_EQ(Run(9.0, [&](engine::Scene& scene) { OpenWhenReady(scene); }), 0) << c.name;
    EXPECT_TRUE(log.Contains(c.logged)) << c.name;
    EXPECT_TRUE(log.Contains("cannot start")) << c.name;
    std::vector<std::string> arrivals;
    // Takes the lines that end in "OnNavigatedTo", 13 letters, which leaves out
    // "OnNavigatedToCompleted".
    for (const auto& l : trace)
      if (l.text.size() > 13 && l.text.compare(l.text.size() - 13, 13, "OnNavigatedTo") == 0) arrivals.push_back(l.text);
    ASSERT_GE(arrivals.size(), 2u) << c.name;
    EXPECT_EQ(arrivals[arrivals.size() - 2], "page Baseball Page OnNavigatedTo") << c.name;
    EXPECT_EQ(arrivals.back(), "page Main Menu Page OnNavigatedTo") << c.name << ": back where it was opened from";
    EXPECT_TRUE(Lines("pitched").empty()) << c.name;
  }
}

}  // namespace
