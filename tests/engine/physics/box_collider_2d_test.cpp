/*
 * Drives box colliders through a stepped physics world and checks their shape, their attachment to
 * bodies and the contacts they report. Tests build walls without a body and bodies that fall or
 * float, step the scene, then look at positions, overlap queries or a log. Contacts reach the log
 * by two routes, events on a collider and listener components on the objects, and both write to
 * the same vector so their order can be compared. Changes to transforms and colliders made between
 * steps take effect at a following step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "physics_test_util.h"

using namespace engine;
using physics_test::kStep;
using physics_test::PhysicsTest;

namespace {

// Records what the contact listeners of its object hear.
struct ColliderListener : Component, TriggerListener2D {
  // The callbacks write through this pointer, so it must be set before the first contact; Listen
  // does that.
  std::vector<std::string>* log = nullptr;
  std::string who;
  void OnTriggerEnter2D(BoxCollider2D& other) override { log->push_back(who + " enter " + other.Owner()->Name()); }
  void OnTriggerExit2D(BoxCollider2D& other) override { log->push_back(who + " exit " + other.Owner()->Name()); }
  void OnCollisionEnter2D(BoxCollider2D& other) override { log->push_back(who + " hit " + other.Owner()->Name()); }
  void OnCollisionExit2D(BoxCollider2D& other) override { log->push_back(who + " left " + other.Owner()->Name()); }
};

struct ColliderTest : PhysicsTest {
  std::vector<std::string> log;
  ColliderListener* Listen(SceneObject* o, const std::string& who) {
    auto* l = o->AddComponent<ColliderListener>();
    l->log = &log;
    l->who = who;
    return l;
  }
  void Watch(BoxCollider2D* c, const std::string& who) {
    c->TriggerEntered += [this, who](BoxCollider2D* o) {
      // Box2D forbids creating or destroying bodies while its world is locked, so events have to
      // be raised after the step for handlers to be free to do so.
      EXPECT_FALSE(world.Box2DWorld().IsLocked());
      log.push_back(who + " event enter " + o->Owner()->Name());
    };
    c->TriggerExited += [this, who](BoxCollider2D* o) { log.push_back(who + " event exit " + o->Owner()->Name()); };
  }
};

// The top is -0.5, the parent's height, plus the offset and half the size, both scaled. For
// offset_scaled that is -0.5 + (0.1 + 0.1) x 2 = -0.1; for own_scale it is -0.5 + 0.1 x 3 = -0.2.
struct ScaleCase {
  const char* name;
  glm::vec3 parentScale;
  glm::vec3 scale;
  glm::vec2 size;
  glm::vec2 offset;
  float expectedTop;  // world y of the ground's top face
};
class ColliderScaleTest : public ColliderTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ColliderScaleTest, WorldSizeFollowsTheLossyScaleAndOffset) {
  const ScaleCase& c = GetParam();
  SceneObject* parent = Object("parent", {0.0f, -0.5f});
  parent->SetLocalScale(c.parentScale);
  SceneObject* ground = Object("ground", {0.0f, 0.0f}, parent);
  ground->SetLocalScale(c.scale);
  auto* col = ground->AddComponent<BoxCollider2D>();
  col->SetSize(c.size);
  col->SetOffset(c.offset);
  // The absolute value matters in the mirrored row, where a negative scale must still give a
  // positive size.
  EXPECT_NEAR(col->WorldSize().y, std::abs(c.size.y * c.scale.y * c.parentScale.y), 1e-6f);

  Rigidbody2D* box = Body("box", {0.0f, 0.5f}, {0.1f, 0.1f});
  Steps(150);
  // The box is 0.1 high, so at rest its centre is 0.05 above the face. The two point checks then
  // fix the face to within 0.005 on either side.
  EXPECT_NEAR(box->Owner()->Position().y, c.expectedTop + 0.05f, 0.002f);
  EXPECT_TRUE(col->OverlapPoint({0.0f, c.expectedTop - 0.005f}));
  EXPECT_FALSE(col->OverlapPoint({0.0f, c.expectedTop + 0.005f}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ColliderScaleTest,
    ::testing::Values(ScaleCase{"unscaled", glm::vec3(1), glm::vec3(1), {2.0f, 0.2f}, {0, 0}, -0.4f},
                      ScaleCase{"own_scale", glm::vec3(1), {1.0f, 3.0f, 1.0f}, {2.0f, 0.2f}, {0, 0}, -0.2f},
                      ScaleCase{"parent_scale", {1.0f, 2.0f, 1.0f}, glm::vec3(1), {2.0f, 0.2f}, {0, 0}, -0.3f},
                      ScaleCase{"mirrored", {-1.0f, -1.0f, 1.0f}, glm::vec3(1), {2.0f, 0.2f}, {0, 0}, -0.4f},
                      ScaleCase{"offset_scaled", glm::vec3(1), {1.0f, 2.0f, 1.0f}, {2.0f, 0.2f}, {0, 0.1f}, -0.1f}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(ColliderTest, AScaleAnimationReshapesTheColliderEveryStep) {
  BoxCollider2D* ground = Wall("ground", {0.0f, -0.5f}, {2.0f, 0.2f});
  // Starts exactly at rest: the ground's top is at -0.4 and half the box is 0.1.
  Rigidbody2D* box = Body("box", {0.0f, -0.3f}, {0.2f, 0.2f});
  Steps(20);
  for (int i = 1; i <= 50; ++i) {  // the ground grows to twice its height: the box rides up
    // Half the ground's height grows from 0.1 to 0.2, or 0.002 a step, so the box is lifted gently
    // and ends at -0.2.
    ground->Owner()->SetLocalScale({1.0f, 1.0f + i / 50.0f, 1.0f});
    Steps(1);
  }
  Steps(30);
  EXPECT_NEAR(box->Owner()->Position().y, -0.5f + 0.2f + 0.1f, 0.003f);
  // Scaled to nothing it takes no part, and comes back when it has a size again.
  ground->Owner()->SetLocalScale({1.0f, 0.0f, 1.0f});
  Steps(1);
  EXPECT_FALSE(ground->IsSimulated());
  ground->Owner()->SetLocalScale({1.0f, 1.0f, 1.0f});
  Steps(1);
  EXPECT_TRUE(ground->IsSimulated());
}

TEST_F(ColliderTest, RotatedChildColliderIsPartOfItsParentsBody) {
  Rigidbody2D* body = Body("body", {0.0f, 0.0f}, {0.0f, 0.0f});
  body->SetGravityScale(0.0f);
  SceneObject* arm = Object("arm", {0.5f, 0.0f}, body->Owner());
  arm->SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
  auto* c = arm->AddComponent<BoxCollider2D>();
  c->SetSize({0.4f, 0.1f});  // turned: 0.1 wide, 0.4 tall in the world
  // A twin on the other side keeps the centre of mass at the origin.
  SceneObject* twin = Object("twin", {-0.5f, 0.0f}, body->Owner());
  twin->SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
  twin->AddComponent<BoxCollider2D>()->SetSize({0.4f, 0.1f});
  Steps(1);
  EXPECT_EQ(c->AttachedRigidbody(), body);
  // Turned, the arm covers x from 0.45 to 0.55 and y from -0.2 to 0.2. Unturned it would miss this
  // point and cover the next one, at x = 0.58.
  EXPECT_EQ(world.OverlapPoint({0.5f, 0.18f}), c);
  EXPECT_EQ(world.OverlapPoint({0.58f, 0.0f}), nullptr);
  // Without this the spin would decay and the arm would fall short of the quarter turn.
  body->SetAngularDamping(0.0f);
  body->SetAngularVelocity(90.0f);
  Steps(50);  // a quarter turn: the arm now points up
  // The arm's centre is now at (0, 0.5) and its long side lies along x, from -0.2 to 0.2.
  EXPECT_EQ(world.OverlapPoint({-0.18f, 0.5f}), c);
  EXPECT_EQ(world.OverlapPoint({0.5f, 0.0f}), nullptr);
}

TEST_F(ColliderTest, DisabledColliderLetsBodiesThrough) {
  BoxCollider2D* ground = Wall("ground", {0.0f, -0.5f}, {2.0f, 0.2f});
  ground->SetEnabled(false);
  Rigidbody2D* box = Body("box", {0.0f, 0.0f}, {0.2f, 0.2f});
  Steps(25);
  // The ground's underside is at -0.6 and half the box is 0.1, so below -0.7 the box has passed it
  // completely.
  EXPECT_LT(box->Owner()->Position().y, -0.7f);
  ground->SetEnabled(true);
  box->Owner()->SetLocalPosition({0.0f, 0.0f, 0.0f});
  // Moving the object does not stop the body; it would otherwise keep the speed of its fall.
  box->SetVelocity({0.0f, 0.0f});
  Steps(100);
  EXPECT_NEAR(box->Owner()->Position().y, -0.3f, 0.002f);
}

TEST_F(ColliderTest, TriggerReportsTheOtherColliderOnceOnEnterAndOnExit) {
  BoxCollider2D* line = Wall("outline", {0.0f, -0.5f}, {2.0f, 0.1f}, true);
  Rigidbody2D* ball = Body("ball", {0.0f, 0.0f}, {0.1f, 0.1f});
  Listen(ball->Owner(), "ball");
  Listen(line->Owner(), "line");
  Watch(line, "line");
  int frame = 0, enteredAt = -1;
  line->TriggerEntered += [&](BoxCollider2D*) { enteredAt = frame; };
  // Ticks one step at a time so that the handler above can note the step in which it was called.
  for (frame = 0; frame < 40; ++frame) scene.Tick(kStep);
  // For each change the collider's event comes first, then the listener on the trigger's object,
  // then the one on the other object. An entry begins with the label given to Listen or Watch and
  // ends with the other object's name, hence "line" and "outline".
  EXPECT_EQ(log, (std::vector<std::string>{"line event enter ball", "line enter ball", "ball enter outline",
                                           "line event exit ball", "line exit ball", "ball exit outline"}));
  // It fell through: a trigger does not push. It entered when its bottom reached the line's top
  // (a drop of 0.4 units takes ~0.286 s).
  EXPECT_LT(ball->Owner()->Position().y, -0.6f);
  EXPECT_NEAR(enteredAt * kStep, 0.286f, 3 * kStep);
}

TEST_F(ColliderTest, ListenersOnTheBodysObjectHearChildColliders) {
  Wall("outline", {0.0f, -0.5f}, {2.0f, 0.1f}, true);
  Rigidbody2D* ball = Body("ball", {0.0f, 0.0f}, {0.0f, 0.0f});
  // The collider sits on a child while the listener is on the body's object, so the contact has to
  // be passed up to the body.
  Object("shape", {0.0f, 0.0f}, ball->Owner())->AddComponent<BoxCollider2D>()->SetSize({0.1f, 0.1f});
  Listen(ball->Owner(), "ball");
  Steps(40);
  EXPECT_EQ(log, (std::vector<std::string>{"ball enter outline", "ball exit outline"}));
}

TEST_F(ColliderTest, CollisionEnterWhenLandingOnASolidCollider) {
  BoxCollider2D* ground = Wall("ground", {0.0f, -0.5f}, {2.0f, 0.2f});
  Rigidbody2D* box = Body("box", {0.0f, 0.0f}, {0.2f, 0.2f});
  Listen(box->Owner(), "box");
  Steps(100);
  // The box rests on the ground for many of these steps, yet the contact is reported only when it
  // begins.
  EXPECT_EQ(log, (std::vector<std::string>{"box hit ground"}));
  ground->SetEnabled(false);
  Steps(2);
  EXPECT_EQ(log, (std::vector<std::string>{"box hit ground", "box left ground"}));
}

TEST_F(ColliderTest, AnAnimatedColliderSweepsIntoASleepingBody) {
  // A bat on an animated transform (no body of its own) swings into a ball floating at rest.
  Rigidbody2D* ball = Body("ball", {0.5f, 0.0f}, {0.1f, 0.1f}, BodyType2D::Dynamic, true);
  ball->SetGravityScale(0.0f);
  Listen(ball->Owner(), "ball");
  BoxCollider2D* bat = Wall("bat", {-0.5f, 0.0f}, {0.1f, 0.3f});
  Steps(60);
  // The ball has to be asleep here, or the test would not show that a moving collider without a
  // body still finds it.
  ASSERT_FALSE(ball->IsAwake());
  for (int i = 1; i <= 50 && log.empty(); ++i) {
    // Both half widths are 0.05, so they touch with the bat at x = 0.4. The loop ends at the first
    // entry, at most about one 0.04 step late, which the tolerance below allows.
    bat->Owner()->SetLocalPosition({-0.5f + 0.04f * i, 0.0f, 0.0f});
    Steps(1);
  }
  EXPECT_EQ(log, (std::vector<std::string>{"ball enter bat"}));
  // The bat's left edge reached the ball's: 0.9 units of travel minus their half widths.
  EXPECT_NEAR(bat->Owner()->Position().x, 0.5f - 0.1f, 0.041f);
}

TEST_F(ColliderTest, HandlersMayDestroyEitherSide) {
  BoxCollider2D* line = Wall("outline", {0.0f, -0.5f}, {2.0f, 0.1f}, true);
  Body("ball", {0.0f, 0.0f}, {0.1f, 0.1f});
  Rigidbody2D* other = Body("other", {0.5f, 0.0f}, {0.1f, 0.1f});
  Listen(line->Owner(), "line");
  // The first to hear it destroys both objects of the contact, and one more body for good measure.
  int calls = 0;
  // Both bodies start at the same height and reach the line in the same step, so a second pair is
  // waiting when this runs. It also destroys the collider whose event is being raised. It must not
  // run twice, as its captured pointers are dead afterwards.
  line->TriggerEntered += [&](BoxCollider2D* o) {
    ++calls;
    scene.Destroy(o->Owner());
    scene.Destroy(line->Owner());
    scene.Destroy(other->Owner());
  };
  Steps(40);
  EXPECT_EQ(calls, 1);  // the other pair of that step lost both sides before its turn
  EXPECT_TRUE(log.empty());  // the listener's object was gone before it was called
  EXPECT_EQ(world.Box2DWorld().GetBodyCount(), 0);
  // Further steps show that nothing still refers to the destroyed objects.
  Steps(5);
}

TEST_F(ColliderTest, ABallThatDisablesItsColliderReactsOnce) {
  BoxCollider2D* bat = Wall("bat", {0.0f, -0.3f}, {2.0f, 0.05f}, true);
  Wall("outline", {0.0f, -0.6f}, {2.0f, 0.05f}, true);
  Rigidbody2D* ball = Body("ball", {0.0f, 0.0f}, {0.1f, 0.1f});
  BoxCollider2D* own = ball->Owner()->GetComponent<BoxCollider2D>();
  Listen(bat->Owner(), "bat");
  own->TriggerEntered += [&](BoxCollider2D* o) {
    log.push_back("ball enter " + o->Owner()->Name());
    // Disables the collider from inside its own event. The bat is still told of the end, and the
    // ball falls past the outline at -0.6 without entering it.
    own->SetEnabled(false);
  };
  Steps(60);
  // The bat hears the end at the next step; the out line is never reached.
  EXPECT_EQ(log, (std::vector<std::string>{"bat enter ball", "ball enter bat", "bat exit ball"}));
  EXPECT_LT(ball->Owner()->Position().y, -0.8f);
}

TEST_F(ColliderTest, TurningATriggerSolidEndsTheTriggerAndStartsACollision) {
  BoxCollider2D* pad = Wall("pad", {0.0f, -0.5f}, {2.0f, 0.2f}, true);
  Rigidbody2D* box = Body("box", {0.0f, -0.45f}, {0.1f, 0.1f});
  // Without gravity the box stays inside the pad, so only the switch to solid can end the trigger
  // contact.
  box->SetGravityScale(0.0f);
  Listen(box->Owner(), "box");
  Steps(2);
  pad->SetTrigger(false);
  Steps(2);
  ASSERT_GE(log.size(), 3u);
  // Once solid, the pad may push the box out and so add later entries; only the first three are
  // fixed.
  log.resize(3);
  EXPECT_EQ(log, (std::vector<std::string>{"box enter pad", "box exit pad", "box hit pad"}));
}

TEST_F(ColliderTest, OverlapBoxFindsEachColliderOnce) {
  BoxCollider2D* a = Wall("a", {0.0f, 0.0f}, {0.2f, 0.2f});
  BoxCollider2D* b = Wall("b", {0.5f, 0.0f}, {0.2f, 0.2f});
  Wall("c", {0.0f, 0.8f}, {0.2f, 0.2f});
  // The query's right edge at 0.45 only cuts into b, which begins at 0.4: a partial overlap
  // counts. c begins at y = 0.7, above the query.
  auto found = world.OverlapBox({-0.2f, -0.2f}, {0.45f, 0.2f});
  // Sorted by id so the comparison does not depend on the order of the query's results. A collider
  // found twice would make the list too long.
  std::sort(found.begin(), found.end(), [](auto* x, auto* y) { return x->Id() < y->Id(); });
  EXPECT_EQ(found, (std::vector<BoxCollider2D*>{a, b}));
}

}  // namespace
