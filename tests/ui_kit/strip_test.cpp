// The scrolling strip: where swipes of each kind leave it, the springs at both ends, the slowing
// near the ends, layout and event wiring. Gestures go through scripted fingers and the real touch
// dispatch; time is the simulated clock.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "../app/button_fixture.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/physics/spring_joint_2d.h"
#include "engine/ui/touch_box.h"
#include "ui_kit/strip_item.h"
#include "ui_kit/strip_manager.h"

using namespace engine;

namespace {

constexpr float CardWidth = 300.0f;  // UI units
constexpr float Settle = 0.6f;       // seconds: past the 0.4 s glide and its completion

// One part of a gesture: the finger moves this many screen pixels along x on each of `frames`.
struct Leg {
  float pixelsPerFrame;
  int frames;
};

struct StripSetup {
  int count = 12;
  bool oneItemStep = false;
  bool autoCorrect = true;
};

class StripFixture : public gametest::GameTouchFixture {
 protected:
  SceneObject* root = nullptr;
  SceneObject* strip = nullptr;
  Rigidbody2D* body = nullptr;
  SpringJoint2D* left = nullptr;
  SpringJoint2D* right = nullptr;
  StripManager* manager = nullptr;
  std::vector<StripItem*> cards;

  // Cards of CardWidth in a row under a strip whose resting point, and both springs, are at the
  // screen's centre: the strip scrolls from the first card centred to the last card centred.
  void Build(const StripSetup& setup, std::vector<float> widths = {}) {
    if (widths.empty()) widths.assign(setup.count, CardWidth);
    root = scene.CreateObject("StripRoot", ui);
    root->SetActive(false);
    strip = root->CreateChild("Strip");
    body = strip->AddComponent<Rigidbody2D>();
    body->SetBodyType(BodyType2D::Kinematic);
    body->SetGravityScale(0.0f);
    body->SetFixedRotation(true);
    body->SetLinearDamping(1.0f);
    for (size_t i = 0; i < widths.size(); ++i) {
      SceneObject* card = strip->CreateChild("Card" + std::to_string(i));
      card->AddComponent<TouchBox>()->SetSize(glm::vec2(widths[i], 400.0f));
      cards.push_back(card->AddComponent<StripItem>());
    }
    left = Spring("LeftSpring");
    right = Spring("RightSpring");
    SceneObject* point = root->CreateChild("RestingPoint");
    manager = root->AddComponent<StripManager>();
    manager->Strip = strip;
    manager->LeftSpring = left;
    manager->RightSpring = right;
    manager->AutoCorrectingPoint = point;
    manager->OneItemStep = setup.oneItemStep;
    manager->AutoCorrectPosition = setup.autoCorrect;
    root->SetActive(true);
    manager->Redraw();
  }

  SpringJoint2D* Spring(const std::string& name) {
    auto* spring = root->CreateChild(name)->AddComponent<SpringJoint2D>();
    spring->SetConnectedBody(body);
    spring->SetFrequency(2.0f);
    spring->SetDampingRatio(1.0f);
    spring->SetEnabled(false);
    return spring;
  }

  // Puts card `index` at the resting point.
  void ScrollTo(int index) {
    strip->SetLocalPosition({-index * CardWidth, 0.0f, 0.0f});
    Frames(1);
  }

  float CardX(size_t index) const { return cards[index]->Owner()->Position().x; }
  float StripX() const { return strip->Position().x; }

  // The card at the resting point (world origin), or -1 when none is there.
  int RestingCard() const {
    for (size_t i = 0; i < cards.size(); ++i)
      if (std::abs(CardX(i)) < 1e-3f) return static_cast<int>(i);
    return -1;
  }

  // Presses the screen's centre, moves along the legs one step a frame, releases on the next frame.
  void Swipe(const std::vector<Leg>& legs) {
    InputScript s;
    uint64_t frame = NextFrame();
    glm::vec2 p(W * 0.5f, H * 0.5f);
    s.Press(F(frame), At(p));
    for (const Leg& leg : legs) {
      for (int i = 0; i < leg.frames; ++i) {
        p.x += leg.pixelsPerFrame;
        s.Move(F(++frame), At(p));
      }
    }
    s.Release(F(frame + 1));
    Play(s);
  }

  // World units of strip movement for screen pixels of finger movement, one to one.
  static float PixelsToWorld(float px) { return px * Screen::WorldUnitsPerPixel(); }
};

// ---- where a release leaves the strip

struct RestCase {
  const char* name;
  bool oneItemStep;
  std::vector<Leg> gesture;
  int expectedCard;  // starting from card 2 at the resting point
};
void PrintTo(const RestCase& c, std::ostream* os) { *os << c.name; }


class StripRestingPlace : public StripFixture, public ::testing::WithParamInterface<RestCase> {};

TEST_P(StripRestingPlace, ReleaseBringsTheExpectedCardToTheRestingPoint) {
  const RestCase& c = GetParam();
  Build({.oneItemStep = c.oneItemStep});
  ScrollTo(2);
  Swipe(c.gesture);
  RunFor(Settle);
  EXPECT_EQ(RestingCard(), c.expectedCard) << "strip at " << StripX();
  EXPECT_FALSE(manager->IsGliding());
}

// Card pitch is 222 px. A moderate swipe adds 2 world units (1080 UI units, 3.6 cards) and the
// correction then takes the nearest card on the side of the motion.
INSTANTIATE_TEST_SUITE_P(
    Swipes, StripRestingPlace,
    ::testing::Values(RestCase{"ShortSlowDragSnapsBack", false, {{-2, 30}}, 2},
                      RestCase{"SlowDragPastHalfACardSnapsToTheNext", false, {{-2, 90}}, 3},
                      RestCase{"ModerateSwipeLeftGoesFourCardsOn", false, {{-10, 15}}, 6},
                      RestCase{"FasterModerateSwipeLandsOnTheSameCard", false, {{-20, 15}}, 6},
                      RestCase{"ModerateSwipeRightStopsAtTheFirstCard", false, {{10, 15}}, 0},
                      RestCase{"OneStepSlowDragBringsBackThePressedCard", true, {{-2, 90}}, 2},
                      RestCase{"OneStepSwipeLeftMovesOneCard", true, {{-10, 15}}, 3},
                      RestCase{"OneStepSwipeRightMovesOneCard", true, {{10, 15}}, 1},
                      RestCase{"OneStepFlingStillMovesOneCard", true, {{-60, 6}}, 3},
                      RestCase{"OneStepLongSwipeMovesOneCardFromThePressedOne", true, {{-10, 40}}, 3}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// ---- how far the glide goes, without the correction

struct GlideCase {
  const char* name;
  std::vector<Leg> gesture;
  float expectedWorldDistance;  // from where the finger let go to where the strip rests
};
void PrintTo(const GlideCase& c, std::ostream* os) { *os << c.name; }


class StripGlide : public StripFixture, public ::testing::WithParamInterface<GlideCase> {};

TEST_P(StripGlide, GlideDistanceFollowsTheKindOfRelease) {
  const GlideCase& c = GetParam();
  Build({.autoCorrect = false});
  ScrollTo(5);
  float released = 0.0f;
  for (StripItem* card : cards)
    card->PressEvent += [&](Component*, const StripItemBase::PressEventArgs& a) {
      if (!a.IsDown) released = StripX();
    };
  Swipe(c.gesture);
  RunFor(Settle);
  EXPECT_NEAR(StripX() - released, c.expectedWorldDistance, 1e-3f);
}

// The screen is 1280 x 800: the screen factor is 1 and a fling starts above 60 × 1280 / 1920 = 40
// pixels a step.
INSTANTIATE_TEST_SUITE_P(
    Releases, StripGlide,
    ::testing::Values(GlideCase{"BelowTheSwipeMinimumStaysPut", {{-4, 40}}, 0.0f},
                      GlideCase{"SlowModerateSwipeIsOnePosition", {{-6, 20}}, -2.0f},
                      GlideCase{"QuickModerateSwipeIsTheSamePosition", {{-30, 8}}, -2.0f},
                      GlideCase{"ModerateSwipeRight", {{35, 6}}, 2.0f},
                      GlideCase{"FlingGoesByItsAverageStep", {{-50, 6}}, -50 * 0.02f},
                      GlideCase{"ReversalDiscardsTheStepsBeforeIt", {{2, 40}, {-15, 10}}, -2.0f},
                      GlideCase{"OnlyTheLastFiftyStepsCount", {{-30, 30}, {-2, 50}}, 0.0f}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// ---- the ends

struct EndCase {
  const char* name;
  int startCard;
  std::vector<Leg> gesture;
  bool autoCorrect;
  bool leftEnd;  // which spring takes over
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }


class StripEnds : public StripFixture, public ::testing::WithParamInterface<EndCase> {};

TEST_P(StripEnds, ReleaseBeyondAnEndHandsTheStripToThatSpring) {
  const EndCase& c = GetParam();
  Build({.autoCorrect = c.autoCorrect});
  ScrollTo(c.startCard);
  Swipe(c.gesture);
  RunFor(0.1f);
  SpringJoint2D* pulling = c.leftEnd ? left : right;
  SpringJoint2D* other = c.leftEnd ? right : left;
  const size_t endCard = c.leftEnd ? 0 : cards.size() - 1;
  EXPECT_TRUE(pulling->Enabled());
  EXPECT_FALSE(other->Enabled());
  EXPECT_EQ(body->BodyType(), BodyType2D::Dynamic);
  EXPECT_FALSE(manager->IsGliding());
  EXPECT_EQ(pulling->ConnectedAnchor(), glm::vec2(cards[endCard]->Owner()->LocalPosition()));
  EXPECT_GT(std::abs(CardX(endCard)), 0.01f) << "still beyond the end";

  RunFor(3.0f);
  EXPECT_NEAR(CardX(endCard), 0.0f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Springs, StripEnds,
    ::testing::Values(EndCase{"SlowDragPastTheFirstCard", 0, {{3, 60}}, true, true},
                      EndCase{"SlowDragPastTheLastCard", 11, {{-3, 60}}, true, false},
                      EndCase{"SwipeReleasedBeyondTheStart", 0, {{20, 10}}, true, true},
                      // Released inside, the glide carries the first card past its spring.
                      EndCase{"FlingThatGlidesPastTheStart", 1, {{50, 4}}, false, true}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(StripFixture, DraggingSlowsAsTheFirstCardNearsTheScreenEdge) {
  Build({});
  const float r = Screen::Aspect();  // the world camera's half width
  // Card 0 halfway to the right edge.
  strip->SetPosition({r * 0.5f, 0.0f, 0.0f});
  InputScript s;
  const uint64_t f = NextFrame();
  const glm::vec2 centre = ScreenOf(cards[0]->Owner());
  s.Press(F(f), At(centre)).Move(F(f + 4), At(centre + glm::vec2(20.0f, 0.0f)));
  input->PlayScript(s);
  Frames(3);
  EXPECT_FLOAT_EQ(manager->BorderSlowCoefficient(), 0.5f);
  const float before = StripX();
  Frames(2);
  EXPECT_NEAR(StripX() - before, PixelsToWorld(20.0f) * 0.5f, 1e-4f);
  EXPECT_FALSE(left->Enabled()) << "no spring while the finger is down";
}

TEST_F(StripFixture, FingerDownCatchesAStripThatASpringIsPulling) {
  Build({});
  Swipe({{3, 60}});
  RunFor(0.1f);
  ASSERT_EQ(body->BodyType(), BodyType2D::Dynamic);
  InputScript s;
  s.Press(F(NextFrame()), At(ScreenOf(cards[0]->Owner())));
  input->PlayScript(s);
  Frames(3);
  EXPECT_EQ(body->BodyType(), BodyType2D::Kinematic);
  EXPECT_FALSE(left->Enabled());
  const float held = StripX();
  Frames(30);
  EXPECT_FLOAT_EQ(StripX(), held) << "the spring lets go while the finger holds the strip";
}

// ---- layout and wiring

TEST_F(StripFixture, RedrawLaysCardsEdgeToEdgeAndConnectsEachOnce) {
  Build({}, {200.0f, 400.0f, 100.0f});
  manager->Redraw();  // a second time: still one connection per card
  EXPECT_EQ(cards[0]->Owner()->LocalPosition(), glm::vec3(0.0f));
  EXPECT_EQ(cards[1]->Owner()->LocalPosition(), glm::vec3(300.0f, 0.0f, 0.0f));
  EXPECT_EQ(cards[2]->Owner()->LocalPosition(), glm::vec3(550.0f, 0.0f, 0.0f));

  manager->BorderControl = false;
  const float before = StripX();
  cards[1]->OnPress(true);
  cards[1]->OnDrag({-30.0f, 0.0f});
  EXPECT_NEAR(StripX() - before, PixelsToWorld(-30.0f), 1e-5f);
}

TEST_F(StripFixture, RightSpringIsPlacedAtTheContentEndWithinItsLimit) {
  Build({}, {200.0f, 400.0f, 100.0f});
  manager->AutoLayoutRightSpring = true;
  left->Owner()->SetLocalPosition({-100.0f, 0.0f, 0.0f});
  manager->SetRightSpringLocalPosition({1000.0f, 0.0f});
  manager->Redraw();
  // widths 700, left spring -100, half the last and the first 150.
  EXPECT_FLOAT_EQ(right->Owner()->LocalPosition().x, 450.0f);
  manager->SetRightSpringLocalPosition({300.0f, 0.0f});
  manager->Redraw();
  EXPECT_FLOAT_EQ(right->Owner()->LocalPosition().x, 300.0f);
}

TEST_F(StripFixture, CreationCollectsInactiveChildrenAndRedrawAddsNewOnes) {
  Build({.count = 3});
  // A card hidden before the manager was created still counts.
  EXPECT_EQ(manager->Items.size(), 3u);
  SceneObject* hidden = scene.CreateObject("Late", nullptr);
  hidden->AddComponent<TouchBox>()->SetSize(glm::vec2(CardWidth, 400.0f));
  auto* late = hidden->AddComponent<StripItem>();
  manager->AddNewItem(late);
  manager->Redraw();
  EXPECT_EQ(hidden->Parent(), strip);
  EXPECT_EQ(hidden->LocalPosition().x, 3 * CardWidth);

  SceneObject* root2 = scene.CreateObject("Other", ui);
  root2->SetActive(false);
  SceneObject* strip2 = root2->CreateChild("Strip");
  strip2->AddComponent<Rigidbody2D>()->SetBodyType(BodyType2D::Kinematic);
  SceneObject* off = strip2->CreateChild("Off");
  off->AddComponent<TouchBox>();
  off->AddComponent<StripItem>();
  off->SetActive(false);
  auto* other = root2->AddComponent<StripManager>();
  other->Strip = strip2;
  root2->SetActive(true);
  EXPECT_EQ(other->Items.size(), 1u);
}

TEST_F(StripFixture, SwitchedOffManipulationsIgnoreTheFinger) {
  Build({});
  ScrollTo(2);
  manager->IsManipulationsEnabled = false;
  const float before = StripX();
  Swipe({{-10, 15}});
  RunFor(Settle);
  EXPECT_FLOAT_EQ(StripX(), before);
}

TEST_F(StripFixture, RemoveAllItemsEmptiesTheStrip) {
  Build({.count = 4});
  manager->RemoveAllItems();
  EXPECT_TRUE(manager->Items.empty());
  EXPECT_EQ(strip->ChildCount(), 0u);
  RunFor(0.2f);  // fixed steps with no items
  manager->Redraw();
  EXPECT_TRUE(manager->Items.empty());
}

}  // namespace
