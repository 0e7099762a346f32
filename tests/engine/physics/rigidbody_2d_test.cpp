#include <gtest/gtest.h>

#include <cmath>

#include "physics_test_util.h"

using namespace engine;
using physics_test::kStep;
using physics_test::PhysicsTest;

namespace {

struct FallCase {
  const char* name;
  float gravityScale;
  float frameDelta;  // several fixed steps per frame must give the same fall
  int frames;
  glm::vec3 parentScale;
  float parentRotation;  // degrees about z
};

class FallTest : public PhysicsTest, public ::testing::WithParamInterface<FallCase> {};

TEST_P(FallTest, FallsAsUnderConstantGravityInWorldUnits) {
  const FallCase& c = GetParam();
  SceneObject* parent = Object("parent", {0.3f, 0.2f});
  parent->SetLocalScale(c.parentScale);
  parent->SetLocalEulerAngles({0.0f, 0.0f, c.parentRotation});
  Rigidbody2D* rb = Body("box", {0.0f, 0.0f}, {0.1f, 0.1f}, BodyType2D::Dynamic, false, parent);
  rb->SetGravityScale(c.gravityScale);
  const glm::vec3 start = rb->Owner()->Position();

  for (int i = 0; i < c.frames; ++i) scene.Tick(c.frameDelta);

  const int steps = static_cast<int>(world.StepCount());
  ASSERT_EQ(steps, static_cast<int>(std::lround(c.frames * c.frameDelta / kStep)));
  const float g = 9.81f * c.gravityScale, t = steps * kStep;
  const float analytic = 0.5f * g * t * t;
  // Symplectic Euler falls further than the exact curve by g·dt·t/2; allow that and a little.
  const glm::vec3 now = rb->Owner()->Position();
  EXPECT_NEAR(start.y - now.y, analytic, 0.6f * g * kStep * t);
  EXPECT_NEAR(now.x, start.x, 1e-4f);
  EXPECT_NEAR(now.z, start.z, 1e-6f);
  EXPECT_NEAR(rb->Velocity().y, -g * t, 1e-3f);
  EXPECT_NEAR(rb->Position().y, now.y, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FallTest,
    ::testing::Values(FallCase{"half_second", 1.0f, kStep, 25, glm::vec3(1.0f), 0.0f},
                      FallCase{"several_steps_per_frame", 1.0f, 0.05f, 10, glm::vec3(1.0f), 0.0f},
                      FallCase{"low_gravity_scale", 0.3f, kStep, 40, glm::vec3(1.0f), 0.0f},
                      FallCase{"scaled_rotated_parent", 1.0f, kStep, 25, glm::vec3(2.0f, 0.5f, 1.0f), 90.0f}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(PhysicsTest, GravityIsConfigurableAndWakesRestingBodies) {
  Wall("ground", {0.0f, -0.5f}, {2.0f, 0.2f});
  Rigidbody2D* box = Body("box", {0.0f, -0.3f}, {0.2f, 0.2f});
  Steps(60);
  ASSERT_FALSE(box->IsAwake());
  world.SetGravity({2.0f, 0.0f});
  Steps(25);
  // Sliding off sideways: friction on the ground no longer matters once it is in the air.
  EXPECT_GT(box->Owner()->Position().x, 0.1f);
  EXPECT_NEAR(box->Velocity().y, 0.0f, 1e-3f);
}

TEST_F(PhysicsTest, UnderScaledRotatedParentTheLocalTransformCarriesTheWorldMotion) {
  SceneObject* parent = Object("parent", {0.0f, 0.0f});
  parent->SetLocalScale({2.0f, 2.0f, 1.0f});
  parent->SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
  Rigidbody2D* rb = Body("box", {0.0f, 0.0f}, {0.1f, 0.1f}, BodyType2D::Dynamic, false, parent);
  rb->SetGravityScale(0.0f);
  rb->SetAngularDamping(0.0f);
  rb->SetVelocity({1.0f, 0.0f});     // world +x
  rb->SetAngularVelocity(45.0f);     // degrees per second, world
  Steps(50);                         // one second
  EXPECT_NEAR(rb->Owner()->Position().x, 1.0f, 1e-3f);
  EXPECT_NEAR(rb->Owner()->Position().y, 0.0f, 1e-3f);
  // The parent turns local +y onto world -x and doubles lengths: one world unit along +x is half
  // a unit along local -y.
  EXPECT_NEAR(rb->Owner()->LocalPosition().x, 0.0f, 1e-3f);
  EXPECT_NEAR(rb->Owner()->LocalPosition().y, -0.5f, 1e-3f);
  EXPECT_NEAR(rb->Rotation(), 90.0f + 45.0f, 0.5f);  // the body turns in the world
  const glm::vec3 xAxis = rb->Owner()->Rotation() * glm::vec3(1, 0, 0);
  EXPECT_NEAR(glm::degrees(std::atan2(xAxis.y, xAxis.x)), 90.0f + 45.0f, 0.5f);
}

struct GroundCase {
  const char* name;
  bool groundHasStaticBody;
};
class LandingTest : public PhysicsTest, public ::testing::WithParamInterface<GroundCase> {};

TEST_P(LandingTest, LandsOnAStaticBoxWhereItIsDrawnAndStops) {
  if (GetParam().groundHasStaticBody) {
    Body("ground", {0.0f, -0.5f}, {2.0f, 0.2f}, BodyType2D::Static);
  } else {
    Wall("ground", {0.0f, -0.5f}, {2.0f, 0.2f});
  }
  Rigidbody2D* box = Body("box", {0.0f, 0.3f}, {0.2f, 0.2f});
  Steps(150);
  // Ground top at -0.4, box half height 0.1: the visible gap stays under a pixel of a 1000 px screen.
  EXPECT_NEAR(box->Owner()->Position().y, -0.3f, 0.002f);
  EXPECT_NEAR(box->Owner()->Position().x, 0.0f, 1e-3f);
  EXPECT_NEAR(box->Rotation(), 0.0f, 0.1f);
  EXPECT_LT(glm::length(box->Velocity()), 1e-3f);
  EXPECT_FALSE(box->IsAwake());
  EXPECT_EQ(scene.GetSystem<PhysicsWorld2D>()->NextFrameDue(), kNoFrameDue) << "a body asleep asks for no frames";
  // Asleep, it leaves its transform alone.
  const glm::vec3 rest = box->Owner()->LocalPosition();
  Steps(10);
  EXPECT_EQ(box->Owner()->LocalPosition(), rest);
}

INSTANTIATE_TEST_SUITE_P(Cases, LandingTest,
                         ::testing::Values(GroundCase{"collider_only", false}, GroundCase{"static_body", true}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(PhysicsTest, KinematicBodyFollowsItsAnimatedTransformAndPushes) {
  Rigidbody2D* paddle = Body("paddle", {-0.6f, 0.0f}, {0.2f, 0.4f}, BodyType2D::Kinematic);
  Rigidbody2D* crate = Body("crate", {0.0f, 0.0f}, {0.2f, 0.2f});
  crate->SetGravityScale(0.0f);
  for (int i = 1; i <= 50; ++i) {
    const float t = i * kStep;
    paddle->Owner()->SetLocalPosition({-0.6f + 0.5f * t, 0.0f, 0.0f});
    paddle->Owner()->SetLocalEulerAngles({0.0f, 0.0f, 20.0f * t});
    scene.Tick(kStep);
    // The body lands on the transform each step; the transform is never written to.
    ASSERT_NEAR(paddle->Position().x, -0.6f + 0.5f * t, 1e-4f) << "step " << i;
    ASSERT_NEAR(paddle->Rotation(), 20.0f * t, 1e-2f);
    ASSERT_EQ(paddle->Owner()->LocalPosition().x, -0.6f + 0.5f * t);
  }
  EXPECT_NEAR(paddle->Velocity().x, 0.5f, 1e-3f);
  EXPECT_NEAR(paddle->AngularVelocity(), 20.0f, 0.05f);
  // It moved 0.25 units: the crate in its way was pushed.
  EXPECT_GT(crate->Owner()->Position().x, 0.02f);

  // A jump beyond Box2D's per-step travel cap still lands exactly.
  paddle->Owner()->SetLocalPosition({3.0f, 0.5f, 0.0f});
  Steps(1);
  EXPECT_NEAR(paddle->Position().x, 3.0f, 1e-4f);
  EXPECT_NEAR(paddle->Position().y, 0.5f, 1e-4f);
  // Standing still, it reports no motion.
  Steps(1);
  EXPECT_NEAR(glm::length(paddle->Velocity()), 0.0f, 1e-5f);
}

TEST_F(PhysicsTest, KinematicChildFollowsAMovingParent) {
  SceneObject* arm = Object("arm", {0.0f, 0.0f});
  Rigidbody2D* hand = Body("hand", {0.5f, 0.0f}, {0.1f, 0.1f}, BodyType2D::Kinematic, false, arm);
  for (int i = 1; i <= 20; ++i) {
    arm->SetLocalEulerAngles({0.0f, 0.0f, 4.5f * i});  // a quarter turn in 20 steps
    scene.Tick(kStep);
  }
  EXPECT_NEAR(hand->Position().x, 0.0f, 1e-4f);
  EXPECT_NEAR(hand->Position().y, 0.5f, 1e-4f);
  EXPECT_NEAR(hand->Rotation(), 90.0f, 1e-2f);
}

TEST_F(PhysicsTest, SwitchingBodyTypeAtRunTime) {
  Rigidbody2D* rb = Body("box", {0.0f, 0.0f}, {0.1f, 0.1f});
  Steps(10);
  const float fallen = rb->Owner()->Position().y;
  ASSERT_LT(fallen, -0.05f);

  rb->SetBodyType(BodyType2D::Kinematic);  // the transform drives: it hangs where it is
  Steps(10);
  EXPECT_FLOAT_EQ(rb->Owner()->Position().y, fallen);
  EXPECT_NEAR(glm::length(rb->Velocity()), 0.0f, 1e-5f);

  rb->SetBodyType(BodyType2D::Static);
  rb->Owner()->SetLocalPosition({0.4f, 0.2f, 0.0f});  // a static body teleports with its transform
  Steps(5);
  EXPECT_NEAR(rb->Position().x, 0.4f, 1e-5f);
  EXPECT_NEAR(rb->Position().y, 0.2f, 1e-5f);

  rb->SetBodyType(BodyType2D::Dynamic);  // falls again from rest at the new place
  Steps(10);
  const float t = 10 * kStep;
  EXPECT_NEAR(rb->Owner()->Position().x, 0.4f, 1e-4f);
  EXPECT_NEAR(0.2f - rb->Owner()->Position().y, 0.5f * 9.81f * t * t, 0.6f * 9.81f * kStep * t);
}

TEST_F(PhysicsTest, KinematicToDynamicKeepsTheMomentumOfTheTransform) {
  // A strip dragged by the finger and let go keeps gliding.
  Rigidbody2D* strip = Body("strip", {0.0f, 0.0f}, {1.0f, 0.2f}, BodyType2D::Kinematic);
  strip->SetGravityScale(0.0f);
  strip->SetAngularDamping(0.0f);
  for (int i = 1; i <= 10; ++i) {
    strip->Owner()->SetLocalPosition({1.5f * i * kStep, 0.0f, 0.0f});
    scene.Tick(kStep);
  }
  strip->SetBodyType(BodyType2D::Dynamic);
  Steps(10);
  EXPECT_NEAR(strip->Velocity().x, 1.5f, 1e-3f);
  EXPECT_NEAR(strip->Owner()->Position().x, 1.5f * 20 * kStep, 1e-3f);
}

TEST_F(PhysicsTest, MovingADynamicBodysTransformTeleportsIt) {
  Rigidbody2D* rb = Body("ball", {0.0f, 0.0f}, {0.1f, 0.1f});
  Steps(10);
  rb->Owner()->SetLocalPosition({0.7f, 0.5f, 0.0f});
  rb->SetVelocity({0.0f, 0.0f});
  Steps(1);
  EXPECT_NEAR(rb->Owner()->Position().x, 0.7f, 1e-4f);
  EXPECT_NEAR(rb->Owner()->Position().y, 0.5f - 9.81f * kStep * kStep, 1e-4f);
}

struct ForceCase {
  const char* name;
  ForceMode2D mode;
  float mass;
  glm::vec2 boxSize;  // the mass is set, so the size must not matter
  float expectedVx;   // after one step
};
class ForceTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceTest, ForceChangesVelocityByForceOverMassInWorldUnits) {
  const ForceCase& c = GetParam();
  Rigidbody2D* rb = Body("ball", {0.0f, 0.0f}, c.boxSize);
  rb->SetGravityScale(0.0f);
  rb->SetMass(c.mass);
  rb->AddForce({10.0f, 0.0f}, c.mode);
  Steps(1);
  EXPECT_NEAR(rb->Velocity().x, c.expectedVx, 1e-4f);
  Steps(1);  // a force lasts one step; it is not applied again
  EXPECT_NEAR(rb->Velocity().x, c.expectedVx, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ForceTest,
    ::testing::Values(ForceCase{"force", ForceMode2D::Force, 2.0f, {0.2f, 0.2f}, 10.0f / 2.0f * kStep},
                      ForceCase{"force_big_box", ForceMode2D::Force, 2.0f, {1.0f, 1.0f}, 10.0f / 2.0f * kStep},
                      ForceCase{"impulse", ForceMode2D::Impulse, 2.0f, {0.2f, 0.2f}, 5.0f},
                      ForceCase{"impulse_no_collider", ForceMode2D::Impulse, 0.5f, {0.0f, 0.0f}, 20.0f}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(PhysicsTest, TorqueTurnsByTorqueOverInertiaOfTheShape) {
  Rigidbody2D* rb = Body("plate", {0.0f, 0.0f}, {1.0f, 1.0f});
  rb->SetGravityScale(0.0f);
  rb->SetAngularDamping(0.0f);
  rb->SetMass(3.0f);
  Steps(1);
  // A unit square of mass m: I = m (w² + h²) / 12.
  EXPECT_NEAR(rb->Inertia(), 3.0f * 2.0f / 12.0f, 0.02f);
  rb->AddTorque(1.0f, ForceMode2D::Impulse);
  EXPECT_NEAR(glm::radians(rb->AngularVelocity()), 1.0f / rb->Inertia(), 1e-3f);
  const float before = rb->AngularVelocity();
  rb->AddTorque(0.5f);  // over one step
  Steps(1);
  EXPECT_NEAR(glm::radians(rb->AngularVelocity() - before), 0.5f / rb->Inertia() * kStep, 1e-3f);
}

TEST_F(PhysicsTest, InactiveObjectLeavesTheSimulationAndComesBackWhereItWasPut) {
  Wall("ground", {0.0f, -0.5f}, {2.0f, 0.2f});
  Rigidbody2D* rb = Body("box", {0.0f, 0.0f}, {0.2f, 0.2f});
  rb->Owner()->SetActive(false);
  Steps(20);
  EXPECT_FLOAT_EQ(rb->Owner()->Position().y, 0.0f);
  rb->Owner()->SetLocalPosition({0.5f, -0.2f, 0.0f});
  rb->Owner()->SetActive(true);
  Steps(100);
  EXPECT_NEAR(rb->Owner()->Position().x, 0.5f, 1e-3f);
  EXPECT_NEAR(rb->Owner()->Position().y, -0.3f, 0.002f);
}

TEST_F(PhysicsTest, DestroyingBodiesAndCollidersBetweenAndAfterStepsIsSafe) {
  Wall("ground", {0.0f, -0.5f}, {2.0f, 0.2f});
  Rigidbody2D* a = Body("a", {0.0f, -0.3f}, {0.2f, 0.2f});
  Rigidbody2D* b = Body("b", {0.0f, -0.1f}, {0.2f, 0.2f});
  SceneObject* bObject = b->Owner();
  SceneObject* child = bObject->CreateChild("child");
  child->AddComponent<BoxCollider2D>()->SetSize({0.1f, 0.1f});
  Steps(5);
  scene.Destroy(static_cast<Component*>(b));  // its colliders fall back to static ones of their own
  Steps(5);
  EXPECT_TRUE(child->GetComponent<BoxCollider2D>()->IsSimulated());
  EXPECT_EQ(child->GetComponent<BoxCollider2D>()->AttachedRigidbody(), nullptr);
  scene.Destroy(a->Owner());
  scene.Destroy(bObject);
  Steps(5);
  EXPECT_EQ(world.Box2DWorld().GetBodyCount(), 1);  // the ground
}

}  // namespace
