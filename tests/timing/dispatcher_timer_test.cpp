#include "timing/dispatcher_timer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene.h"

using engine::Scene;
using engine::SceneObject;

namespace {

// One frame of exactly one fixed step (0.02 s), so frame numbers are fixed-step numbers.
struct TimerTest : ::testing::Test {
  Scene scene;
  SceneObject* obj = scene.CreateObject("timer host");
  DispatcherTimer* timer = obj->AddComponent<DispatcherTimer>();
  std::vector<uint64_t> ticks;

  void RecordTicks() {
    timer->Tick += [this](engine::Component* sender) {
      EXPECT_EQ(sender, timer);
      ticks.push_back(scene.Time().frameCount);
    };
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) scene.Tick(0.02f);
  }
};

struct TimerCase {
  std::string name;
  TimeSpan interval;
  int intervalMilliseconds;
  bool looped;
  int steps;
  std::vector<uint64_t> expected;
};

class TimerTickRules : public TimerTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(TimerTickRules, TicksAtTheFixedStepWhereTheRemainingTimeFirstDropsBelowZero) {
  const TimerCase& c = GetParam();
  timer->Interval = c.interval;
  timer->IntervalMilliseconds = c.intervalMilliseconds;
  timer->IsLooped = c.looped;
  RecordTicks();
  timer->Begin();
  Steps(c.steps);
  EXPECT_EQ(ticks, c.expected);
  EXPECT_EQ(timer->IsEnabled, c.looped);
}

INSTANTIATE_TEST_SUITE_P(
    Intervals, TimerTickRules,
    ::testing::Values(
        // Five steps reach exactly zero: the tick comes on the sixth.
        TimerCase{"TenthOfASecond", TimeSpan::FromSeconds(0.1), 0, false, 20, {6}},
        TimerCase{"WholeSecond", TimeSpan::FromSeconds(1.0), 0, false, 60, {51}},
        TimerCase{"HalfSecond", TimeSpan::FromMilliseconds(500), 0, false, 40, {26}},
        TimerCase{"ZeroTicksAtFirstStep", TimeSpan::Zero(), 0, false, 5, {1}},
        TimerCase{"ZeroLoopedTicksEveryStep", TimeSpan::Zero(), 0, true, 4, {1, 2, 3, 4}},
        TimerCase{"MillisecondsWhenIntervalUnset", TimeSpan::Zero(), 100, false, 20, {6}},
        TimerCase{"NegativeIntervalFallsBackToMilliseconds", TimeSpan::FromSeconds(-1.0), 100, false, 20, {6}},
        TimerCase{"IntervalWinsOverMilliseconds", TimeSpan::FromMilliseconds(60), 200, false, 20, {4}},
        TimerCase{"NonPositiveMillisecondsIgnored", TimeSpan::Zero(), -5, false, 3, {1}},
        TimerCase{"LoopedWholeSteps", TimeSpan::FromSeconds(0.1), 0, true, 18, {6, 12, 18}},
        // 0.05 s crosses zero 0.01 s early at each tick; carrying that over would tick at 8, not 9.
        TimerCase{"LoopedOvershootDropped", TimeSpan::FromMilliseconds(50), 0, true, 12, {3, 6, 9, 12}}),
    [](const auto& param_info) { return param_info.param.name; });

TEST_F(TimerTest, CountsInFixedStepsNotFrames) {
  timer->Interval = TimeSpan::FromSeconds(0.1);
  RecordTicks();
  timer->Begin();
  // Frames of 1/60 s: the sixth fixed step falls in frame 8 (0.133 s); counting per frame would
  // have ticked in frame 7.
  for (int i = 0; i < 12; ++i) scene.Tick(1.0f / 60.0f);
  EXPECT_EQ(ticks, (std::vector<uint64_t>{8}));
}

TEST_F(TimerTest, BeginRestartsTheCountdownAndStopKeepsTheRemainder) {
  timer->Interval = TimeSpan::FromSeconds(0.1);
  RecordTicks();
  timer->Begin();
  Steps(3);
  EXPECT_NEAR(timer->CurrectTimerState(), 0.04f, 1e-6f);
  timer->Begin();  // full interval again: tick 6 steps from here
  EXPECT_NEAR(timer->CurrectTimerState(), 0.1f, 1e-6f);
  Steps(5);
  EXPECT_TRUE(ticks.empty());
  timer->Stop();
  Steps(10);
  EXPECT_TRUE(ticks.empty());
  EXPECT_NEAR(timer->CurrectTimerState(), 0.0f, 1e-6f);
  timer->Begin();
  Steps(6);
  EXPECT_EQ(ticks, (std::vector<uint64_t>{24}));
}

TEST_F(TimerTest, OneShotRestartedInItsOwnHandlerEndsStopped) {
  timer->Interval = TimeSpan::FromSeconds(0.1);
  int count = 0;
  timer->Tick += [&](engine::Component*) {
    ++count;
    timer->Begin();
  };
  timer->Begin();
  Steps(30);
  EXPECT_EQ(count, 1);
  EXPECT_FALSE(timer->IsEnabled);
}

TEST_F(TimerTest, LoopedTimerStoppedInItsHandlerStops) {
  timer->Interval = TimeSpan::FromSeconds(0.1);
  timer->IsLooped = true;
  int count = 0;
  timer->Tick += [&](engine::Component*) {
    if (++count == 2) timer->Stop();
  };
  timer->Begin();
  Steps(60);
  EXPECT_EQ(count, 2);
  EXPECT_FALSE(timer->IsEnabled);
}

TEST_F(TimerTest, HandlersRunInAttachOrderAndMayDetachAndDestroy) {
  timer->IsLooped = true;
  std::vector<std::string> order;
  engine::EventToken second = 0;
  timer->Tick += [&](engine::Component*) {
    order.push_back("first");
    timer->Tick -= second;  // the running raise still calls it: it works on a snapshot
  };
  second = timer->Tick += [&](engine::Component*) { order.push_back("second"); };
  timer->Tick += [&](engine::Component* sender) {
    order.push_back("third");
    scene.Destroy(sender);  // the common one-shot clean-up
  };
  timer->Begin();
  engine::Handle<DispatcherTimer> handle(timer);
  Steps(5);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_FALSE(handle);
}

TEST_F(TimerTest, TimerOnAnInactiveObjectNeverTicks) {
  obj->SetActive(false);
  timer->Interval = TimeSpan::Zero();
  timer->IsLooped = true;
  RecordTicks();
  timer->Begin();
  Steps(20);
  EXPECT_TRUE(ticks.empty());
}

TEST_F(TimerTest, TimerUnderAnInactiveParentNeverTicks) {
  SceneObject* parent = scene.CreateObject("parent");
  parent->SetActive(false);
  SceneObject* child = scene.CreateObject("child", parent);
  auto* t = child->AddComponent<DispatcherTimer>();
  int count = 0;
  t->Tick += [&](engine::Component*) { ++count; };
  t->StopOnDisable = false;
  t->Begin();
  Steps(20);
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(t->IsEnabled);
}

TEST_F(TimerTest, StopOnDisableStopsForGood) {
  timer->Interval = TimeSpan::FromSeconds(0.1);
  RecordTicks();
  timer->Begin();
  Steps(3);
  obj->SetActive(false);
  EXPECT_FALSE(timer->IsEnabled);
  obj->SetActive(true);
  Steps(20);
  EXPECT_TRUE(ticks.empty());
}

TEST_F(TimerTest, WithoutStopOnDisableItPausesAndResumesWithTheRemainingTime) {
  timer->Interval = TimeSpan::FromSeconds(0.1);
  timer->StopOnDisable = false;
  RecordTicks();
  timer->Begin();
  Steps(3);  // 0.04 s left
  timer->SetEnabled(false);
  Steps(20);
  EXPECT_TRUE(ticks.empty());
  timer->SetEnabled(true);
  Steps(5);
  // 0.04 s: zero after two more steps, below zero on the third.
  EXPECT_EQ(ticks, (std::vector<uint64_t>{26}));
}

TEST_F(TimerTest, DestroyOnDisableDestroysTheComponent) {
  timer->DestroyOnDisable = true;
  timer->Begin();
  engine::Handle<DispatcherTimer> handle(timer);
  obj->SetActive(false);
  EXPECT_FALSE(handle);
  EXPECT_EQ(obj->GetComponent<DispatcherTimer>(), nullptr);
  obj->SetActive(true);
  Steps(2);  // nothing left to tick, nothing freed twice
}

TEST_F(TimerTest, DestroyingTheObjectWithDestroyOnDisableIsSafe) {
  timer->DestroyOnDisable = true;
  timer->Begin();
  scene.Destroy(obj);
  Steps(2);
}

TEST_F(TimerTest, PausedGameTimeHoldsEveryTimerAndScaledTimeSlowsThem) {
  timer->Interval = TimeSpan::FromSeconds(0.1);
  RecordTicks();
  auto* looped = obj->AddComponent<DispatcherTimer>();
  looped->IsLooped = true;
  int loopedCount = 0;
  looped->Tick += [&](engine::Component*) { ++loopedCount; };
  timer->Begin();
  looped->Begin();
  scene.SetTimeScale(0.0f);
  Steps(100);
  EXPECT_TRUE(ticks.empty());
  EXPECT_EQ(loopedCount, 0);
  // Half speed: one fixed step every other frame; the sixth step falls in frame 112.
  scene.SetTimeScale(0.5f);
  Steps(12);
  EXPECT_EQ(ticks, (std::vector<uint64_t>{112}));
}

}  // namespace

namespace {

// A still scene is not ticked: a counting timer must tell it when it will fire, and the scene must
// not sleep past that moment; a stopped timer asks for nothing more.
TEST_F(TimerTest, ACountingTimerSaysWhenTheSceneMustWakeForIt) {
  RecordTicks();
  Steps(2);
  EXPECT_EQ(scene.NextFrameDue(), engine::kNoFrameDue) << "nothing counts yet";
  timer->Interval = TimeSpan::FromMilliseconds(500);
  timer->Begin();
  const double due = scene.NextFrameDue();
  EXPECT_GT(due, 0.5 - 1e-6) << "not before the interval has passed";
  EXPECT_LT(due, 0.5 + 0.02 + 1e-6) << "at the latest the step after it";
  // Waking at the due time and stepping the slept time in frames of at most 0.1 s, as a window
  // does after a sleep, fires it at the first wake.
  int wakes = 0;
  while (ticks.empty() && wakes < 10) {
    double owed = scene.NextFrameDue();
    ASSERT_LT(owed, 1.0) << "the timer is forgotten";
    for (owed = std::max(owed, 0.02); owed > 1e-9; owed -= 0.1) scene.Tick(static_cast<float>(std::min(owed, 0.1)));
    ++wakes;
  }
  EXPECT_EQ(ticks.size(), 1u);
  EXPECT_EQ(wakes, 1);
  Steps(2);
  EXPECT_EQ(scene.NextFrameDue(), engine::kNoFrameDue) << "a one-shot timer that fired asks for nothing";
}

}  // namespace
