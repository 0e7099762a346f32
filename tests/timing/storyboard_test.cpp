/*
 * Drives a Storyboard and its child animations on a Scene whose time moves only through Tick, so
 * the frame of each value and of the completion is known exactly. A test adds children, begins the
 * board and runs frames, while handlers note what arrives and when. A plain run has a fixed order:
 * values from the first frame after Begin, To as the last one, the completion a frame later and
 * with it the board's destruction. Other tests bend that order with begin times, reversal, pauses,
 * stops and handlers that change the board themselves.
 */
#include "timing/storyboard.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/log.h"
#include "engine/scene.h"
#include "timing/double_animation.h"
#include "timing/easing_functions.h"
#include "timing/quaternion_animation.h"
#include "timing/vector2_animation.h"
#include "timing/vector3_animation.h"
#include "timing/vector4_animation.h"

using engine::Scene;
using engine::SceneObject;

namespace {

// Frames of 0.125 s (exact in binary) against durations of 0.5 s: progress steps of a quarter.
constexpr float Frame = 0.125f;

// A delivered value with the frame it came in, so one comparison checks both number and timing.
struct Value {
  uint64_t frame;
  float value;
  bool operator==(const Value&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Value& v) { return os << "{" << v.frame << ", " << v.value << "}"; }

struct StoryboardTest : ::testing::Test {
  Scene scene;
  SceneObject* obj = scene.CreateObject("animated");
  Storyboard* board = obj->AddComponent<Storyboard>();
  // Turns false once the board is destroyed. The raw pointer above doesn't, so a test that
  // outlives the board asks the handle.
  engine::Handle<Storyboard> handle{board};
  std::vector<Value> values;
  std::vector<uint64_t> completed;

  // The animation is already among the children when it is returned, so callers set further fields
  // on it before Begin. With record off it has no handler and never ends unless the caller
  // attaches one.
  std::shared_ptr<DoubleAnimation> Add(float from, float to, double seconds, bool record = true) {
    auto a = std::make_shared<DoubleAnimation>();
    a->From = from;
    a->To = to;
    a->Duration = TimeSpan::FromSeconds(seconds);
    if (record) a->Tick += [this](float v) { values.push_back({scene.Time().frameCount, v}); };
    board->Children.push_back(a);
    return a;
  }
  void WatchCompleted() {
    board->Completed += [this](engine::Component* sender) {
      EXPECT_EQ(sender, board);
      completed.push_back(scene.Time().frameCount);
    };
  }
  void Frames(int n, float dt = Frame) {
    for (int i = 0; i < n; ++i) scene.Tick(dt);
  }
};

// Each frame adds 0.125 / 0.5 = 0.25 of progress, so frames 1 to 4 deliver and the last lands on
// To. The completion gets a frame of its own, the fifth.
TEST_F(StoryboardTest, FirstValueAtFrameDeltaExactEndAndCompletedOneFrameLater) {
  Add(0.3f, 0.1f, 0.5);
  WatchCompleted();
  board->Begin();
  Frames(4);
  ASSERT_EQ(values.size(), 4u);
  EXPECT_FLOAT_EQ(values[0].value, 0.25f);  // 0.3 − 0.25 · 0.2: not From
  EXPECT_FLOAT_EQ(values[1].value, 0.2f);
  EXPECT_FLOAT_EQ(values[2].value, 0.15f);
  EXPECT_EQ(values[3].value, 0.1f);  // exactly To; From + 1 · delta would be 0.099999994
  EXPECT_TRUE(completed.empty());
  EXPECT_TRUE(handle);
  Frames(1);
  EXPECT_EQ(completed, (std::vector<uint64_t>{5}));
  EXPECT_FALSE(handle);  // completion destroys it
  Frames(3);
  EXPECT_EQ(values.size(), 4u);
  EXPECT_EQ(completed.size(), 1u);
}

// IsDestroyOnStop concerns Stop alone. Two frames suffice: the value comes in the first, the
// completion in the second.
TEST_F(StoryboardTest, CompletionDestroysEvenWhenNotDestroyOnStop) {
  board->IsDestroyOnStop = false;
  Add(0.0f, 1.0f, 0.0);
  board->Begin();
  Frames(2);
  EXPECT_FALSE(handle);
}

TEST_F(StoryboardTest, ZeroDurationDeliversToOnTheFirstStep) {
  Add(3.0f, 9.0f, 0.0);
  WatchCompleted();
  board->Begin();
  Frames(3);
  EXPECT_EQ(values, (std::vector<Value>{{1, 9.0f}}));
  EXPECT_EQ(completed, (std::vector<uint64_t>{2}));
}

// With no child there is no last value to follow, so the completion comes in frame 1 and not 2.
TEST_F(StoryboardTest, EmptyStoryboardCompletesOnItsFirstFrame) {
  WatchCompleted();
  board->Begin();
  Frames(2);
  EXPECT_EQ(completed, (std::vector<uint64_t>{1}));
  EXPECT_FALSE(handle);
}

TEST_F(StoryboardTest, NothingHappensBeforeBegin) {
  Add(0.0f, 1.0f, 0.5);
  WatchCompleted();
  Frames(10);
  EXPECT_TRUE(values.empty());
  EXPECT_TRUE(completed.empty());
  EXPECT_TRUE(handle);
}

TEST_F(StoryboardTest, LongestChildDecidesCompletion) {
  Add(0.0f, 1.0f, 0.25);
  // The empty handler is needed: without one this child would never end and the board never
  // complete. It isn't recorded, so values holds the short child alone.
  Add(0.0f, 1.0f, 0.5, /*record=*/false)->Tick += [](float) {};
  WatchCompleted();
  board->Begin();
  Frames(6);
  EXPECT_EQ(values.back(), (Value{2, 1.0f}));
  EXPECT_EQ(completed, (std::vector<uint64_t>{5}));
}

// BeginTime is a position in the run. At 0.75 s it lies past the end at 0.5 s, so Begin leaves the
// child disabled, not even To is delivered, and the board completes as an empty one does.
TEST_F(StoryboardTest, BeginTimeLaterThanDurationDeliversNothing) {
  auto a = Add(0.0f, 1.0f, 0.5);
  a->BeginTime = TimeSpan::FromSeconds(0.75);
  WatchCompleted();
  board->Begin();
  EXPECT_FALSE(a->IsEnabled);
  Frames(3);
  EXPECT_TRUE(values.empty());
  EXPECT_EQ(completed, (std::vector<uint64_t>{1}));
}

// The first child starts at −0.25 s and needs two frames of 0.125 s to reach 0. The second starts
// at 0.25 s, so its first frame is at 0.375 / 0.5 = 0.75.
TEST_F(StoryboardTest, NegativeBeginTimeDelaysAndPositiveStartsPartWay) {
  auto delayed = Add(0.0f, 1.0f, 0.5);
  delayed->BeginTime = TimeSpan::FromSeconds(-0.25);
  board->Begin();
  Frames(6);
  // Frame 1 is still before the start; frame 2 lands exactly on it and so delivers From.
  EXPECT_EQ(values, (std::vector<Value>{{2, 0.0f}, {3, 0.25f}, {4, 0.5f}, {5, 0.75f}, {6, 1.0f}}));

  Scene other;
  auto* b = other.CreateObject("o")->AddComponent<Storyboard>();
  auto partWay = std::make_shared<DoubleAnimation>();
  partWay->To = 1.0f;
  partWay->Duration = TimeSpan::FromSeconds(0.5);
  partWay->BeginTime = TimeSpan::FromSeconds(0.25);
  std::vector<float> got;
  partWay->Tick += [&](float v) { got.push_back(v); };
  b->Children.push_back(partWay);
  b->Begin();
  for (int i = 0; i < 3; ++i) other.Tick(Frame);
  EXPECT_EQ(got, (std::vector<float>{0.75f, 1.0f}));
}

// 100 frames are 12.5 s against a duration of 0.25 s. One child without a handler therefore holds
// its whole board open.
TEST_F(StoryboardTest, AnimationWithoutHandlersNeverEnds) {
  auto a = Add(0.0f, 1.0f, 0.25, /*record=*/false);
  WatchCompleted();
  board->Begin();
  Frames(100);
  EXPECT_TRUE(a->IsEnabled);
  EXPECT_TRUE(completed.empty());
  EXPECT_TRUE(handle);
}

// The turning value 1 is delivered once, not at the end of one leg and again at the start of the
// next, so two legs of four frames give eight values.
TEST_F(StoryboardTest, AutoReverseRunsBackOnceThenCompletes) {
  auto a = Add(0.0f, 1.0f, 0.5);
  a->AutoReverse = true;
  WatchCompleted();
  board->Begin();
  Frames(10);
  std::vector<float> got;
  for (auto& v : values) got.push_back(v.value);
  EXPECT_EQ(got, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f}));
  EXPECT_EQ(completed, (std::vector<uint64_t>{9}));
  // The run leaves the ends swapped.
  EXPECT_EQ(a->From, 1.0f);
  // The run changes the animation's own fields, so code that reads them afterwards doesn't find
  // what was set.
  EXPECT_EQ(a->To, 0.0f);
  EXPECT_FALSE(a->AutoReverse);
}

TEST_F(StoryboardTest, AutoReverseForeverSwingsUntilStoppedWithoutCompleted) {
  auto a = Add(0.0f, 1.0f, 0.5);
  a->AutoReverse = true;
  a->RepeatForever = true;
  WatchCompleted();
  board->Begin();
  Frames(40);
  ASSERT_EQ(values.size(), 40u);
  int ends = 0;
  for (auto& v : values) {
    EXPECT_GE(v.value, 0.0f);
    EXPECT_LE(v.value, 1.0f);
    if (v.value == 0.0f || v.value == 1.0f) ++ends;
  }
  EXPECT_EQ(ends, 10);  // an exact end every four frames
  board->Stop();
  EXPECT_FALSE(handle);
  Frames(3);
  EXPECT_EQ(values.size(), 40u);
  EXPECT_TRUE(completed.empty());
}

// RepeatForever counts only together with AutoReverse; alone, the run is the plain one of four
// values.
TEST_F(StoryboardTest, RepeatForeverAloneEndsAfterOneRun) {
  Add(0.0f, 1.0f, 0.5)->RepeatForever = true;
  WatchCompleted();
  board->Begin();
  Frames(8);
  EXPECT_EQ(values.size(), 4u);
  EXPECT_EQ(completed, (std::vector<uint64_t>{5}));
}

TEST_F(StoryboardTest, StopKeptForReuseThenBeginRestartsEveryChild) {
  board->IsDestroyOnStop = false;
  auto a = Add(0.0f, 1.0f, 0.5);
  WatchCompleted();
  board->Begin();
  Frames(2);
  board->Stop();
  EXPECT_TRUE(handle);
  Frames(3);
  EXPECT_EQ(values.size(), 2u);
  values.clear();
  board->Begin();
  Frames(1);
  EXPECT_EQ(values, (std::vector<Value>{{6, 0.25f}}));  // from BeginTime again, not from 0.5
  EXPECT_TRUE(completed.empty());
}

// The short child has ended and the long one is still running when the second Begin comes. Both
// start over, and the short one is at 0.125 / 0.25 = 0.5 in frame 4.
TEST_F(StoryboardTest, BeginRestartsFinishedChildren) {
  auto a = Add(0.0f, 1.0f, 0.25);
  Add(0.0f, 1.0f, 0.5, /*record=*/false)->Tick += [](float) {};
  board->Begin();
  Frames(3);  // the short one ended at frame 2
  EXPECT_FALSE(a->IsEnabled);
  values.clear();
  board->Begin();
  Frames(1);
  EXPECT_EQ(values, (std::vector<Value>{{4, 0.5f}}));
}

// Time spent disabled isn't made up. Frames 2 to 6 are skipped and frame 7 delivers 0.5, one step
// after 0.25; deactivating the object does the same for frames 8 to 12.
TEST_F(StoryboardTest, DisablingPausesAndResumes) {
  Add(0.0f, 1.0f, 0.5);
  board->Begin();
  Frames(1);
  board->SetEnabled(false);
  Frames(5);
  EXPECT_EQ(values.size(), 1u);
  board->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(values.back(), (Value{7, 0.5f}));
  obj->SetActive(false);
  Frames(5);
  obj->SetActive(true);
  Frames(1);
  EXPECT_EQ(values.back(), (Value{13, 0.75f}));
}

TEST_F(StoryboardTest, DestroyingTheObjectEndsItWithoutCompleted) {
  Add(0.0f, 1.0f, 0.25);
  WatchCompleted();
  board->Begin();
  Frames(1);
  scene.Destroy(obj);
  Frames(5);
  EXPECT_EQ(values.size(), 1u);
  EXPECT_TRUE(completed.empty());
}

// Children are stepped in the order of the list, so the one that stops the board must be added
// first. The recorded second child would show any step made after the stop.
TEST_F(StoryboardTest, TickHandlerStoppingTheStoryboardStepsNoFurtherChild) {
  board->IsDestroyOnStop = false;
  auto first = Add(0.0f, 1.0f, 0.5, /*record=*/false);
  first->Tick += [this](float) { board->Stop(); };
  Add(0.0f, 1.0f, 0.5);
  WatchCompleted();
  board->Begin();
  Frames(3);
  EXPECT_TRUE(values.empty());
  EXPECT_TRUE(completed.empty());
  EXPECT_TRUE(handle);
}

TEST_F(StoryboardTest, TickHandlerClearingTheChildrenIsSafe) {
  board->IsDestroyOnStop = false;
  auto first = Add(0.0f, 1.0f, 0.5, /*record=*/false);
  first->Tick += [this](float) {
    board->Stop();
    board->Children.clear();  // frees the animation raising this handler, unless kept alive
  };
  // Drops the test's own reference, leaving the list as the only owner. Otherwise clear() would
  // free nothing and the case wouldn't be tested.
  first.reset();
  Add(0.0f, 1.0f, 0.5);
  board->Begin();
  Frames(3);
  EXPECT_TRUE(values.empty());
  EXPECT_TRUE(board->Children.empty());
}

// The first board completes in frame 3, after its last value in frame 2. The board added there
// delivers in frames 4 and 5, going from 1 down to the default To of 0.
TEST_F(StoryboardTest, HandlersMayStartFurtherStoryboards) {
  auto a = Add(0.0f, 1.0f, 0.25);
  std::vector<float> second;
  board->Completed += [&](engine::Component*) {
    auto* next = obj->AddComponent<Storyboard>();
    auto b = std::make_shared<DoubleAnimation>();
    b->From = 1.0f;
    b->Duration = TimeSpan::FromSeconds(0.25);
    b->Tick += [&](float v) { second.push_back(v); };
    next->Children.push_back(b);
    next->Begin();
  };
  board->Begin();
  Frames(6);
  EXPECT_EQ(second, (std::vector<float>{0.5f, 0.0f}));  // starts stepping on the frame after
}

TEST_F(StoryboardTest, PausedGameTimeHoldsTheValue) {
  Add(0.0f, 1.0f, 0.5);
  board->Begin();
  Frames(1);
  scene.SetTimeScale(0.0f);
  Frames(3);
  for (auto& v : values) EXPECT_EQ(v.value, 0.25f);
  scene.SetTimeScale(1.0f);
  Frames(1);
  EXPECT_EQ(values.back().value, 0.5f);
}

// 60 frames of 0.01 s cover 0.6 s, more than the duration, and are fine enough to catch the peak.
// The step isn't exact in binary, yet the last value must still be To itself.
TEST_F(StoryboardTest, BackEaseOutOvershootsThenSettlesExactlyOnTo) {
  auto a = Add(0.0f, 1.0f, 0.5);
  auto ease = std::make_shared<BackEase>();
  ease->Amplitude = 2.5f;
  ease->SetEasingMode(EasingMode::EaseOut);
  a->SetEasingFunction(ease);
  board->Begin();
  Frames(60, 0.01f);
  float peak = 0.0f;
  for (auto& v : values) peak = std::max(peak, v.value);
  EXPECT_GT(peak, 1.1f);
  EXPECT_EQ(values.back().value, 1.0f);
}

TEST_F(StoryboardTest, NullEaseFallsBackToLinear) {
  auto a = Add(0.0f, 1.0f, 0.5);
  engine::LogCapture log;
  a->SetEasingFunction(nullptr);
  EXPECT_TRUE(log.Contains("SetEasingFunction"));
  board->Begin();
  Frames(1);
  EXPECT_EQ(values.back().value, 0.25f);
}

TEST_F(StoryboardTest, VectorAnimationsInterpolateComponentWise) {
  auto v2 = std::make_shared<Vector2Animation>();
  v2->From = {0.0f, 4.0f};
  v2->To = {2.0f, 0.0f};
  auto v3 = std::make_shared<Vector3Animation>();
  v3->From = {1.0f, 1.0f, 1.0f};
  v3->To = {2.0f, 3.0f, -1.0f};
  auto v4 = std::make_shared<Vector4Animation>();
  v4->From = {0.0f, 0.0f, 0.0f, 1.0f};
  v4->To = {1.0f, 1.0f, 1.0f, 0.0f};
  std::vector<glm::vec2> got2;
  std::vector<glm::vec3> got3;
  std::vector<glm::vec4> got4;
  v2->Tick += [&](const glm::vec2& v) { got2.push_back(v); };
  v3->Tick += [&](const glm::vec3& v) { got3.push_back(v); };
  v4->Tick += [&](const glm::vec4& v) { got4.push_back(v); };
  for (SimpleAnimationBase* a : {static_cast<SimpleAnimationBase*>(v2.get()), static_cast<SimpleAnimationBase*>(v3.get()),
                                 static_cast<SimpleAnimationBase*>(v4.get())})
    a->Duration = TimeSpan::FromSeconds(0.5);
  board->Children = {v2, v3, v4};
  board->Begin();
  Frames(4);
  ASSERT_EQ(got2.size(), 4u);
  EXPECT_EQ(got2[0], glm::vec2(0.5f, 3.0f));
  EXPECT_EQ(got3[1], glm::vec3(1.5f, 2.0f, 0.0f));
  EXPECT_EQ(got4[2], glm::vec4(0.75f, 0.75f, 0.75f, 0.25f));
  EXPECT_EQ(got2[3], v2->To);
  EXPECT_EQ(got3[3], v3->To);
  EXPECT_EQ(got4[3], v4->To);
}

TEST_F(StoryboardTest, QuaternionAnimationTurnsSphericallyAndPastTheEndWithOvershoot) {
  const glm::vec3 z(0.0f, 0.0f, 1.0f);
  auto q = std::make_shared<QuaternionAnimation>();
  q->From = glm::angleAxis(0.0f, z);
  q->To = glm::angleAxis(glm::radians(90.0f), z);
  q->Duration = TimeSpan::FromSeconds(0.5);
  std::vector<glm::quat> got;
  q->Tick += [&](const glm::quat& v) { got.push_back(v); };
  board->Children.push_back(q);
  board->Begin();
  Frames(4);
  ASSERT_EQ(got.size(), 4u);
  // A spherical path keeps unit length and turns at an even rate: 22.5° per quarter.
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(glm::length(got[i]), 1.0f, 1e-6f);
    // A straight blend of the two quaternions, normalised, would turn unevenly: about 21.6° after
    // the first quarter instead of 22.5°.
    EXPECT_NEAR(glm::degrees(glm::angle(got[i])), 22.5f * static_cast<float>(i + 1), 1e-3f);
    EXPECT_NEAR(glm::axis(got[i]).z, 1.0f, 1e-5f);
  }
  EXPECT_EQ(got[3], q->To);

  // Unclamped: a back ease turns behind the start, then past the end.
  auto back = std::make_shared<QuaternionAnimation>();
  back->From = q->From;
  back->To = q->To;
  back->Duration = TimeSpan::FromSeconds(0.5);
  auto ease = std::make_shared<BackEase>();
  // This mode leaves the range at both ends: the ease gives about −0.044 at a quarter of the time
  // and 1.044 at three quarters, which is some −4° and 94° on a turn of 90°.
  ease->SetEasingMode(EasingMode::EaseInOut);
  back->SetEasingFunction(ease);
  float minZ = 1.0f, maxAngle = 0.0f;
  back->Tick += [&](const glm::quat& v) {
    minZ = std::min(minZ, v.z);
    // The angle comes out positive whichever way the turn goes, so the sign of z restores the
    // direction.
    maxAngle = std::max(maxAngle, glm::degrees(glm::angle(v)) * (v.z < 0 ? -1.0f : 1.0f));
  };
  auto* b2 = obj->AddComponent<Storyboard>();
  b2->Children.push_back(back);
  b2->Begin();
  Frames(60, 0.01f);
  EXPECT_LT(minZ, 0.0f);
  EXPECT_GT(maxAngle, 90.5f);
}

}  // namespace
