/*
 * Drives the rocket's countdown bar through simulated frames and checks its length, colours,
 * pulses, pausing and timeouts. A shared fixture builds the bar in a scene, records the time of
 * each timeout and steps the clock, so nothing waits on real time. Tests that need a certain
 * length write it to the options store before building the bar, then start the countdown and step
 * until a condition holds. The length adapts to successes and timeouts and is stored, which is
 * checked by reopening the store and reading it back.
 */
#include "activities/rocket/time_bar.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/audio/recording_backend.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "media/media_player.h"
#include "rocket_fixture.h"

namespace {

// Fixed step for each tick, so one simulated second is 50 frames and a 10 second countdown takes
// 500 frames plus its pulses.
constexpr float kFrame = 0.02f;
// A pulse has two halves, swelling and returning to normal size, and the countdown stands still
// for both.
constexpr double kPulse = 2 * TimeBar::PulseHalfSeconds;

// Where the fill bar sits relative to the TimeBar: hiding the emptied bar must not pause the
// countdown in any of them.
enum class Layout { FillOnBar, FillOnChild, BarInsideFill };

class TimeBarTest : public ::testing::Test {
 protected:
  // Builds the bar and points barObject, fill and bar at it. A second call in the same test
  // replaces those pointers but goes on adding to the same timeouts list.
  TimeBar* MakeBar(Layout layout = Layout::FillOnBar) {
    engine::SceneObject* fillObject = nullptr;
    if (layout == Layout::BarInsideFill) {
      fillObject = scene.CreateObject("Fill");
      // The bar is a child of the fill here, so deactivating the fill's object to hide it would
      // also deactivate the bar and stop its countdown.
      barObject = fillObject->CreateChild("TimeBar");
    } else {
      barObject = scene.CreateObject("TimeBar");
      fillObject = layout == Layout::FillOnBar ? barObject : barObject->CreateChild("Fill");
    }
    fill = fillObject->AddComponent<engine::UiFillBar>();
    bar = barObject->AddComponent<TimeBar>();
    bar->ProgressBar = fill;
    bar->BarSprite = fill;
    bar->TimeIsOutEvent += [this] { timeouts.push_back(Now()); };
    // Comes after the fill and sprite are assigned, because it resets them to a full, gray bar.
    bar->InitTimer();
    return bar;
  }

  double Now() const { return scene.Time().time; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Tick(kFrame);
  }
  // Steps whole frames. The half-frame margin absorbs rounding in the summed time: for 1.0 second
  // it stops after 50 ticks, even if the clock then reads slightly under 1.0.
  void RunFor(double seconds) {
    const double end = Now() + seconds;
    while (Now() + kFrame * 0.5 < end) scene.Tick(kFrame);
  }
  // Steps until done() holds, at most maxSeconds; whether it held.
  bool RunUntil(const std::function<bool()>& done, double maxSeconds) {
    const double end = Now() + maxSeconds;
    while (!done() && Now() < end) scene.Tick(kFrame);
    // Asked again after the loop, so a condition first met on the last permitted frame still
    // counts. When the loop ends because done() holds, done() therefore runs twice on the same
    // frame, which matters for callbacks that record samples.
    return done();
  }
  size_t Storyboards() const { return barObject->GetComponents<Storyboard>().size(); }
  // Checks the component and its object together, so it holds whichever of the two is switched off
  // to hide the fill.
  bool FillShown() const { return fill->IsActiveAndEnabled(); }

  // 'S': the third letter was placed in time; 'T': the countdown ran out.
  void Play(TimeBar& timeBar, const std::string& events) {
    for (char e : events) {
      // Goes through the setter one event at a time, since that is where streaks are noticed.
      // Reading the counter back each time continues from whatever value the bar left in it.
      if (e == 'S') timeBar.SetSuccessAttempts(timeBar.SuccessAttempts() + 1);
      if (e == 'T') timeBar.SetUnsuccessAttempts(timeBar.UnsuccessAttempts() + 1);
    }
  }

  // Declared before the scene and so destroyed after it, which keeps the options alive while the
  // scene and its bars are torn down.
  rocket_test::StoredOptions store;
  engine::Scene scene;
  engine::SceneObject* barObject = nullptr;
  engine::UiFillBar* fill = nullptr;
  TimeBar* bar = nullptr;
  std::vector<double> timeouts;
};

// ---- the length adapts to the child and carries over to the next launch

struct Adaptation {
  // Becomes part of the generated test name, so it must be unique in the table and free of spaces
  // and punctuation.
  const char* name;
  std::optional<int> stored;  // nothing: a fresh installation
  const char* events;
  int expected;
};

class TimeBarAdaptationTest : public TimeBarTest, public ::testing::WithParamInterface<Adaptation> {};

// Plays the events on one bar, then reopens the store and lets a second bar read the result. That
// second bar never gets InitTimer, so the stored length has to be available without it.
TEST_P(TimeBarAdaptationTest, GivesTheLengthAndStoresIt) {
  const Adaptation& c = GetParam();
  if (c.stored) store.options->SetCurrentTimeToCrumble(*c.stored);
  Play(*MakeBar(), c.events);
  EXPECT_EQ(bar->CurrentTimeBeforeCrumble(), c.expected);

  store.Reopen();
  auto* nextLaunch = scene.CreateObject("NextLaunch")->AddComponent<TimeBar>();
  EXPECT_EQ(nextLaunch->CurrentTimeBeforeCrumble(), c.expected);
}

// Three successes in a row take 5 seconds off and two timeouts in a row add 5, within 10 to 45.
// SSSTT goes 25, 20, 25. SSTSS stays at 25, because the timeout cuts the successes into two runs
// of two.
INSTANTIATE_TEST_SUITE_P(
    Lengths, TimeBarAdaptationTest,
    ::testing::Values(Adaptation{"FreshInstallation", std::nullopt, "", 25},
                      Adaptation{"ThreeSuccesses", std::nullopt, "SSS", 20},
                      Adaptation{"FiveSuccessesCountOnlyOneStreak", std::nullopt, "SSSSS", 20},
                      Adaptation{"SixSuccesses", std::nullopt, "SSSSSS", 15},
                      Adaptation{"NineSuccessesReachTheFloor", std::nullopt, "SSSSSSSSS", 10},
                      Adaptation{"NeverBelowTheFloor", std::nullopt, "SSSSSSSSSSSSSSS", 10},
                      Adaptation{"TwoTimeouts", std::nullopt, "TT", 30},
                      Adaptation{"FourTimeouts", std::nullopt, "TTTT", 35},
                      Adaptation{"ASuccessBreaksTheTimeouts", std::nullopt, "TST", 25},
                      Adaptation{"ATimeoutBreaksTheSuccesses", std::nullopt, "SSTSS", 25},
                      Adaptation{"TimeoutsAtTheCeiling", 45, "TTTT", 45},
                      Adaptation{"TimeoutsUpToTheCeiling", 40, "TTTT", 45},
                      Adaptation{"SuccessesThenTimeouts", std::nullopt, "SSSTT", 25}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Reads the store directly. A new bar clamps what it loads, so checking through one would hide a
// stored 50.
TEST_F(TimeBarTest, AtTheCeilingTheStoredValueIsTheCeiling) {
  store.options->SetCurrentTimeToCrumble(45);
  Play(*MakeBar(), "TT");
  store.Reopen();
  EXPECT_EQ(store.options->CurrentTimeToCrumble(), 45);
}

struct StoredLength {
  int stored;
  int used;
};

class TimeBarStoredLengthTest : public TimeBarTest, public ::testing::WithParamInterface<StoredLength> {};

// The message must appear exactly when the stored and used lengths differ, so a valid length must
// not log it.
TEST_P(TimeBarStoredLengthTest, IsClampedAndLoggedWhenOutOfRange) {
  store.options->SetCurrentTimeToCrumble(GetParam().stored);
  // The capture has to exist before the bar is built, because the clamping is logged during
  // MakeBar.
  engine::LogCapture log;
  MakeBar();
  EXPECT_EQ(bar->CurrentTimeBeforeCrumble(), GetParam().used);
  EXPECT_EQ(log.Contains("TimeBar: the stored countdown length"), GetParam().stored != GetParam().used);
  bar->StartTrackTime();
  // No frame has passed since the start, so the remaining time equals the full length exactly.
  EXPECT_EQ(bar->RemainTimeBeforeCrumble(), static_cast<float>(GetParam().used));
}

// Both limits are valid lengths: 10 and 45 are kept without a message, while 46 becomes 45.
INSTANTIATE_TEST_SUITE_P(Lengths, TimeBarStoredLengthTest,
                         ::testing::Values(StoredLength{3, 10}, StoredLength{0, 10}, StoredLength{-20, 10},
                                           StoredLength{10, 10}, StoredLength{45, 45}, StoredLength{46, 45},
                                           StoredLength{1000, 45}));

// The stored 90 is first cut to 45, and the streak of three then gives 40. Subtracting from the
// raw value would give 85.
TEST_F(TimeBarTest, AdaptationStartsFromTheClampedLength) {
  store.options->SetCurrentTimeToCrumble(90);
  Play(*MakeBar(), "SSS");
  EXPECT_EQ(bar->CurrentTimeBeforeCrumble(), 40);
  EXPECT_EQ(store.options->CurrentTimeToCrumble(), 40);
}

TEST_F(TimeBarTest, WithoutAnOptionsStoreTheLengthAdaptsButIsNotStored) {
  RocketServices::Options = nullptr;
  Play(*MakeBar(), "SSS");
  EXPECT_EQ(bar->CurrentTimeBeforeCrumble(), 20);
  // The store still holds the 25 of a fresh installation, although the bar itself has moved to 20.
  EXPECT_EQ(store.options->CurrentTimeToCrumble(), 25);
}

// ---- colours

struct Colour {
  float barValue;
  // Empty when the value selects no state, in which case the bar keeps the one it has.
  std::optional<TimerState> state;
};

class TimeBarColourTest : public ::testing::TestWithParam<Colour> {};

TEST_P(TimeBarColourTest, FollowsTheBarValue) {
  EXPECT_EQ(TimeBar::StateForBarValue(GetParam().barValue), GetParam().state) << GetParam().barValue;
}

// Each threshold belongs to the lower colour: exactly 0.5 is already orange and exactly 0.2 is
// already red. Zero and below select nothing, which is why a finished countdown stays red.
INSTANTIATE_TEST_SUITE_P(Boundaries, TimeBarColourTest,
                         ::testing::Values(Colour{1.0f, TimerState::Green}, Colour{0.5001f, TimerState::Green},
                                           Colour{0.5f, TimerState::Orange}, Colour{0.2001f, TimerState::Orange},
                                           Colour{0.2f, TimerState::Red}, Colour{0.0001f, TimerState::Red},
                                           Colour{0.0f, std::nullopt}, Colour{-0.01f, std::nullopt}));

TEST_F(TimeBarTest, AFullRunTurnsGreenOrangeRedAndStandsStillForEachPulse) {
  // The shortest length keeps the run brief. Orange is due with 5 seconds left and red with 2.
  store.options->SetCurrentTimeToCrumble(10);
  MakeBar();
  EXPECT_EQ(fill->SpriteName(), "timerBlockGray");
  struct Change {
    double time;
    std::string sprite;
    float fillAtChange;
  };
  std::vector<Change> changes;
  std::vector<float> remaining;
  const double start = Now();
  bar->StartTrackTime();
  std::string last = fill->SpriteName();
  ASSERT_TRUE(RunUntil(
      [&] {
        // Sampled before the first tick and after each one. The closing call of RunUntil adds the
        // final value a second time, which counts as one more still sample below.
        remaining.push_back(bar->RemainTimeBeforeCrumble());
        if (fill->SpriteName() != last) {
          last = fill->SpriteName();
          changes.push_back({Now() - start, last, fill->Fill()});
        }
        return !timeouts.empty();
      },
      30.0));

  ASSERT_EQ(changes.size(), 3u);
  EXPECT_EQ(changes[0].sprite, "timerBlockGreen");
  EXPECT_EQ(changes[1].sprite, "timerBlockOrange");
  EXPECT_EQ(changes[2].sprite, "timerBlockRed");
  // Each block shows when its pulse ends: the bar stood still at the value that changed the state.
  EXPECT_GE(changes[0].time, kPulse);
  EXPECT_LE(changes[0].time, kPulse + 5 * kFrame);
  EXPECT_GT(changes[0].fillAtChange, 0.99f);
  // One frame moves a 10 second bar by 0.002, so the first value at or under a threshold lies well
  // within 0.01 of it.
  EXPECT_LE(changes[1].fillAtChange, 0.5f);
  EXPECT_GT(changes[1].fillAtChange, 0.49f);
  EXPECT_LE(changes[2].fillAtChange, 0.2f);
  EXPECT_GT(changes[2].fillAtChange, 0.19f);

  // The length plus three pulses, give or take the frames each storyboard hands over on.
  const double run = timeouts[0] - start;
  EXPECT_GE(run, 10.0 + 3 * kPulse);
  EXPECT_LE(run, 10.0 + 3 * kPulse + 12 * kFrame);
  size_t still = 0;
  for (size_t i = 1; i < remaining.size(); ++i)
    if (remaining[i] == remaining[i - 1]) ++still;
  // A pulse lasts kPulse / kFrame frames, and each shows up as a run of equal samples. The bounds
  // allow for a few extra frames where one storyboard hands over to the next.
  EXPECT_GE(static_cast<double>(still), 3 * kPulse / kFrame - 1);
  EXPECT_LE(static_cast<double>(still), 3 * (kPulse / kFrame + 5));

  EXPECT_EQ(fill->Fill(), 0.0f);
  EXPECT_EQ(bar->RemainTimeBeforeCrumble(), 0.0f);
  EXPECT_EQ(bar->State(), TimerState::Red);
  EXPECT_FALSE(bar->IsTracking());
  // Runs on past the end to show that the timeout is raised once and not repeated.
  RunFor(5.0);
  EXPECT_EQ(timeouts.size(), 1u);
}

TEST_F(TimeBarTest, APulseSwellsTheBarAndHoldsTheCountdown) {
  MakeBar();
  bar->StartTrackTime();
  Frames(1);
  EXPECT_EQ(bar->State(), TimerState::Green);
  // Taken after the frame that began the green pulse. The same value must still be there when the
  // pulse ends, so the comparison below is exact.
  const float held = bar->RemainTimeBeforeCrumble();
  float largest = 1.0f;
  RunUntil(
      [&] {
        largest = std::max(largest, barObject->LocalScale().x);
        return fill->SpriteName() == "timerBlockGreen";
      },
      2.0);
  EXPECT_FLOAT_EQ(largest, TimeBar::PulseScale);
  EXPECT_EQ(barObject->LocalScale(), glm::vec3(1.0f));
  EXPECT_EQ(bar->RemainTimeBeforeCrumble(), held);
  Frames(2);
  EXPECT_LT(bar->RemainTimeBeforeCrumble(), held);
}

TEST_F(TimeBarTest, NormalizedTimeFallsFromOneToZero) {
  store.options->SetCurrentTimeToCrumble(10);
  MakeBar();
  std::vector<float> values;
  bar->NormalizedTimeChangedEvent += [&](float v) {
    values.push_back(v);
    // Checked inside the handler, so the bar must have updated its own value before it raises the
    // event.
    EXPECT_FLOAT_EQ(v, bar->NormalizedTimeBeforeCrumble());
  };
  bar->StartTrackTime();
  ASSERT_TRUE(RunUntil([&] { return !timeouts.empty(); }, 30.0));
  // Ten seconds at 0.02 per frame give about 500 updates, so 400 leaves room while still requiring
  // nearly one for each frame.
  ASSERT_GT(values.size(), 400u);
  EXPECT_GT(values.front(), 0.99f);
  EXPECT_LT(values.front(), 1.0f);
  EXPECT_EQ(values.back(), 0.0f);
  // Equal neighbours are accepted, so a value reported again does not fail the test; a rise does.
  for (size_t i = 1; i < values.size(); ++i) EXPECT_LE(values[i], values[i - 1]);
}

// ---- hiding the emptied bar

class TimeBarLayoutTest : public TimeBarTest, public ::testing::WithParamInterface<Layout> {};

// Runs a countdown to its end in each layout, then resets the bar and runs another. The fill must
// be hidden while the bar's own object stays active, and InitTimer must show it again, full and
// gray.
TEST_P(TimeBarLayoutTest, HidingTheEmptiedBarNeverFreezesTheCountdown) {
  store.options->SetCurrentTimeToCrumble(10);
  MakeBar(GetParam());
  bar->StartTrackTime();
  ASSERT_TRUE(RunUntil([&] { return !timeouts.empty(); }, 20.0)) << "the countdown froze";
  EXPECT_FALSE(FillShown());
  EXPECT_TRUE(barObject->ActiveInHierarchy());

  bar->InitTimer();
  EXPECT_TRUE(FillShown());
  EXPECT_EQ(fill->Fill(), 1.0f);
  EXPECT_EQ(bar->State(), TimerState::Gray);
  EXPECT_EQ(fill->SpriteName(), "timerBlockGray");

  // And the next round's countdown runs out too.
  bar->StartTrackTime();
  EXPECT_TRUE(RunUntil([&] { return timeouts.size() == 2; }, 20.0));
}

INSTANTIATE_TEST_SUITE_P(Layouts, TimeBarLayoutTest,
                         ::testing::Values(Layout::FillOnBar, Layout::FillOnChild, Layout::BarInsideFill),
                         [](const auto& param_info) {
                           switch (param_info.param) {
                             case Layout::FillOnBar: return std::string("FillOnBar");
                             case Layout::FillOnChild: return std::string("FillOnChild");
                             case Layout::BarInsideFill: return std::string("BarInsideFill");
                           }
                           return std::string();
                         });

// ---- stop, pause, restart

TEST_F(TimeBarTest, StopKeepsTheBarPulsesAndTurnsGrayWithoutATimeout) {
  MakeBar();
  bar->StartTrackTime();
  RunFor(3.0);
  bar->StopTrackTime();
  EXPECT_FALSE(bar->IsTracking());
  // The fill at the moment of stopping, which neither the closing pulse nor the later wait may
  // change.
  const float kept = fill->Fill();
  EXPECT_LT(kept, 1.0f);
  EXPECT_EQ(bar->State(), TimerState::Green);  // until the pulse ends
  ASSERT_TRUE(RunUntil([&] { return bar->State() == TimerState::Gray; }, kPulse + 4 * kFrame));
  EXPECT_EQ(fill->SpriteName(), "timerBlockGray");
  // Longer than the default 25 seconds, so a countdown that was still running would have time to
  // raise its timeout.
  RunFor(40.0);
  EXPECT_TRUE(timeouts.empty());
  EXPECT_EQ(fill->Fill(), kept);
  EXPECT_EQ(Storyboards(), 0u);
}

TEST_F(TimeBarTest, StopAndPauseWithoutACountdownDoNothing) {
  MakeBar();
  bar->StopTrackTime();
  bar->PauseTrackTime(true);
  bar->PauseTrackTime(false);
  EXPECT_EQ(Storyboards(), 0u);
  Frames(5);
  EXPECT_EQ(barObject->LocalScale(), glm::vec3(1.0f));

  // Nor after the countdown ended.
  bar->StartTrackTime();
  bar->StopTrackTime();
  // Gives the pulse of the first stop time to finish, so a storyboard found afterwards could only
  // come from the second stop or the resume.
  RunFor(1.0);
  bar->StopTrackTime();
  bar->PauseTrackTime(false);
  EXPECT_EQ(Storyboards(), 0u);
}

TEST_F(TimeBarTest, PauseHoldsTheCountdownUntilResumed) {
  store.options->SetCurrentTimeToCrumble(10);
  MakeBar();
  bar->StartTrackTime();
  RunFor(2.0);
  bar->PauseTrackTime(true);
  const float held = bar->RemainTimeBeforeCrumble();
  // Three times the whole length, so a countdown that ignored the pause would have run out.
  RunFor(30.0);
  EXPECT_EQ(bar->RemainTimeBeforeCrumble(), held);
  EXPECT_TRUE(timeouts.empty());
  bar->PauseTrackTime(false);
  EXPECT_TRUE(RunUntil([&] { return !timeouts.empty(); }, 20.0));
}

TEST_F(TimeBarTest, TheCurrentStateAgainPlaysNoPulseAndKeepsCounting) {
  MakeBar();
  bar->StartTrackTime();
  // Waits for the green pulse to end, because the countdown stands still until then and the later
  // check needs it moving.
  ASSERT_TRUE(RunUntil([&] { return fill->SpriteName() == "timerBlockGreen"; }, 2.0));
  Frames(1);
  const size_t before = Storyboards();
  const float remain = bar->RemainTimeBeforeCrumble();
  bar->SetState(TimerState::Green);
  // Compared with the earlier count rather than zero, since a countdown is running at this point.
  EXPECT_EQ(Storyboards(), before);
  Frames(1);
  EXPECT_LT(bar->RemainTimeBeforeCrumble(), remain);
  EXPECT_EQ(barObject->LocalScale(), glm::vec3(1.0f));
}

TEST_F(TimeBarTest, AStateOutsideTheEnumerationIsLoggedAndIgnored) {
  MakeBar();
  engine::LogCapture log;
  bar->SetState(static_cast<TimerState>(7));
  EXPECT_TRUE(log.Contains("TimeBar::SetState: 7 is not a timer state"));
  EXPECT_EQ(bar->State(), TimerState::Gray);
  EXPECT_EQ(Storyboards(), 0u);
}

TEST_F(TimeBarTest, RestartingOrReinitialisingDropsTheRunningCountdown) {
  store.options->SetCurrentTimeToCrumble(10);
  MakeBar();
  bar->StartTrackTime();
  RunFor(4.0);
  bar->StartTrackTime();
  EXPECT_EQ(bar->RemainTimeBeforeCrumble(), 10.0f);
  // The dropped countdown had about 6 seconds left, so if it were still alive this wait would
  // bring a second timeout.
  RunFor(30.0);
  EXPECT_EQ(timeouts.size(), 1u);

  bar->StartTrackTime();
  RunFor(4.0);
  bar->InitTimer();
  EXPECT_EQ(fill->Fill(), 1.0f);
  RunFor(30.0);
  // Still the single timeout from before: InitTimer cancels the running countdown without
  // reporting it as run out.
  EXPECT_EQ(timeouts.size(), 1u);
  EXPECT_EQ(bar->State(), TimerState::Gray);
  EXPECT_EQ(fill->Fill(), 1.0f);
}

// Destroys only the component during the first pulse, leaving its object in the scene, then
// destroys a second bar's whole object. In both cases the scene keeps ticking past the full length
// and no timeout may arrive.
TEST_F(TimeBarTest, DestroyingTheBarMidCountdownOrMidPulseIsSafe) {
  MakeBar();
  bar->StartTrackTime();
  Frames(3);  // inside the first pulse
  scene.Destroy(bar);
  RunFor(40.0);
  EXPECT_TRUE(timeouts.empty());

  MakeBar();
  bar->StartTrackTime();
  RunFor(2.0);
  scene.Destroy(barObject);
  RunFor(40.0);
  EXPECT_TRUE(timeouts.empty());
}

// ---- the stop sound

TEST(TimeBarSoundTest, StopPlaysTheStopSoundWithoutStoppingTheVoices) {
  rocket_test::StoredOptions store;
  engine::Scene scene;
  auto rec = std::make_shared<engine::RecordingBackend>();
  rec->AddClip("Sounds/SoundEffects/timer_stop", 0.4);
  rec->AddClip("Sounds/act6/act6_intro4", 3.0);
  scene.AddSystem<engine::AudioSystem>(scene, rec);
  MediaPlayer media(scene.CreateObject("EntryPoint"), store.options.get());
  // A process-wide pointer to a local object, so it has to be reset before media goes out of
  // scope.
  RocketServices::Media = &media;

  auto* bar = scene.CreateObject("TimeBar")->AddComponent<TimeBar>();
  bar->TimerStopSound = "timer_stop";
  bar->StopTrackTime();  // nothing runs: silent
  scene.Tick(kFrame);
  EXPECT_EQ(rec->Count(engine::AudioRecord::Kind::Play, "timer_stop"), 0u);

  bar->StartTrackTime();
  scene.Tick(kFrame);
  // This clip lasts 3 seconds and is checked a few frames later, so it can be missing from the
  // playing clips only if something stopped it.
  media.PlaySound("act6/act6_intro4");
  scene.Tick(kFrame);
  bar->StopTrackTime();
  scene.Tick(kFrame);
  // Reset ahead of the checks, once the last tick has let the stop sound play.
  RocketServices::Media = nullptr;
  EXPECT_EQ(rec->Count(engine::AudioRecord::Kind::Play, "timer_stop"), 1u);
  const auto playing = rec->PlayingClips();
  EXPECT_NE(std::find(playing.begin(), playing.end(), "act6_intro4"), playing.end());
}

}  // namespace
