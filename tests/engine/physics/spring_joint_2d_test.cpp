/*
 * Checks spring joints by building a small scene, ticking it at the fixed step and comparing
 * transforms, velocities and joint state with what spring physics predicts. Several cases use one
 * ball tied to a point of the world, with gravity off so that the spring alone moves it. The
 * others join an object without a body to a separate body, or hang a bob on a rigid rod. Settings
 * are made before the steps that should show their effect.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "physics_test_util.h"

using namespace engine;
using physics_test::kStep;
using physics_test::PhysicsTest;

namespace {

struct SpringTest : PhysicsTest {
  // A floating body with a spring to a point of the world.
  Rigidbody2D* ball = nullptr;
  // Null until MakeBall runs; tests that build their own bodies must not use it.
  SpringJoint2D* spring = nullptr;
  // No rest length is set here, so callers that expect the ball to settle on worldAnchor rely on
  // the joint's default.
  void MakeBall(glm::vec2 at, glm::vec2 worldAnchor, float frequency, float damping, float mass = 1.0f) {
    ball = Body("ball", at, {0.1f, 0.1f});
    ball->SetGravityScale(0.0f);
    ball->SetMass(mass);
    ball->SetAngularDamping(0.0f);
    spring = ball->Owner()->AddComponent<SpringJoint2D>();
    spring->SetConnectedAnchor(worldAnchor);
    spring->SetFrequency(frequency);
    spring->SetDampingRatio(damping);
  }
};

TEST_F(SpringTest, PullsTowardsItsAnchorOnlyWhileEnabled) {
  MakeBall({1.0f, 0.0f}, {0.0f, 0.0f}, 2.0f, 1.0f);
  spring->SetEnabled(false);
  Steps(100);
  EXPECT_FLOAT_EQ(ball->Owner()->Position().x, 1.0f);
  EXPECT_FALSE(spring->IsJointActive());

  spring->SetEnabled(true);
  EXPECT_TRUE(spring->IsJointActive());
  // Half a second at 2 Hz. Damping ratio 1 is critical: the ball closes in without swinging past,
  // so x must still be above 0.
  Steps(25);
  const float midway = ball->Owner()->Position().x;
  EXPECT_LT(midway, 0.9f);
  EXPECT_GT(midway, 0.0f);
  // Taken while the spring still pulls, as the reference for the straight coasting that follows.
  const glm::vec2 v = ball->Velocity();

  spring->SetEnabled(false);  // let go: it coasts, no longer pulled
  Steps(10);
  EXPECT_NEAR(ball->Velocity().x, v.x, 1e-4f);
  EXPECT_NEAR(ball->Owner()->Position().x, midway + 10 * kStep * v.x, 1e-3f);

  spring->SetEnabled(true);
  Steps(150);
  EXPECT_NEAR(ball->Owner()->Position().x, 0.0f, 0.01f);
  EXPECT_NEAR(ball->Owner()->Position().y, 0.0f, 0.01f);
}

// Mass varies between cases because frequency is set directly: a heavier ball must cross at the
// same time.
struct PeriodCase {
  const char* name;
  float frequency;
  float mass;
};
class SpringPeriodTest : public SpringTest, public ::testing::WithParamInterface<PeriodCase> {};

TEST_P(SpringPeriodTest, UndampedSpringSwingsAtItsFrequencyWhateverTheMass) {
  const PeriodCase& c = GetParam();
  MakeBall({0.5f, 0.0f}, {0.0f, 0.0f}, c.frequency, 0.0f, c.mass);
  const float period = 1.0f / c.frequency;
  int crossing = -1;
  // Released at rest from 0.5, the ball follows a cosine and first reaches 0 after a quarter
  // period: 0.25 s, or 12.5 steps, at 1 Hz. If it never crosses, crossing stays -1 and the check
  // below fails.
  for (int i = 1; i <= 200 && crossing < 0; ++i) {
    Steps(1);
    if (ball->Owner()->Position().x < 0.0f) crossing = i;
  }
  EXPECT_NEAR(crossing * kStep, period / 4.0f, 2 * kStep);
  Steps(static_cast<int>(std::lround(period / 4.0f / kStep)));  // half a period in: the far side
  EXPECT_NEAR(ball->Owner()->Position().x, -0.5f, 0.06f);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpringPeriodTest,
                         ::testing::Values(PeriodCase{"one_hertz", 1.0f, 1.0f}, PeriodCase{"heavy", 1.0f, 5.0f},
                                           PeriodCase{"two_hertz_light", 2.0f, 0.2f}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(SpringTest, AVeryStiffSpringStaysStable) {
  // 30 Hz is beyond what a plain explicit spring survives at a 0.02 s step.
  MakeBall({0.5f, 0.0f}, {0.0f, 0.0f}, 30.0f, 0.0f);
  for (int i = 0; i < 100; ++i) {
    Steps(1);
    // With no damping the swing may never exceed its starting 0.5, so gained energy shows at once.
    // Here 2π · 30 · 0.02 ≈ 3.77, while a semi-implicit Euler spring diverges above 2.
    ASSERT_LE(std::abs(ball->Owner()->Position().x), 0.5f) << "step " << i;
  }
}

TEST_F(SpringTest, ConnectedAnchorIsInTheConnectedBodysSpaceAndTheAnchorFollowsItsObject) {
  // The scrolling strip: a spring at the left border pulls the strip's first item back to it.
  SceneObject* border = Object("border", {-1.0f, 0.0f});
  // Zero size makes Body skip the collider.
  Rigidbody2D* strip = Body("strip", {1.0f, 0.0f}, {0.0f, 0.0f});
  strip->SetGravityScale(0.0f);
  strip->SetFixedRotation(true);
  strip->Owner()->SetLocalScale({2.0f, 2.0f, 1.0f});
  SceneObject* item = Object("item", {-0.5f, 0.0f}, strip->Owner());
  auto* s = border->AddComponent<SpringJoint2D>();
  s->SetConnectedBody(strip);
  // Local -0.5 under scale 2 and origin 1 lands at world 1 + 2 · (-0.5) = 0, as checked below.
  s->SetConnectedAnchor(glm::vec2(item->LocalPosition()));
  s->SetFrequency(2.0f);
  s->SetDampingRatio(1.0f);
  EXPECT_NEAR(s->WorldConnectedAnchor().x, 0.0f, 1e-6f);
  EXPECT_NEAR(s->WorldAnchor().x, -1.0f, 1e-6f);
  Steps(150);
  EXPECT_NEAR(item->Position().x, -1.0f, 0.01f);
  EXPECT_NEAR(strip->Owner()->Position().x, 0.0f, 0.01f);

  border->SetLocalPosition({-0.5f, 0.0f, 0.0f});  // the border is laid out again
  Steps(150);
  EXPECT_NEAR(item->Position().x, -0.5f, 0.01f);
}

TEST_F(SpringTest, RestDistanceAndRigidLink) {
  // A spring with a rest length holds the body that far from the anchor.
  MakeBall({0.0f, 0.0f}, {1.0f, 0.0f}, 3.0f, 1.0f);
  spring->SetDistance(0.4f);
  spring->SetEnabled(false);
  // The rest length must survive being switched off and on: 0.4 short of the anchor at 1 is 0.6.
  spring->SetEnabled(true);
  Steps(150);
  EXPECT_NEAR(ball->Owner()->Position().x, 0.6f, 0.01f);

  // Frequency 0 is a rigid rod: a pendulum keeps its length under gravity.
  Rigidbody2D* bob = Body("bob", {0.5f, 0.0f}, {0.05f, 0.05f});
  auto* rod = bob->Owner()->AddComponent<SpringJoint2D>();
  rod->SetConnectedAnchor({0.0f, 0.0f});
  rod->SetFrequency(0.0f);
  // Equals the bob's starting distance, so the rod begins without a correction. The bob's right
  // edge at 0.525 also clears the ball, whose left edge rests near 0.55.
  rod->SetDistance(0.5f);
  float lowest = 0.0f;
  for (int i = 0; i < 50; ++i) {
    Steps(1);
    ASSERT_NEAR(glm::length(glm::vec2(bob->Owner()->Position())), 0.5f, 0.01f) << "step " << i;
    lowest = std::min(lowest, bob->Owner()->Position().y);
  }
  EXPECT_LT(lowest, -0.49f);  // it swung through the bottom
}

TEST_F(SpringTest, DestroyingTheConnectedBodyLeavesTheSpringSlack) {
  SceneObject* post = Object("post", {0.0f, 0.0f});
  Rigidbody2D* a = Body("a", {1.0f, 0.0f}, {0.1f, 0.1f});
  a->SetGravityScale(0.0f);
  auto* s = post->AddComponent<SpringJoint2D>();
  s->SetConnectedBody(a);
  Steps(5);
  ASSERT_TRUE(s->IsJointActive());
  scene.Destroy(a->Owner());
  // Checked before any step: the joint must go with the body, not at the next tick.
  EXPECT_FALSE(s->IsJointActive());
  Steps(5);
  EXPECT_FALSE(s->IsJointActive());  // not silently re-tied to the world

  Rigidbody2D* b = Body("b", {1.0f, 0.0f}, {0.1f, 0.1f});
  b->SetGravityScale(0.0f);
  s->SetConnectedBody(b);
  Steps(5);
  EXPECT_TRUE(s->IsJointActive());
  EXPECT_LT(b->Owner()->Position().x, 1.0f);
  scene.Destroy(post);
  Steps(5);
  // Destroying the spring's own object must remove its joint too, though b lives on.
  EXPECT_EQ(world.Box2DWorld().GetJointCount(), 0);
}

}  // namespace
