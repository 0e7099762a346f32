/*
 * Drives scenes by hand with chosen frame lengths and checks what runs on which frame, so no
 * result depends on the wall clock. The routine tests share a fixture whose host component starts
 * coroutines, and several of these append labels with the frame number to a log that is compared
 * as a whole. The fixed step tests count callbacks against frame lengths instead. Two tests at the
 * end need no scene: one changes an event's handlers during a raise, the other repeats a random
 * sequence from its seed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/random.h"
#include "engine/scene.h"

using namespace engine;

namespace {

// Adds nothing to Component; routines are started through a component, which becomes their owner.
class RoutineHost : public Component {};

struct Fixture : ::testing::Test {
  // The order of these members matters: each initializer uses the one before it.
  Scene scene;
  SceneObject* obj = scene.CreateObject("host");
  RoutineHost* host = obj->AddComponent<RoutineHost>();
  std::vector<std::string> log;
  void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) scene.Tick(dt);
  }
  // The frame count is 0 before the first tick, so a label ending in @0 was written without any
  // frame having run.
  std::string At(const std::string& what) { return what + "@" + std::to_string(scene.Time().frameCount); }
};

using RoutinesTest = Fixture;

TEST_F(RoutinesTest, WaitsResumeOnTheSimulatedClock) {
  auto r = [](RoutinesTest* t) -> Routine {
    t->log.push_back(t->At("begin"));
    co_await WaitSeconds(0.0);
    t->log.push_back(t->At("zero"));
    co_await WaitSeconds(0.25);  // 0.1 s frames: 3 frames later
    t->log.push_back(t->At("quarter"));
    co_await NextFrame();
    t->log.push_back(t->At("next"));
    co_await EndOfFrame();
    t->log.push_back(t->At("eof"));
  };
  host->StartRoutine(r(this));
  // Starting a routine runs it at once up to its first wait.
  EXPECT_EQ(log, (std::vector<std::string>{"begin@0"}));
  Frames(6);
  // Even a wait of zero takes a frame, hence zero@1. From there 0.25 s needs three frames of 0.1
  // s, which gives 4. EndOfFrame resumes within the frame it was awaited in, so the last two
  // labels share 5.
  EXPECT_EQ(log, (std::vector<std::string>{"begin@0", "zero@1", "quarter@4", "next@5", "eof@5"}));
}

TEST_F(RoutinesTest, ScaledWaitHoldsAtTimeScaleZeroRealtimeDoesNot) {
  bool scaled = false, real = false;
  // The flag is passed as an argument, not captured. Arguments are copied into the coroutine
  // frame, while captures stay in the lambda object, a temporary that is gone before the routine
  // resumes.
  host->StartRoutine([](bool* s) -> Routine {
    co_await WaitSeconds(0.15);
    *s = true;
  }(&scaled));
  host->StartRoutine([](bool* s) -> Routine {
    co_await WaitSecondsRealtime(0.15);
    *s = true;
  }(&real));
  scene.SetTimeScale(0.0f);
  // Five frames amount to 0.5 s of unscaled time, well past 0.15 s, but to no scaled time at all.
  // Two frames at normal scale then give the scaled wait its 0.2 s.
  Frames(5);
  EXPECT_FALSE(scaled);
  EXPECT_TRUE(real);
  scene.SetTimeScale(1.0f);
  Frames(2);
  EXPECT_TRUE(scaled);
}

TEST_F(RoutinesTest, UntilChecksFromNextFrameAndChildRoutineResumesParent) {
  int flag = 0;
  auto child = [](RoutinesTest* t) -> Routine {
    t->log.push_back(t->At("child"));
    co_await NextFrame();
    t->log.push_back(t->At("child-end"));
  };
  // Capturing is possible here because the lambda and all it refers to live in the test body until
  // the last frame has run.
  auto parent = [&](RoutinesTest* t) -> Routine {
    co_await Until([&] { return flag == 1; });
    t->log.push_back(t->At("until"));
    co_await child(t);
    t->log.push_back(t->At("parent-end"));
  };
  host->StartRoutine(parent(this));
  Frames(2);
  flag = 1;
  Frames(3);
  // The flag is set after frame 2 and seen in frame 3, where the child also starts without a
  // further wait. The parent goes on in the frame its child ends, so both closing labels carry 4.
  EXPECT_EQ(log, (std::vector<std::string>{"until@3", "child@3", "child-end@4", "parent-end@4"}));
}

TEST_F(RoutinesTest, StopsWhenObjectDeactivatedOrOwnerDestroyedNotWhenComponentDisabled) {
  int ticks = 0;
  auto loop = [](int* n) -> Routine {
    for (;;) {
      ++*n;
      co_await NextFrame();
    }
  };
  auto id = host->StartRoutine(loop(&ticks));
  host->SetEnabled(false);
  Frames(2);
  // One tick at the start and one for each of two frames: disabling the component does not hold
  // its routines.
  EXPECT_EQ(ticks, 3);
  obj->SetActive(false);
  Frames(2);
  EXPECT_EQ(ticks, 3);
  EXPECT_FALSE(scene.Routines().IsRunning(id));
  obj->SetActive(true);
  host->SetEnabled(true);
  host->StartRoutine(loop(&ticks));
  scene.Destroy(host);
  Frames(2);
  // The new routine adds its one tick at the start and is ended by the destroy before any frame. A
  // higher number would mean that reactivation had revived the first routine.
  EXPECT_EQ(ticks, 4);
  EXPECT_EQ(scene.Routines().Count(), 0u);
}

TEST_F(RoutinesTest, RoutineThatDeactivatesItsOwnObjectEndsSafely) {
  bool after = false;
  host->StartRoutine([](SceneObject* o, bool* reached) -> Routine {
    co_await NextFrame();
    // Ends the very routine that is making the call. Its coroutine frame must stay valid until it
    // reaches the next wait, from which it is not resumed.
    o->SetActive(false);
    co_await NextFrame();
    *reached = true;
  }(obj, &after));
  Frames(3);
  EXPECT_FALSE(after);
  EXPECT_EQ(scene.Routines().Count(), 0u);
}

TEST_F(RoutinesTest, CannotStartOnInactiveObject) {
  obj->SetActive(false);
  // An id of 0 means that no routine was started.
  EXPECT_EQ(host->StartRoutine([]() -> Routine { co_return; }()), 0u);
}

struct Counter : Component {
  int fixed = 0;
  void OnFixedUpdate() override { ++fixed; }
};

TEST(FixedStep, CountsStepsForUnevenFramesTable) {
  struct Case {
    std::vector<float> frames;
    std::vector<int> steps;  // cumulative after each frame
  };
  // A step is 0.02 s and time left over carries into the next frame. In the second row 0.05 gives
  // 2 steps and leaves 0.01, adding 0.005 reaches only 0.015, and adding 0.015 makes 0.03, enough
  // for a third. In the fourth row 1.0 s would be 50 steps but only 8 run.
  const std::vector<Case> cases = {
      {{0.01f, 0.01f, 0.01f, 0.01f}, {0, 1, 1, 2}},
      {{0.05f, 0.005f, 0.015f}, {2, 2, 3}},
      {{0.0f, 0.02f, 0.039f, 0.001f}, {0, 1, 2, 3}},
      {{1.0f, 0.02f}, {8, 9}},  // catch-up cap drops the excess
      {{0.06f, 0.06f, 0.06f, 0.06f, 0.06f, 0.06f, 0.06f, 0.06f, 0.06f, 0.06f},
       {3, 6, 9, 12, 15, 18, 21, 24, 27, 30}},  // float frame times do not lose a step
  };
  for (const auto& c : cases) {
    // Each row needs its own scene, or time left over from one would shift the counts of the next.
    Scene scene;
    auto* counter = scene.CreateObject("c")->AddComponent<Counter>();
    for (size_t i = 0; i < c.frames.size(); ++i) {
      scene.Tick(c.frames[i]);
      EXPECT_EQ(counter->fixed, c.steps[i]) << "frame " << i;
    }
  }
}

TEST(FixedStep, NoDriftOverTenThousandFramesAndTimeScaleZeroHolds) {
  Scene scene;
  auto* counter = scene.CreateObject("c")->AddComponent<Counter>();
  for (int i = 0; i < 10000; ++i) scene.Tick(1.0f / 60.0f);
  EXPECT_EQ(counter->fixed, 8333);  // 166.67 s / 0.02 s
  EXPECT_NEAR(scene.Time().time, 10000.0 / 60.0, 1e-3);
  scene.SetTimeScale(0.0f);
  for (int i = 0; i < 100; ++i) scene.Tick(1.0f / 60.0f);
  EXPECT_EQ(counter->fixed, 8333);
  EXPECT_FLOAT_EQ(scene.Time().deltaTime, 0.0f);
  EXPECT_FLOAT_EQ(scene.Time().unscaledDeltaTime, 1.0f / 60.0f);
}

TEST(Events, HandlersRunInOrderOverASnapshot) {
  Event<int> e;
  std::vector<std::string> calls;
  // Declared ahead of the first handler, which captures it by reference; the real token is
  // assigned only when the second handler is added.
  EventToken second = 0;
  e += [&](int v) {
    calls.push_back("a" + std::to_string(v));
    e.Remove(second);
    e.Add([&](int) { calls.push_back("late"); });
  };
  second = e += [&](int v) { calls.push_back("b" + std::to_string(v)); };
  e.Raise(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1"}));  // removed mid-raise still ran
  calls.clear();
  e.Raise(2);
  // The handler called late was added during the first raise. The second raise adds another, which
  // again has to wait for the next one.
  EXPECT_EQ(calls, (std::vector<std::string>{"a2", "late"}));
}

TEST(RandomGen, ReseedRepeatsAndRangesStayInBounds) {
  Random::Seed(42);
  std::vector<int> a;
  for (int i = 0; i < 20; ++i) a.push_back(Random::Range(0, 10));
  Random::Seed(42);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Range(0, 10), a[i]);
  // The upper bound is exclusive, but an empty range such as 5 to 5 gives its lower bound.
  for (int v : a) EXPECT_TRUE(v >= 0 && v < 10);
  EXPECT_EQ(Random::Range(5, 5), 5);
}

}  // namespace
