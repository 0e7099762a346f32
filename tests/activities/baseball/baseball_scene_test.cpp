// The baseball scene objects in small scenes on the simulated clock (one 0.02 s fixed step a
// frame): what a ball reacts to, the right-ball forces in turn, the pitch's force on every screen
// shape, the bat's collider through the swing, and the batter's bat under the finger.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "activities/baseball/ball_2d.h"
#include "activities/baseball/balls_generator.h"
#include "activities/baseball/baseball_gusto.h"
#include "activities/baseball/baseball_gusto_arms.h"
#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/physics_world_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/scene.h"
#include "engine/log.h"
#include "engine/screen.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/widget.h"
#include "ui_kit/object_template.h"

namespace {

using engine::SceneObject;

constexpr float kStep = 0.02f;

// A small world of its own (several may live at once): one 0.02 s frame per step.
struct World {
  engine::Scene scene;
  // Members are built in the order they are declared, so the scene has to stand above this
  // reference, which is obtained from it.
  engine::PhysicsWorld2D& world = engine::PhysicsWorld2D::Of(scene);

  void Steps(int n) {
    // The clock moves only here, so a count of steps is a length of time: 30 steps are 0.6 s.
    for (int i = 0; i < n; ++i) scene.Tick(kStep);
  }
  SceneObject* Object(const std::string& name, glm::vec2 pos, SceneObject* parent = nullptr) {
    SceneObject* o = scene.CreateObject(name, parent);
    o->SetLocalPosition(glm::vec3(pos, 0.0f));
    return o;
  }
  // A wall gets a collider and no rigidbody. It is solid by default, while Body makes a trigger by
  // default, so callers that want a sensor have to pass true.
  engine::BoxCollider2D* Wall(const std::string& name, glm::vec2 pos, glm::vec2 size, bool trigger = false) {
    auto* c = Object(name, pos)->AddComponent<engine::BoxCollider2D>();
    c->SetSize(size);
    c->SetTrigger(trigger);
    return c;
  }
  // The rigidbody is returned because the callers mostly set velocity, mass or gravity on it; they
  // reach the scene object itself through Owner().
  engine::Rigidbody2D* Body(const std::string& name, glm::vec2 pos, glm::vec2 size, bool trigger = true) {
    SceneObject* o = Object(name, pos);
    auto* rb = o->AddComponent<engine::Rigidbody2D>();
    auto* c = o->AddComponent<engine::BoxCollider2D>();
    c->SetSize(size);
    c->SetTrigger(trigger);
    return rb;
  }
};

// Sets the global screen size for one scope. The old size is read in the initialiser list, before
// the constructor body changes it, and the destructor puts it back so that the next test doesn't
// inherit it. Nested ones must end in reverse order, as locals and members do.
class ScreenSize {
 public:
  ScreenSize(int w, int h) : _w(engine::Screen::Width()), _h(engine::Screen::Height()) { engine::Screen::SetSize(w, h); }
  ~ScreenSize() { engine::Screen::SetSize(_w, _h); }

 private:
  int _w, _h;
};

// A ball in world units, no gravity, moving right at 2 units a second from x = 0.
struct BallFixture : World {
  // Stands first among the members so that the size is already set when the walls and the ball are
  // made.
  ScreenSize screen{1280, 720};
  engine::BoxCollider2D* outLine = Wall("out", {0.5f, 0.0f}, {0.1f, 1.0f}, true);
  engine::BoxCollider2D* bat = Wall("bat", {0.5f, 0.0f}, {0.1f, 1.0f}, true);
  engine::BoxCollider2D* other = Wall("other", {0.5f, 0.0f}, {0.1f, 1.0f}, true);
  Ball2D* ball = nullptr;
  // Turns false once the ball object is destroyed. The raw ball pointer can't tell, so the tests
  // check this handle before they use ball again.
  engine::Handle<SceneObject> ballObject;
  int hits = 0, outs = 0;

  BallFixture() {
    // The ball runs along y = 0, so a wall at (5, 5) can't touch it until a test calls Put.
    for (auto* c : {outLine, bat, other}) c->Owner()->SetLocalPosition({5.0f, 5.0f, 0.0f});  // out of the way
    engine::Rigidbody2D* body = Body("Ball", {0.0f, 0.0f}, {0.2f, 0.2f});
    body->SetGravityScale(0.0f);
    ball = body->Owner()->AddComponent<Ball2D>();
    ballObject = body->Owner();
    ball->SetWord("cat");
    ball->SetColliders(outLine, bat);
    // The handlers keep a pointer to this fixture, so it must stay where it was built and not be
    // copied or moved.
    ball->HitEvent += [this](Ball2D*) { ++hits; };
    ball->OutEvent += [this] { ++outs; };
    Steps(1);
    // Set only after the first frame, so a test starts with the ball still at x = 0. Each later
    // step carries it 2 * 0.02 = 0.04 units, as long as nothing changes its velocity.
    body->SetVelocity({2.0f, 0.0f});
  }
  // Moves a parked wall onto the ball's path at y = 0.
  void Put(engine::BoxCollider2D* c, float x) { c->Owner()->SetLocalPosition({x, 0.0f, 0.0f}); }
};

TEST(BaseballBall, ABallReactsOnceAndOnlyToTheOutLineOrTheBat) {
  struct Case {
    const char* name;
    engine::BoxCollider2D* first;
    engine::BoxCollider2D* second;
    int hits, outs;
  };
  // Each case in a fresh fixture: the cases differ in what the ball meets first and second.
  const std::vector<std::string> names{"out line", "bat", "other then bat", "bat then out line", "out line then bat"};
  // The loop goes over names and not over the cases, because a case holds pointers to the
  // colliders of its own fixture and can be built only once that fixture exists.
  for (const std::string& name : names) {
    BallFixture f;
    std::vector<Case> cases{{"out line", f.outLine, nullptr, 0, 1},
                            {"bat", f.bat, nullptr, 1, 0},
                            {"other then bat", f.other, f.bat, 1, 0},
                            {"bat then out line", f.bat, f.outLine, 1, 0},
                            {"out line then bat", f.outLine, f.bat, 0, 1}};
    // The result is dereferenced unchecked, so each entry in names must match the name of a case
    // letter for letter.
    const Case& c = *std::find_if(cases.begin(), cases.end(), [&](const Case& k) { return name == k.name; });
    f.Put(c.first, 0.4f);
    // The second wall stands further along the path, so the ball comes to 0.4 first and 0.9 after
    // it. At 0.04 units a step, 30 steps make 1.2 units, enough to pass both if the ball keeps its
    // speed.
    if (c.second) f.Put(c.second, 0.9f);
    f.Steps(30);
    // Stops the test if the ball has been destroyed, since the checks below go through the raw
    // pointer.
    ASSERT_TRUE(f.ballObject) << name;
    EXPECT_EQ(f.hits, c.hits) << name;
    EXPECT_EQ(f.outs, c.outs) << name;
    EXPECT_TRUE(f.ball->HasReacted()) << name;
    EXPECT_EQ(f.ball->WasHit(), c.hits == 1) << name;
    EXPECT_FALSE(f.ball->Owner()->GetComponent<engine::BoxCollider2D>()->Enabled()) << name << ": it collides no more";
  }
}

TEST(BaseballBall, AnUntouchedBallThatExpiresOrLeavesTheScreenCountsAsMissedOnce) {
  {
    // Expiry: standing still far from everything.
    BallFixture e;
    e.ball->Owner()->GetComponent<engine::Rigidbody2D>()->SetVelocity({0.0f, 0.0f});
    // 0.5 s is 25 steps. The 20 steps below come to 0.4 s, when nothing may have happened yet, and
    // the next 10 bring it to 0.6 s, past the limit.
    e.ball->TimeToLive = 0.5f;
    e.Steps(20);
    EXPECT_EQ(e.outs, 0);
    e.Steps(10);
    EXPECT_EQ(e.outs, 1) << "its time ran out";
    EXPECT_FALSE(e.ballObject) << "and it is gone";
  }
  {
    // Leaving the screen: falling away below it.
    BallFixture f;
    // 30 steps at 4 units a second take the ball 2.4 units down.
    f.ball->Owner()->GetComponent<engine::Rigidbody2D>()->SetVelocity({0.0f, -4.0f});
    f.Steps(30);
    EXPECT_EQ(f.outs, 1) << "it left the screen";
    EXPECT_FALSE(f.ballObject);
  }
  // A hit ball that falls off the screen is gone quietly.
  BallFixture g;
  // The bat stands at 0.3 and 10 steps cover 0.4 units, so the hit has happened before the ball is
  // sent down.
  g.Put(g.bat, 0.3f);
  g.Steps(10);
  ASSERT_EQ(g.hits, 1);
  // Replaces whatever velocity the hit left, so that the ball is sure to go out through the
  // bottom: 40 steps make 3.2 units.
  g.ball->Owner()->GetComponent<engine::Rigidbody2D>()->SetVelocity({0.0f, -4.0f});
  g.Steps(40);
  EXPECT_EQ(g.outs, 0);
  EXPECT_FALSE(g.ballObject);
}

TEST(BaseballBall, RightBallsTakeTheFourForcesInTurnAcrossBallsAndRounds) {
  // A fresh ball each time, as the page pitches them; the index is shared for the whole run.
  const auto& forces = Ball2D::ForcesForCorrectBall;
  // The index is static and outlives each ball, so without the reset the first force would depend
  // on which tests ran before.
  Ball2D::ResetForceForCorrectBallIndex();
  // Six balls for four forces make the index wrap: 0, 1, 2, 3, 0, 1.
  for (int i = 0; i < 6; ++i) {
    BallFixture f;
    auto* body = f.ball->Owner()->GetComponent<engine::Rigidbody2D>();
    body->SetMass(0.4f);
    f.Steps(1);
    f.ball->FlyAway();
    f.Steps(1);
    // What a single step of the force gives to a ball at rest. The fixture left the ball moving at
    // 2 units a second in x, and that is not part of the sum, so FlyAway has to drop the old
    // velocity and not add to it.
    const glm::vec2 expected = forces[static_cast<size_t>(i % 4)] * Ball2D::FlyAwayForceScale * kStep;
    EXPECT_NEAR(body->Velocity().x, expected.x, 1e-3f) << "ball " << i;
    // The index names the force used last, not the one to come: after the first ball it is 0.
    EXPECT_EQ(Ball2D::ForceForCorrectBallIndex(), i % 4);
    // Shrinking away it is gone after 1.2 s.
    f.Steps(70);
    EXPECT_FALSE(f.ballObject) << "ball " << i;
  }
  // The sixth ball used force 1, so the next in turn is force 2.
  EXPECT_EQ(Ball2D::NextForceForCorrectBall(), forces[2]);
}

TEST(BallsGenerator, TheThrowForceFollowsTheScreensShapeInXOnly) {
  struct Case {
    const char* name;
    int w, h;
    float x;
  };
  // The expected x is 14.4 times width over height: 1920 / 1080 * 14.4 = 25.6, and 2340 / 1080 *
  // 14.4 = 31.2. The second force mirrors the first, and y stays 25 on each shape.
  for (const Case& c : {Case{"4:3", 1440, 1080, -19.2f}, Case{"16:10", 1280, 800, -23.04f},
                        Case{"16:9", 1920, 1080, -25.6f}, Case{"19.5:9", 2340, 1080, -31.2f}}) {
    // Lives for one pass of the loop, so each case begins from the restored size.
    ScreenSize screen(c.w, c.h);
    BallsGenerator generator;
    const auto forces = generator.ScaledThrowForces();
    EXPECT_NEAR(forces[0].x, c.x, 1e-3f) << c.name;
    EXPECT_NEAR(forces[1].x, -c.x, 1e-3f) << c.name;
    EXPECT_FLOAT_EQ(forces[0].y, 25.0f) << c.name;
  }
}

struct GeneratorFixture : World {
  ScreenSize screen{1280, 720};
  SceneObject* right = Object("Right", {1.0f, 0.0f});
  SceneObject* left = Object("Left", {-1.0f, 0.0f});
  BallsGenerator* generator = Object("Machine", {0.0f, 0.0f})->AddComponent<BallsGenerator>();

  GeneratorFixture() {
    // Runs once for each ball pushed, with the throw point as parent. It builds the object through
    // this fixture's scene, so the fixture must outlive the generator's use of the template.
    generator->BallTemplate = FunctionTemplate::Make([this](SceneObject* parent) {
      SceneObject* o = scene.CreateObject("Ball", parent);
      // With no gravity, the throw is what sets the ball moving.
      o->AddComponent<engine::Rigidbody2D>()->SetGravityScale(0.0f);
      o->AddComponent<engine::BoxCollider2D>()->SetTrigger(true);
      SceneObject* label = scene.CreateObject("Word", o);
      o->AddComponent<Ball2D>()->WordLabel = label->AddComponent<engine::UiLabel>();
      return o;
    });
    // The order matters: the first point goes with the first throw force, whose x is negative, so
    // the right point has to come first for balls to fly towards the middle.
    generator->PointsToThrowIn = {right, left};
    // The out line and the bat must be set for the machine to pitch, but they lie 5 units away so
    // that they don't touch a ball just thrown.
    generator->OutLine = Wall("out", {0.0f, -5.0f}, {1.0f, 0.1f}, true);
    generator->HitCollider = Wall("bat", {0.0f, 5.0f}, {1.0f, 0.1f}, true);
  }
};

// Deriving from the fixture lets the test body use its members by name. Run returns void because
// the ASSERT macros leave the function with a plain return.
struct GeneratorFixture_BallsAreNamedAfterTheirWordAndThrownTowardsTheMiddleFromEachPointInTurn : GeneratorFixture { void Run(); };
TEST(BaseballGenerator, BallsAreNamedAfterTheirWordAndThrownTowardsTheMiddleFromEachPointInTurn) { GeneratorFixture_BallsAreNamedAfterTheirWordAndThrownTowardsTheMiddleFromEachPointInTurn().Run(); }
void GeneratorFixture_BallsAreNamedAfterTheirWordAndThrownTowardsTheMiddleFromEachPointInTurn::Run() {
  Ball2D* first = generator->PushBall("cat");
  Ball2D* second = generator->PushBall("dog");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->Owner()->Name(), "Ball cat");
  EXPECT_EQ(first->Owner()->Parent(), right);
  EXPECT_EQ(second->Owner()->Parent(), left);
  EXPECT_EQ(first->WordLabel->Text(), "cat");
  // The force shows in the velocity only after the world has stepped.
  Steps(2);
  EXPECT_LT(first->Owner()->GetComponent<engine::Rigidbody2D>()->Velocity().x, 0.0f) << "from the right, leftwards";
  EXPECT_GT(second->Owner()->GetComponent<engine::Rigidbody2D>()->Velocity().x, 0.0f);
  // Two balls have used up both points, so the turn comes round to the first again.
  EXPECT_EQ(generator->GetPointToThrow(), right) << "back to the first after the last";
  generator->RemoveAllBalls();
  // Checked with no step in between: the balls must have left their parents by the time
  // RemoveAllBalls returns.
  EXPECT_EQ(right->ChildCount() + left->ChildCount(), 0u);
}

TEST(BaseballGenerator, AMachineMissingAPieceRefusesToPitch) {
  struct Case {
    const char* name;
    // Takes one piece away from an otherwise complete machine, so a refusal can only be due to
    // that piece.
    std::function<void(BallsGenerator&)> remove;
    const char* logged;
  };
  for (const Case& c : {Case{"template", [](BallsGenerator& g) { g.BallTemplate = {}; }, "ball template"},
                        Case{"points", [](BallsGenerator& g) { g.PointsToThrowIn.clear(); }, "throw point"},
                        Case{"out line", [](BallsGenerator& g) { g.OutLine.Reset(); }, "out line"},
                        Case{"bat", [](BallsGenerator& g) { g.HitCollider.Reset(); }, "the bat"}}) {
    GeneratorFixture f;
    c.remove(*f.generator);
    // Opened after the piece is removed, so it holds just what IsReady and PushBall log.
    engine::LogCapture log;
    EXPECT_FALSE(f.generator->IsReady()) << c.name;
    EXPECT_EQ(f.generator->PushBall("cat"), nullptr) << c.name;
    EXPECT_TRUE(log.Contains(c.logged)) << c.name;
  }
}

// The batter with his three animators on the shipped controllers, stepped by the animation system.
struct GustoFixture : World {
  engine::AnimationSystem& animation = engine::AnimationSystem::Of(scene);
  SceneObject* gustoObject = Object("Gusto", {0.0f, 0.0f});
  SceneObject* head = Object("Head", {0.0f, 1.0f}, gustoObject);
  SceneObject* hand = Object("Hand", {0.0f, 0.5f}, gustoObject);
  SceneObject* legs = Object("Legs", {0.0f, 0.0f}, gustoObject);
  // A child of the hand, so the positions the arms give it are in the hand's own space.
  SceneObject* batObject = Object("Bat Collider", {0.3f, 0.0f}, hand);
  SceneObject* eyes = Object("Eyes", {0.0f, 0.1f}, head);
  SceneObject* mouth = Object("Mouth", {0.0f, 0.05f}, head);
  engine::UiSprite* eyesSprite = eyes->AddComponent<engine::UiSprite>();
  engine::UiSprite* mouthSprite = mouth->AddComponent<engine::UiSprite>();
  SceneObject* legLeft = Object("LegLeft", {-0.1f, 0.1f}, legs);
  SceneObject* legRight = Object("LegRight", {0.1f, 0.1f}, legs);
  BaseballGustoArms* arms = nullptr;
  BaseballGusto* gusto = nullptr;

  GustoFixture() {
    // Uses the controller files from the assets folder, so renaming a state, a parameter or a clip
    // event there can break these tests.
    for (auto [object, file] : {std::pair{head, "baseball_head"}, {hand, "baseball_hand"}, {legs, "baseball_legs"}}) {
      std::string error;
      auto controller = engine::AnimatorController::LoadFile(
          std::string(TEST_SOURCE_DIR) + "/../assets/anim/" + file + ".json", &error);
      EXPECT_TRUE(controller) << error;
      object->AddComponent<engine::Animator>()->SetController(controller);
    }
    auto* widget = hand->AddComponent<engine::Widget>();
    // The bat's positions are scaled by this size; the collider test below multiplies by the same
    // 880 and 300.
    widget->SetSize(880, 300);
    batObject->AddComponent<engine::BoxCollider2D>()->SetTrigger(true);
    arms = hand->AddComponent<BaseballGustoArms>();
    arms->ColliderForHit = batObject;
    gustoObject->AddComponent<engine::Widget>()->SetSize(1, 1);
    gusto = gustoObject->AddComponent<BaseballGusto>();
    gusto->Head = head;
    gusto->Hand = hand;
    gusto->Legs = legs;
    // Head, hand and legs have to be assigned before this check and before Init.
    EXPECT_TRUE(gusto->IsReady());
    gusto->Init();
    // Each test therefore starts with the head on its way to the field.
    gusto->RotateToField();
  }
  engine::Animator& HandAnimator() { return *hand->GetComponent<engine::Animator>(); }
  // Gives the first of the three pose flags that is set, in this order. If two were set at once,
  // the later one would go unseen.
  std::string Bat() {
    for (const char* p : {"ExtendBat", "BatToShoulder", "HitBall"})
      if (HandAnimator().GetBool(p)) return p;
    return "none";
  }
};

struct GustoFixture_TheColliderTakesEachOfTheFiveBatPositionsAndIgnoresOthers : GustoFixture { void Run(); };
TEST(BaseballGusto, TheColliderTakesEachOfTheFiveBatPositionsAndIgnoresOthers) { GustoFixture_TheColliderTakesEachOfTheFiveBatPositionsAndIgnoresOthers().Run(); }
void GustoFixture_TheColliderTakesEachOfTheFiveBatPositionsAndIgnoresOthers::Run() {
  for (int n = 1; n <= 5; ++n) {
    arms->LayoutHitBase(n);
    // The table is counted from 0 and the positions from 1. In an entry, x and y are fractions of
    // the hand's size and z is the angle: an x of 0.5 would put the collider at 440.
    const glm::vec3 p = BaseballGustoArms::AnimationPositionsForBoxCollider[static_cast<size_t>(n - 1)];
    EXPECT_NEAR(batObject->LocalPosition().x, p.x * 880.0f, 1e-3f) << n;
    EXPECT_NEAR(batObject->LocalPosition().y, p.y * 300.0f, 1e-3f) << n;
    EXPECT_NEAR(batObject->LocalEulerAngles().z, p.z, 1e-3f) << n;
  }
  const glm::vec3 before = batObject->LocalPosition();
  // The values just outside 1 to 5, and a negative one.
  for (int n : {0, 6, -1}) {
    // A new capture for each value, so that exactly one error is expected each time and not a
    // growing count.
    engine::LogCapture log;
    arms->LayoutHitBase(n);
    EXPECT_EQ(batObject->LocalPosition(), before) << n;
    EXPECT_EQ(log.Errors().size(), 1u) << n;
  }
}

TEST(BaseballGusto, TheBatFollowsTheFingerAtBatButWaitsForTheEndOfAHit) {
  struct Case {
    const char* name;
    bool pressedBefore;
    bool pressedDuring;  // the finger's state when the hit clip ends
    const char* afterHit;
  };
  for (const Case& c : {Case{"held through the hit", true, true, "ExtendBat"},
                        Case{"let go mid-hit", true, false, "BatToShoulder"},
                        Case{"pressed mid-hit", false, true, "ExtendBat"}}) {
    GustoFixture f;
    f.gusto->OnPress(c.pressedBefore);
    EXPECT_EQ(f.Bat(), c.pressedBefore ? "ExtendBat" : "BatToShoulder") << c.name;
    // 0.3 s for the bat to move into its pose before the swing starts.
    f.Steps(15);
    // A ball met the bat: a body of its own that the swing sends away.
    engine::Rigidbody2D* body = f.Body("Ball", {0.3f, 0.5f}, {0.1f, 0.1f});
    // Without gravity, the upward velocity checked below can come only from the swing.
    body->SetGravityScale(0.0f);
    Ball2D* ball = body->Owner()->AddComponent<Ball2D>();
    f.Steps(1);
    f.gusto->BeatBall(*ball, true);
    EXPECT_EQ(f.Bat(), "HitBall") << c.name;
    EXPECT_FALSE(f.gusto->TouchesEnabled()) << c.name;
    // Touches are off during the swing, yet the finger's state must still be remembered: the pose
    // stays HitBall now, and this last value picks the pose when the clip ends.
    f.gusto->OnPress(c.pressedDuring);
    EXPECT_EQ(f.Bat(), "HitBall") << c.name << ": the swing goes on";
    // 0.16 s into the swing the half-of-hit event has already fired, while the clip is still
    // running, so touches stay off.
    f.Steps(8);
    EXPECT_GT(body->Velocity().y, 0.0f) << c.name << ": the ball hopped at the half of the swing";
    EXPECT_FALSE(f.gusto->TouchesEnabled()) << c.name;
    // With the 8 steps before, 48 steps make 0.96 s, well past the end of the clip.
    f.Steps(40);  // the hit clip is 0.6 s
    EXPECT_TRUE(f.gusto->TouchesEnabled()) << c.name;
    EXPECT_EQ(f.Bat(), c.afterHit) << c.name;
    f.Steps(10);
    // The collider is checked 0.2 s after the pose flag, since the pose has to play before the bat
    // counts as out.
    EXPECT_EQ(f.arms->BatCollider()->Enabled(), std::string(c.afterHit) == "ExtendBat")
        << c.name << ": the bat meets balls again only when it is out";
  }
}

struct GustoFixture_LeavingMidSwingDropsTheSwingsActionsAndPutsTheBatBack : GustoFixture { void Run(); };
TEST(BaseballGusto, LeavingMidSwingDropsTheSwingsActionsAndPutsTheBatBack) { GustoFixture_LeavingMidSwingDropsTheSwingsActionsAndPutsTheBatBack().Run(); }
void GustoFixture_LeavingMidSwingDropsTheSwingsActionsAndPutsTheBatBack::Run() {
  gusto->OnPress(true);
  Steps(15);
  engine::Rigidbody2D* body = Body("Ball", {0.3f, 0.5f}, {0.1f, 0.1f});
  Ball2D* ball = body->Owner()->AddComponent<Ball2D>();
  Steps(1);
  gusto->BeatBall(*ball, false);
  // Only 0.04 s of the swing has passed, so its callbacks are still waiting when the reset comes.
  Steps(2);
  // The page goes: the ball is removed, the swing is reset.
  scene.Destroy(body->Owner());
  gusto->ResetSwing();
  EXPECT_TRUE(gusto->TouchesEnabled());
  EXPECT_FALSE(gusto->IsTouchOnGusto());
  EXPECT_EQ(Bat(), "BatToShoulder");
  // No step lies between the reset and this check, so the animator has to jump to the state at
  // once and not blend into it.
  EXPECT_TRUE(HandAnimator().IsInState("Shoulder"));
  // Both callbacks must be empty; one left behind would run on a later swing, for a ball that no
  // longer exists.
  EXPECT_FALSE(arms->OnHalfOfHit);
  EXPECT_FALSE(arms->OnHitCompleted);
  // The clip's events find nothing to run, and a half of a hit whose ball is gone does nothing.
  Steps(40);
  EXPECT_TRUE(gusto->TouchesEnabled());

  Ball2D* another = Body("Ball2", {0.3f, 0.5f}, {0.1f, 0.1f})->Owner()->AddComponent<Ball2D>();
  Steps(1);
  gusto->BeatBall(*another, true);
  scene.Destroy(another->Owner());
  // The two clip events are called by hand, so the order is certain: the ball is already destroyed
  // when the half of the hit comes.
  arms->HalfOfHit();
  arms->HitCompleted();
  // The end of the hit must give touches back even though there was no ball left to send away.
  EXPECT_TRUE(gusto->TouchesEnabled());
}

struct GustoFixture_TheHeadTurnsToTheFieldAndBackThenSmiles : GustoFixture { void Run(); };
TEST(BaseballGusto, TheHeadTurnsToTheFieldAndBackThenSmiles) { GustoFixture_TheHeadTurnsToTheFieldAndBackThenSmiles().Run(); }
void GustoFixture_TheHeadTurnsToTheFieldAndBackThenSmiles::Run() {
  auto& headAnimator = *head->GetComponent<engine::Animator>();
  // 0.6 s for the turn that the fixture's constructor started.
  Steps(30);
  EXPECT_TRUE(headAnimator.IsInState("Field")) << headAnimator.CurrentStateName();
  bool smiled = false;
  // The callback holds smiled by reference and runs inside a later Steps call, so the variable has
  // to live until then. It is due between 0.2 s and 0.5 s after this call.
  gusto->RotateToUsAndBlink([&] {
    smiled = true;
    gusto->Smile();
  });
  Steps(10);
  EXPECT_FALSE(smiled) << "not before the head has turned";
  Steps(15);
  EXPECT_TRUE(smiled);
  Steps(3);
  EXPECT_TRUE(headAnimator.IsInState("Smile")) << headAnimator.CurrentStateName();
  // The flag must be cleared again within 8 steps of the callback, or the animator could enter the
  // smile a second time.
  Steps(5);
  EXPECT_FALSE(headAnimator.GetBool("StartSmile")) << "the smile is asked for a moment only";
}

struct GustoFixture_TheWalkRunsTheLegsAndEndsAtThePlaceAtBat : GustoFixture { void Run(); };
TEST(BaseballGusto, TheWalkRunsTheLegsAndEndsAtThePlaceAtBat) { GustoFixture_TheWalkRunsTheLegsAndEndsAtThePlaceAtBat().Run(); }
void GustoFixture_TheWalkRunsTheLegsAndEndsAtThePlaceAtBat::Run() {
  gusto->SetToInitPlace();
  // World x runs from minus the aspect to plus the aspect across the screen, so at 16:9 the left
  // edge is near -1.78.
  EXPECT_LT(gustoObject->Position().x, -engine::Screen::Aspect()) << "waiting beyond the left edge";
  bool arrived = false;
  gusto->AnimateGoToPoint({-0.5f, 0.0f}, 1.0, [&] { arrived = true; });
  Steps(2);
  EXPECT_TRUE(legs->GetComponent<engine::Animator>()->GetBool("StartGo"));
  // With the 2 steps before, this makes 1.04 s, just over the 1 s walk.
  Steps(50);
  EXPECT_TRUE(arrived);
  // The target is given in the parent's space, so the local position is compared.
  EXPECT_NEAR(gustoObject->LocalPosition().x, -0.5f, 1e-4f);
  EXPECT_TRUE(legs->GetComponent<engine::Animator>()->GetBool("BackToStand"));
  // A walk cancelled on the way does not arrive.
  arrived = false;
  gusto->AnimateGoToPoint({0.5f, 0.0f}, 1.0, [&] { arrived = true; });
  // 0.2 s into a 1 s walk, so he is still on the way when it is cancelled.
  Steps(10);
  gusto->CancelAllAnimations();
  // 1.2 s is longer than the whole walk, so an arrival callback that survived the cancel would
  // show up here.
  Steps(60);
  EXPECT_FALSE(arrived);
  EXPECT_FALSE(gusto->IsWalking());
  // Cancelling has to stop the legs as well as the movement, or he would go on stepping on the
  // spot.
  EXPECT_TRUE(legs->GetComponent<engine::Animator>()->GetBool("BackToStand"));
}

}  // namespace
