// The reward objects on the simulated clock: the new part dragged through the real touch path on
// a 1280 x 800 screen (0.0025 world units per pixel), the garage toy and mascot, the toy cards.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../engine/input/touch_fixture.h"
#include "engine/anim/animator.h"
#include "engine/log.h"
#include "engine/ui/ui_texture.h"
#include "rewards/drag_and_drop_object.h"
#include "rewards/garage_gusto.h"
#include "rewards/garage_toy.h"
#include "rewards/select_toy_blueprint.h"
#include "rewards_test_fixture.h"

namespace {

using engine::InputScript;
using engine::ScriptPoint;

// Fixture for the drag tests. MakePart builds one part, PressAndMove and Release play finger
// scripts against it, and `log` gathers the attach events. Each helper plays its script to the end
// before returning, so a test may read positions straight after the call.
class PartFixture : public engine::touch_testing::TouchFixture {
 protected:
  // The dragged part is held in static state that outlives the scene. Without this, a test ending
  // with a finger still down would pass its claim on to the next test.
  ~PartFixture() override { DragAndDropObject::ClearDraggingObject(); }
  engine::LogCapture logs;

  // A 100 x 100 UI unit part at home (UI units) whose destination lies `toDestination` world units
  // to the right of home.
  DragAndDropObject* MakePart(const std::string& name, glm::vec2 home, float toDestination = 0.5f) {
    engine::SceneObject* o = scene.CreateObject(name, ui);
    o->AddComponent<engine::UiTexture>()->SetSize(100, 100);
    o->AddComponent<engine::TouchBox>()->SetSize(glm::vec2(100.0f));
    auto* part = o->AddComponent<DragAndDropObject>();
    part->InitialPosition = home;
    part->SetToInitPlace();
    // The destination is in world units while home is in UI units, so it is worked out from the
    // world position, and only after SetToInitPlace has moved the part there.
    part->DestinationPointPosition = glm::vec2(o->Position()) + glm::vec2(toDestination, 0.0f);
    // The name is captured by value because the handler outlives this call. Each raise adds one
    // entry, so comparing the whole log also catches a double raise.
    part->AttachedToDestination += [this, name] { log.push_back(name + ".attached"); };
    return part;
  }
  float Distance(const DragAndDropObject* p) const {
    return glm::distance(glm::vec2(p->Owner()->Position()), p->DestinationPointPosition);
  }
  // Scripts name frames by absolute number, so new input has to start on a frame that has not been
  // ticked yet.
  uint64_t NextFrame() const { return scene.Time().frameCount + 1; }
  // Press on the part and move the finger right by `worldDx` in `steps` frames; no release.
  // Returns where the finger is.
  glm::vec2 PressAndMove(DragAndDropObject* p, float worldDx, int steps = 10, int finger = 0) {
    const glm::vec2 at = ScreenOf(p->Owner());
    // Converts world units to pixels: 0.45 world units at 0.0025 per pixel is 180 pixels, or 18
    // pixels a frame over ten steps.
    const float px = worldDx / engine::Screen::WorldUnitsPerPixel();
    InputScript s;
    const uint64_t f0 = NextFrame();
    s.Press(F(f0), At(at), finger);
    // Each point is measured from the press, not from the previous point, so rounding does not
    // build up and the last move lands exactly on `px`.
    for (int i = 1; i <= steps; ++i) s.Move(F(f0 + i), At(at + glm::vec2(px * i / steps, 0.0f)), finger);
    Play(s);
    return at + glm::vec2(px, 0.0f);
  }
  // A finger lifted where it is (a new script starts its fingers afresh, so the point is given).
  void Release(glm::vec2 at, int finger = 0) {
    InputScript s;
    s.Release(F(NextFrame()), At(at), finger);
    Play(s);
  }
};

// The finger travels 0.5 minus `stopShort`, so what is left to the destination equals `stopShort`.
// The cases sit close on both sides of each radius: 0.13 and 0.17 around the hover limit, 0.23 and
// 0.27 around the release limit.
TEST_F(PartFixture, SnapsWhileHoveringWithinHoverRadiusAndOnReleaseWithinReleaseRadius) {
  struct Case {
    float stopShort;  // world units left between the part and its place when the finger stops
    bool snapsWhileHeld;
    bool snapsOnRelease;
  };
  const Case cases[] = {
      {0.05f, true, true}, {0.13f, true, true},    {0.17f, false, true},
      {0.23f, false, true}, {0.27f, false, false}, {0.40f, false, false},
  };
  for (const Case& c : cases) {
    log.clear();
    DragAndDropObject* p = MakePart("part", {-300, 0});
    const glm::vec2 home(p->Owner()->Position());
    const glm::vec2 finger = PressAndMove(p, 0.5f - c.stopShort);
    const bool heldSnap = p->Attached();
    // A part that has snapped no longer follows the finger, so the distance left is compared only
    // for one still being carried.
    if (!heldSnap) {
      EXPECT_NEAR(Distance(p), c.stopShort, 0.01f) << c.stopShort << ": the finger did not carry it";
    }
    EXPECT_EQ(heldSnap, c.snapsWhileHeld) << c.stopShort;
    Release(finger);
    EXPECT_EQ(p->Attached(), c.snapsOnRelease) << c.stopShort;
    if (c.snapsOnRelease) {
      EXPECT_LT(Distance(p), 1e-5f) << c.stopShort << ": it sits exactly on its place";
      // With its touch box off, a fitted part can't be picked up again.
      EXPECT_FALSE(p->Owner()->GetComponent<engine::TouchBox>()->Enabled()) << c.stopShort;
      EXPECT_EQ(log, std::vector<std::string>{"part.attached"}) << c.stopShort;
    } else {
      // Let go away from its place, it glides back home: it never lies where its twin is fitted.
      Frames(60);
      EXPECT_LT(glm::distance(glm::vec2(p->Owner()->Position()), home), 1e-4f) << c.stopShort;
      EXPECT_TRUE(log.empty()) << c.stopShort;
    }
    EXPECT_EQ(DragAndDropObject::DraggingObjectNow(), nullptr) << c.stopShort << ": the claim is given up";
    // The next case puts its part at the same home, so this one has to go first or two touch boxes
    // would lie under the same press.
    scene.Destroy(p->Owner());
    Frames(1);
  }
}

TEST_F(PartFixture, AHoverSnapLetsTheRestOfTheDragMoveNothing) {
  DragAndDropObject* p = MakePart("part", {-300, 0});
  // Moving 0.45 of the 0.5 leaves 0.05. At 0.045 a step, the eighth step already leaves 0.14, so
  // the snap comes before the finger stops and the last steps also act on a fitted part.
  PressAndMove(p, 0.45f, 10);
  ASSERT_TRUE(p->Attached());
  const glm::vec3 placed = p->Owner()->Position();
  // The finger goes on; the part stays on its place and the release does not raise again.
  InputScript s;
  // Taken after the snap, this is the destination on screen, not the finger's last point, which
  // was 20 pixels to its left.
  const glm::vec2 at = ScreenOf(p->Owner());
  s.Move(F(NextFrame()), At(at + glm::vec2(80.0f, 40.0f)));
  // NextFrame does not advance while a script is being built, so the added one puts the release a
  // frame after the move.
  s.Release(F(NextFrame() + 1));
  Play(s);
  // Exact equality is intended: nothing may write the position after the snap, not even by a
  // rounding error.
  EXPECT_EQ(p->Owner()->Position(), placed);
  EXPECT_EQ(log, std::vector<std::string>{"part.attached"});
}

TEST_F(PartFixture, ReleasedFarItGlidesHomeInHalfASecondWhenAsked) {
  // The place is 2.0 world units away, so a drag of 0.4 leaves 1.6 and neither radius can take the
  // part.
  DragAndDropObject* p = MakePart("part", {-300, 0}, 2.0f);
  p->AnimateToInitialPositionWhenRelease = true;
  const glm::vec2 home(p->Owner()->Position());
  Release(PressAndMove(p, 0.4f));
  const float away = glm::distance(glm::vec2(p->Owner()->Position()), home);
  EXPECT_GT(away, 0.3f);
  Frames(12);  // about 0.2 s: on the way
  const float midway = glm::distance(glm::vec2(p->Owner()->Position()), home);
  EXPECT_LT(midway, away);
  // The lower bound tells a glide from a jump: a part set straight back home would already be at
  // zero here.
  EXPECT_GT(midway, 0.05f);
  // With the 12 frames before, this makes 42, about 0.7 s, which is past the end of the
  // half-second glide.
  Frames(30);
  EXPECT_LT(glm::distance(glm::vec2(p->Owner()->Position()), home), 1e-5f);
  EXPECT_FALSE(p->Attached());
}

TEST_F(PartFixture, ASecondFingerCannotDragAnotherPartMeanwhile) {
  // The parts lie 400 UI units apart with boxes of 100, so neither finger can touch the other's
  // part. The far destinations keep a snap from ending a drag early.
  DragAndDropObject* a = MakePart("a", {-300, 200}, 2.0f);
  DragAndDropObject* b = MakePart("b", {-300, -200}, 2.0f);
  const glm::vec2 atA = ScreenOf(a->Owner()), atB = ScreenOf(b->Owner());
  const glm::vec3 aStart = a->Owner()->Position(), bStart = b->Owner()->Position();
  InputScript s;
  const uint64_t f0 = NextFrame();
  s.Press(F(f0), At(atA), 0);
  // The first part has to be dragging before the second finger comes down, because it is the
  // running drag that holds the claim.
  s.Move(F(f0 + 2), At(atA + glm::vec2(60, 0)), 0);
  s.Press(F(f0 + 3), At(atB), 1);
  // Both fingers move in the same frames, so the second part gets a full 120 pixel drag that it
  // has to ignore.
  for (int i = 1; i <= 6; ++i) {
    s.Move(F(f0 + 3 + i), At(atA + glm::vec2(60 + 10 * i, 0)), 0);
    s.Move(F(f0 + 3 + i), At(atB + glm::vec2(20 * i, 0)), 1);
  }
  // The refused finger lifts first, while the other drag still runs, so its release must not
  // disturb that drag.
  s.Release(F(f0 + 12), 1);
  s.Release(F(f0 + 13), 0);
  Play(s);
  EXPECT_EQ(b->Owner()->Position(), bStart);
  // The first finger ends 60 + 10 * 6 = 120 pixels from its press, which is 0.3 world units. The
  // tolerance of 0.02 is 8 pixels.
  EXPECT_NEAR(a->Owner()->Position().x - aStart.x, 120 * engine::Screen::WorldUnitsPerPixel(), 0.02f);
}

TEST_F(PartFixture, InitWithImageSizesShowsAndHomesTheHalfSizedPart) {
  DragAndDropObject* p = MakePart("part", {-300, 0});
  // The part is hidden and moved away first, so the checks below can pass only if InitWithImage
  // shows it and brings it home.
  p->Owner()->SetActive(false);
  p->Owner()->SetLocalPosition({500, 500, 0});
  auto texture = std::shared_ptr<engine::Texture>();  // no picture: the size stays
  p->InitWithImage(texture, 0.8f, {0.3f, -0.2f});
  EXPECT_TRUE(p->Owner()->ActiveSelf());
  EXPECT_EQ(p->Owner()->LocalPosition(), glm::vec3(-300, 0, 0));
  // The 0.8 passed in ends up in ScaleCoeff and does not set the scale on arrival, which is 0.5 on
  // both axes.
  EXPECT_EQ(p->Owner()->LocalScale().x, 0.5f);
  EXPECT_EQ(p->Owner()->LocalScale().y, 0.5f);
  EXPECT_EQ(p->DestinationPointPosition, glm::vec2(0.3f, -0.2f));
  EXPECT_EQ(p->ScaleCoeff, 0.8f);
}

// ---- garage toy

class GarageFixture : public ::testing::Test {
 protected:
  static constexpr float Dt = 1.0f / 60.0f;
  engine::Scene scene;
  engine::LogCapture logs;
  // Turns seconds into whole ticks. Adding 0.5 rounds to the nearest: 0.15 s should be 9 ticks,
  // but a quotient just below 9 would be cut to 8.
  void Seconds(float s) {
    for (int i = 0; i < static_cast<int>(s / Dt + 0.5f); ++i) scene.Tick(Dt);
  }
  GarageToy* MakeToy(const std::string& id, engine::SceneObject* parent = nullptr) {
    engine::SceneObject* o = scene.CreateObject("toy " + id, parent);
    o->AddComponent<engine::Widget>();
    auto* toy = o->AddComponent<GarageToy>();
    toy->Id = id;
    // The toy starts hidden, as a spot does before its toy is earned, so tests can see whether a
    // call shows it.
    o->SetActive(false);
    return toy;
  }
  static float Alpha(const GarageToy* t) { return t->Owner()->GetComponent<engine::Widget>()->Alpha(); }
};

TEST_F(GarageFixture, PresentAsNewFadesInThenPulsesThenCompletes) {
  GarageToy* toy = MakeToy("1");
  int completed = 0;
  toy->PresentAsNew([&] { ++completed; });
  EXPECT_TRUE(toy->Owner()->ActiveSelf());
  // Checked before any tick: the toy has to be transparent as soon as it is shown, or it would
  // flash at full alpha for a frame.
  EXPECT_EQ(Alpha(toy), 0.0f);
  Seconds(0.15f);
  // The bounds are wide on purpose, so that the test asks for a fade under way without fixing its
  // easing curve.
  EXPECT_GT(Alpha(toy), 0.2f);
  EXPECT_LT(Alpha(toy), 0.8f);
  // Brings the total to 0.75 s. The completion must not have come yet, and the last 0.5 s below
  // takes the pulse to its end.
  Seconds(0.2f + 0.4f);  // faded in; the pulse at its largest
  EXPECT_EQ(Alpha(toy), 1.0f);
  EXPECT_GT(toy->Owner()->LocalScale().x, 1.2f);
  EXPECT_EQ(completed, 0);
  Seconds(0.5f);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(toy->Owner()->LocalScale(), glm::vec3(1.0f));
}

TEST_F(GarageFixture, APresentationCutShortLeavesTheToyAtFullAlphaAndNormalSize) {
  // The child leaves the garage mid-fade or mid-pulse; the next visit shows the toy as finished.
  for (float cut : {0.1f, 0.5f}) {
    engine::SceneObject* room = scene.CreateObject("room");
    GarageToy* toy = MakeToy("1", room);
    int completed = 0;
    toy->PresentAsNew([&] { ++completed; });
    Seconds(cut);
    // The parent is switched off, not the toy, so the toy has to react to being hidden through the
    // hierarchy while its own active flag stays set.
    room->SetActive(false);
    Seconds(2.0f);
    room->SetActive(true);
    // More time passes after the return, so an animation that merely paused would resume here and
    // complete.
    Seconds(2.0f);
    EXPECT_EQ(Alpha(toy), 1.0f) << cut;
    EXPECT_EQ(toy->Owner()->LocalScale(), glm::vec3(1.0f)) << cut;
    // A presentation cut short drops its callback for good, so a caller can't rely on it to carry
    // on a sequence.
    EXPECT_EQ(completed, 0) << cut;
    scene.Destroy(room);
  }
}

TEST_F(GarageFixture, DisappearAnimatingFadesOutThenCompletes) {
  GarageToy* toy = MakeToy("1");
  toy->Owner()->SetActive(true);
  bool done = false;
  toy->DisappearAnimating([&] { done = true; });
  Seconds(0.4f);
  EXPECT_EQ(Alpha(toy), 0.0f);
  EXPECT_TRUE(done);
  toy->DisappearAnimating(nullptr);  // no callback is fine
  // The callback's turn comes when the fade ends, so the time has to run on for the null one to be
  // put to the test.
  Seconds(0.4f);
}

TEST_F(GarageFixture, FindByIdToleratesAnEmptyIdAndAMissingSpot) {
  // The empty handle stands last, so the search for "9" matches nothing before it and has to step
  // over it.
  std::vector<engine::Handle<GarageToy>> spots{MakeToy("1"), MakeToy("2"), engine::Handle<GarageToy>()};
  struct Case {
    const char* id;
    int index;  // -1: none
    const char* log;
  };
  for (const Case& c : {Case{"2", 1, nullptr}, Case{"", -1, "GarageToy: no toy id given"},
                        Case{"9", -1, "GarageToy: no spot for toy 9"}}) {
    GarageToy* found = GarageToy::FindById(spots, c.id);
    EXPECT_EQ(found, c.index < 0 ? nullptr : spots[c.index].Get()) << c.id;
    if (c.log) {
      EXPECT_EQ(logs.Count(c.log), 1u) << c.id;
    }
  }
  // No tick follows the destruction, so the handle, still in the list, has to give null at once.
  scene.Destroy(spots[0]->Owner());
  EXPECT_EQ(GarageToy::FindById(spots, "1"), nullptr);  // a destroyed spot is no spot
}

// ---- garage mascot

TEST_F(GarageFixture, ThumbsUpPicksItsGestureAndAlwaysCompletesAfterTwoSeconds) {
  struct Case {
    int count;
    const char* trigger;  // null: none
  };
  for (const Case& c : {Case{0, nullptr}, Case{1, "ThumbsUp"}, Case{2, "2ThumbsUp"}, Case{3, nullptr}}) {
    engine::SceneObject* o = scene.CreateObject("gusto");
    o->AddComponent<engine::Widget>()->SetSize(465, 465);
    auto* animator = o->AddComponent<engine::Animator>();
    auto* gusto = o->AddComponent<GarageGusto>();
    gusto->GustoAnimator = animator;
    o->SetActive(false);
    int completed = 0;
    gusto->ThumbsUp(c.count, [&] { ++completed; });
    EXPECT_TRUE(o->ActiveSelf()) << c.count;
    // 1.9 s and then 2.1 s bracket the two-second completion. Counts of 0 and 3 have no gesture
    // but keep the same timing, so the caller is never left waiting.
    Seconds(1.9f);
    EXPECT_EQ(completed, 0) << c.count;
    Seconds(0.2f);
    EXPECT_EQ(completed, 1) << c.count;
    Seconds(3.0f);
    EXPECT_EQ(completed, 1) << c.count << ": once";
    // The scale follows the widget's size against 465: here 465 / 465 * 1.5 = 1.5.
    EXPECT_NEAR(o->LocalScale().x, 1.5f, 1e-5f) << c.count;
    scene.Destroy(o);
  }
}

TEST_F(GarageFixture, ThumbsUpOfADisabledMascotNeverCompletes) {
  engine::SceneObject* o = scene.CreateObject("gusto");
  o->AddComponent<engine::Widget>()->SetSize(310, 465);
  auto* gusto = o->AddComponent<GarageGusto>();
  int completed = 0;
  // No animator is set on this mascot, so the call also has to work without one.
  gusto->ThumbsUp(1, [&] { ++completed; });
  Seconds(1.0f);
  // Off and on again with no tick between: the act of disabling has to drop the pending
  // completion, since no time passes while the mascot is hidden.
  o->SetActive(false);
  o->SetActive(true);
  Seconds(3.0f);
  EXPECT_EQ(completed, 0);
  // A width of 310 gives 310 / 465 * 1.5, which is 1.0.
  EXPECT_NEAR(o->LocalScale().x, 310.0f / 465.0f * 1.5f, 1e-5f);
}

// ---- toy cards

struct BlueprintTest : RewardsTest {
  engine::Scene scene;
  engine::LogCapture logs;
  // Builds a card whose two marks are fresh objects and so start out active. A test that expects a
  // mark to be hidden therefore proves that the card hid it.
  SelectToyBlueprint* Card(const std::string& rewardId) {
    engine::SceneObject* o = scene.CreateObject("card " + rewardId);
    o->AddComponent<engine::Widget>();
    o->AddComponent<engine::TouchBox>();
    auto* card = o->AddComponent<SelectToyBlueprint>();
    card->RewardId = rewardId;
    card->AssembledCheckmark = scene.CreateObject("assembled", o);
    card->SelectedCheckmark = scene.CreateObject("selected", o);
    return card;
  }
  static bool Assembled(const SelectToyBlueprint* c) { return c->AssembledCheckmark->ActiveSelf(); }
};

TEST_F(BlueprintTest, ACardWithAnUnknownToyIsSkippedWithALogLine) {
  RewardsDataManager& model = Relaunch();
  SelectToyBlueprint* card = Card("ghost");
  EXPECT_EQ(card->FindReward(model), nullptr);
  EXPECT_FALSE(card->UpdateCheckAndAssembleInfo(model));
  EXPECT_TRUE(Assembled(card)) << "a skipped card is left as it was";
  // FindReward and UpdateCheckAndAssembleInfo each log once, hence two. The doubled word is the
  // message's own "card" followed by the object's name, "card ghost".
  EXPECT_EQ(logs.Count("SelectToyBlueprint: no toy \"ghost\" in the catalogue; card card ghost skipped"), 2u);
}

TEST_F(BlueprintTest, CheckMarksFollowTheToyByIdAcrossAReset) {
  RewardsDataManager& model = Relaunch();
  SelectToyBlueprint* car = Card("car");
  SelectToyBlueprint* train = Card("train");
  model.SetCurrentRewardId("car");
  // Parts go to the current toy, here the car, whose three parts these are. The train stays empty
  // as the counter-example.
  for (const char* part : {"1", "2", "3"}) model.AttachNewPart(part);
  ASSERT_TRUE(car->UpdateCheckAndAssembleInfo(model));
  ASSERT_TRUE(train->UpdateCheckAndAssembleInfo(model));
  EXPECT_TRUE(Assembled(car));
  EXPECT_FALSE(Assembled(train));

  // A reset replaces every toy object; the card must see the new, empty car.
  model.ResetAllRewards();
  ASSERT_TRUE(car->UpdateCheckAndAssembleInfo(model));
  EXPECT_FALSE(Assembled(car));
  // The card keeps an id and looks the toy up on each call, so it finds the new object. The car
  // comes first in the catalogue.
  EXPECT_EQ(car->FindReward(model), model.RewardsToSelect()[0]);
}

TEST_F(BlueprintTest, ClickRaisesClickedAndTheMarksShowAndHide) {
  SelectToyBlueprint* card = Card("car");
  int clicks = 0;
  card->Clicked += [&] { ++clicks; };
  // Raises the box's event directly, so this covers the card's subscription and not the touch
  // path.
  card->Owner()->GetComponent<engine::TouchBox>()->Clicked.Raise(*card->Owner()->GetComponent<engine::TouchBox>());
  EXPECT_EQ(clicks, 1);
  card->Check();
  EXPECT_TRUE(card->SelectedCheckmark->ActiveSelf());
  card->Uncheck();
  EXPECT_FALSE(card->SelectedCheckmark->ActiveSelf());
  card->DrawAsReadyToSelect();
  EXPECT_FALSE(Assembled(card));
  card->DrawUnlocked();
  EXPECT_TRUE(card->Owner()->ActiveSelf());
  card->Owner()->SetActive(false);  // a card off the strip hears no clicks
  card->Owner()->GetComponent<engine::TouchBox>()->Clicked.Raise(*card->Owner()->GetComponent<engine::TouchBox>());
  EXPECT_EQ(clicks, 1);
}

}  // namespace
