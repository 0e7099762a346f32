/*
 * Checks how a flame's size coefficient drives its particle system and its width, and how timed
 * animations move that coefficient. The shared fixture builds one flame in a scene of its own, and
 * the tests advance time by ticking that scene in fixed steps. A running animation shows up as a
 * Storyboard component on the flame object, so counting those tells whether an old one was left
 * behind. The two setup tests build their own scene because they need an inactive object or one
 * without particles.
 */
#include "activities/rocket/ignition.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/log.h"
#include "engine/scene.h"

namespace {

constexpr float kIgnitionFrame = 0.02f;

class IgnitionTest : public ::testing::Test {
 protected:
  IgnitionTest() {
    flameObject = scene.CreateObject("Flame");
    // The position and scale values differ from one another and from the usual defaults, so a test
    // notices when an axis that should be kept is overwritten or swapped.
    flameObject->SetLocalPosition({12.0f, 3.0f, 0.0f});
    flameObject->SetLocalScale({1.0f, 4.0f, 5.0f});
    // The particle system goes on before Ignition, because Ignition reports a missing one as soon
    // as it is added to an active object.
    particles = flameObject->AddComponent<engine::ParticleSystem>();
    flame = flameObject->AddComponent<Ignition>();
  }
  void RunFor(double seconds) {
    // The half-frame margin keeps rounding in the summed time from adding an extra tick: for 0.5 s
    // the loop stops after 25 ticks, as 0.50 + 0.01 is no longer below the end.
    const double end = scene.Time().time + seconds;
    while (scene.Time().time + kIgnitionFrame * 0.5 < end) scene.Tick(kIgnitionFrame);
  }
  size_t Storyboards() const { return flameObject->GetComponents<Storyboard>().size(); }

  engine::Scene scene;
  engine::SceneObject* flameObject = nullptr;
  engine::ParticleSystem* particles = nullptr;
  Ignition* flame = nullptr;
};

// Each row follows straight lines in the coefficient c: startSize 0.14 + 0.11c, rate 100 + 20c,
// lifetime 0.17 + 0.23c and scaleX 1.6 + 7.4c. For c = 1.5 that gives 0.305, 130, 0.515 and 12.7.
// A change to one of these slopes means recomputing its whole column.
struct FlameSize {
  float coefficient;
  float startSize;
  float rate;
  float lifetime;
  float scaleX;
};

class IgnitionSizeTest : public IgnitionTest, public ::testing::WithParamInterface<FlameSize> {};

TEST_P(IgnitionSizeTest, MapsTheCoefficientOntoTheParticlesAndTheWidth) {
  const FlameSize& c = GetParam();
  flame->SetSize(c.coefficient);
  EXPECT_FLOAT_EQ(flame->SizeCoefficient(), c.coefficient);
  EXPECT_FLOAT_EQ(particles->Settings().startSize, c.startSize);
  EXPECT_FLOAT_EQ(particles->Settings().rate, c.rate);
  EXPECT_FLOAT_EQ(particles->Settings().startLifetime, c.lifetime);
  EXPECT_FLOAT_EQ(flameObject->LocalScale().x, c.scaleX);
  EXPECT_EQ(flameObject->LocalScale().y, 4.0f);
  EXPECT_EQ(flameObject->LocalScale().z, 5.0f);
}

// 0: the engine starts; 1.5: the countdown has run out; 2.5: launch; 0.75: half-way through a countdown.
INSTANTIATE_TEST_SUITE_P(Sizes, IgnitionSizeTest,
                         ::testing::Values(FlameSize{0.0f, 0.14f, 100.0f, 0.17f, 1.6f},
                                           FlameSize{0.75f, 0.2225f, 115.0f, 0.3425f, 7.15f},
                                           FlameSize{1.5f, 0.305f, 130.0f, 0.515f, 12.7f},
                                           FlameSize{2.5f, 0.415f, 150.0f, 0.745f, 20.1f}));

TEST_F(IgnitionTest, AnimatedSizeRunsLinearlyAndEndsExactlyOnTheTarget) {
  flame->SetSize(1.0f);
  flame->AnimateGrowingUp();  // 0.75 s from the current size to 2.5
  std::vector<float> sizes;
  // The cap of 60 ticks, or 1.2 s, ends the loop even if the animation never finishes; the check
  // after it then fails instead of the test hanging.
  for (int i = 0; i < 60 && flame->IsAnimating(); ++i) {
    scene.Tick(kIgnitionFrame);
    sizes.push_back(flame->SizeCoefficient());
  }
  EXPECT_FALSE(flame->IsAnimating());
  EXPECT_EQ(flame->SizeCoefficient(), 2.5f);
  EXPECT_FLOAT_EQ(particles->Settings().rate, 150.0f);
  ASSERT_GE(sizes.size(), 3u);
  // One frame covers 0.02 / 0.75 of the way from 1.0 to 2.5, so the first sample is 1.04. A jump
  // or an eased start would miss this.
  EXPECT_NEAR(sizes[0], 1.0f + 1.5f * kIgnitionFrame / 0.75f, 1e-4f);
  for (size_t i = 1; i < sizes.size(); ++i) EXPECT_GE(sizes[i], sizes[i - 1]);
  // 0.75 s is 37.5 frames, so the end cannot fall exactly on a tick; three frames of slack allow
  // for that.
  EXPECT_NEAR(static_cast<double>(sizes.size()) * kIgnitionFrame, 0.75, 3 * kIgnitionFrame);
  EXPECT_EQ(Storyboards(), 0u);
}

TEST_F(IgnitionTest, GrowingDownTakesFiveSecondsToNothing) {
  flame->SetSize(1.5f);
  flame->AnimateGrowingDown();
  RunFor(2.5);
  // Half of the five seconds takes 1.5 down to 0.75. A frame changes the size by 0.006, so the
  // tolerance is about three frames.
  EXPECT_NEAR(flame->SizeCoefficient(), 0.75f, 0.02f);
  RunFor(2.6);
  EXPECT_EQ(flame->SizeCoefficient(), 0.0f);
  EXPECT_FLOAT_EQ(flameObject->LocalScale().x, 1.6f);
}

TEST_F(IgnitionTest, ANewAnimationReplacesTheRunningOne) {
  flame->AnimateSize(5.0f, 0.0f, 2.5f);
  RunFor(1.0);
  flame->AnimateSize(1.0f, 1.0f, 0.0f);
  EXPECT_EQ(Storyboards(), 1u);
  RunFor(1.2);
  EXPECT_EQ(flame->SizeCoefficient(), 0.0f);
  // By now 7.2 s have passed, more than the replaced animation's 5 s, so if it were still running
  // it would have left the size at 2.5.
  RunFor(5.0);
  EXPECT_EQ(flame->SizeCoefficient(), 0.0f);
}

TEST_F(IgnitionTest, SwitchingOffHidesTheFlameAndEndsItsAnimation) {
  flame->AnimateSize(2.0f, 0.0f, 2.5f);
  RunFor(0.5);
  flame->SwitchOff();
  EXPECT_FALSE(flameObject->ActiveSelf());
  EXPECT_FALSE(flame->IsAnimating());

  flame->SwitchOn();
  EXPECT_TRUE(flameObject->ActiveInHierarchy());
  const float size = flame->SizeCoefficient();
  RunFor(3.0);
  EXPECT_EQ(flame->SizeCoefficient(), size);

  flame->AnimateSize(1.0f, 0.0f, 2.0f);
  flame->SwitchOn();  // on again: the animation ends too
  RunFor(2.0);
  // The size is still the one from before AnimateSize, not its start value 0, so starting an
  // animation must not write the size before the first tick.
  EXPECT_EQ(flame->SizeCoefficient(), size);
}

TEST_F(IgnitionTest, PositionSetsTheHeightKeepsXAndPutsTheFlameInFront) {
  flame->SetPosition(-47);
  EXPECT_EQ(flameObject->LocalPosition(), glm::vec3(12.0f, -47.0f, Ignition::FlameZ));
}

TEST(IgnitionSetupTest, AFlameBuiltInactiveIsSizedBeforeItsFirstActivation) {
  engine::Scene scene;
  engine::SceneObject* flameObject = scene.CreateObject("Flame");
  flameObject->SetActive(false);
  auto* particles = flameObject->AddComponent<engine::ParticleSystem>();
  auto* flame = flameObject->AddComponent<Ignition>();
  flame->SwitchOff();
  flame->SetSize(1.5f);
  // The rate reaches the particles while the object is still inactive, so Ignition may not wait
  // for activation to find them.
  EXPECT_FLOAT_EQ(particles->Settings().rate, 130.0f);
  flame->SwitchOn();
  EXPECT_TRUE(flameObject->ActiveInHierarchy());
}

TEST(IgnitionSetupTest, WithoutAParticleSystemItLogsAndStillSizesTheFlame) {
  engine::Scene scene;
  engine::SceneObject* flameObject = scene.CreateObject("Flame");
  // The capture has to exist before Ignition is added, since the message is logged during that
  // call.
  engine::LogCapture log;
  auto* flame = flameObject->AddComponent<Ignition>();
  EXPECT_TRUE(log.Contains("Ignition: 'Flame' has no particle system"));
  flame->SetSize(1.5f);
  EXPECT_FLOAT_EQ(flameObject->LocalScale().x, 12.7f);
}

}  // namespace
