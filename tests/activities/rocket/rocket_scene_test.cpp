// The rocket's scene objects on a 1280 x 800 screen: letters dropped near parts, parts dragged
// onto the rocket through scripted fingers, the countdown and the crash on the simulated clock.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../../engine/input/touch_fixture.h"
#include "activities/rocket/draggable_letter.h"
#include "activities/rocket/ignition.h"
#include "activities/rocket/rocket.h"
#include "activities/rocket/rocket_part.h"
#include "activities/rocket/time_bar.h"
#include "engine/log.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/ui/anchor.h"
#include "engine/ui/ui_fill_bar.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_texture.h"

namespace {

using engine::InputScript;
using engine::SceneObject;

// Stages 0, 1, 2 with pictures 120, 80 and 100 high: sorted by height the slots hold 1, 2, 0.
RocketModel TestModel(const std::string& id = "1") {
  // The constructor's second value places the flame as a fraction of the base's height: -0.5 of
  // 170 gives y -85. Each part's last two values are its place's height above the base's position
  // and its label's offset as a fraction of the picture's height.
  RocketModel model(id, -0.5f);
  model.AddBase("base", {360, 170}, 0.0f);
  model.AddPartInfo(0, "stage1", {200, 120}, 145.0f, 0.1f);
  model.AddPartInfo(1, "stage2", {200, 80}, 245.0f, -0.25f);
  model.AddPartInfo(2, "stage3", {200, 100}, 335.0f, 0.0f);
  return model;
}

// Builds a complete rocket by hand: the objects a scene file would hold are created and wired to
// the Rocket's references, then it is dressed with TestModel and a round is prepared. Tests act
// through the rocket, its parts or a scripted finger, step the clock, and read part states and the
// events list.
class RocketScene : public engine::touch_testing::TouchFixture {
 protected:
  RocketScene() {
    // Both switches are class-wide and outlive a test: the rejected tile test ends with letter
    // touches off. Without this reset the tests would depend on their order.
    RocketPart::SetEnableTouches(true);
    DraggableLetter::SetEnableTouches(true);
    rocketObject = scene.CreateObject("Rocket", ui);
    rocketObject->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::BodyType2D::Static);
    rocket = rocketObject->AddComponent<Rocket>();

    SceneObject* baseObject = scene.CreateObject("Base", rocketObject);
    // The places' expected heights are counted from this y.
    baseObject->SetLocalPosition({0, -250, 0});
    base = baseObject->AddComponent<engine::UiTexture>();
    base->SetSize(360, 170);
    rocket->Base = base;
    SceneObject* assembledObject = scene.CreateObject("Assembled", rocketObject);
    rocket->Assembled = assembledObject->AddComponent<engine::UiTexture>();
    crumbleBase = scene.CreateObject("CrumbleBase", rocketObject);
    rocket->CrumbleBase = crumbleBase;
    for (int j = 0; j < Rocket::CrumblePartsCount; ++j) {
      SceneObject* piece = scene.CreateObject("Crumble" + std::to_string(j + 1), rocketObject);
      // The pieces stand 80 units apart, from x -120 to x 120 for the fourth. The crash test
      // compares the outer ones with these starting positions.
      piece->SetLocalPosition({-120.0f + 80.0f * j, -250, 0});
      auto* texture = piece->AddComponent<engine::UiTexture>();
      texture->SetSize(120, 170);
      // The pieces start static, so physics leaves them in the row until a crash turns them
      // dynamic.
      piece->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::BodyType2D::Static);
      piece->AddComponent<engine::Anchor>();
      rocket->CrumbleParts.push_back(texture);
    }
    for (int p = 0; p < Rocket::PartsInRocketCount; ++p) {
      SceneObject* place = scene.CreateObject("Place" + std::to_string(p), rocketObject);
      rocket->PlacesParts.push_back(place->AddComponent<engine::Widget>());
    }
    for (int i = 0; i < Rocket::PartsInRocketCount; ++i) {
      SceneObject* o = scene.CreateObject("Part" + std::to_string(i), rocketObject);
      // Rows are 170 apart so that the areas accepting a letter do not meet. With its 20 % margin
      // the tallest picture reaches 60 + 24 = 84 units from its centre, a 100 high one 50 + 20 =
      // 70, together 154.
      o->SetLocalPosition({350.0f, -250.0f + 170.0f * i, 0.0f});
      o->AddComponent<engine::UiTexture>()->SetSize(200, 100);
      auto* box = o->AddComponent<engine::TouchBox>();
      box->SetFitWidget(true);
      auto* part = o->AddComponent<RocketPart>();
      part->WordLabel = scene.CreateObject("Label", o)->AddComponent<engine::UiLabel>();
      // The same index in both lists means the same part, but it is a slot and not a build stage.
      // Use Stage() to reach a part by its stage.
      parts.push_back(part);
      rocket->Parts.push_back(part);
    }
    SceneObject* flame = scene.CreateObject("Flame", rocketObject);
    flame->AddComponent<engine::ParticleSystem>();
    rocket->Ignition = flame->AddComponent<Ignition>();
    SceneObject* smoke = scene.CreateObject("Smoke", rocketObject);
    rocket->SmokeParticle = smoke->AddComponent<engine::ParticleSystem>();
    SceneObject* barObject = scene.CreateObject("TimeBar", ui);
    auto* fill = barObject->AddComponent<engine::UiFillBar>();
    bar = barObject->AddComponent<TimeBar>();
    bar->ProgressBar = fill;
    bar->InitTimer();
    rocket->TimeBar = bar;

    // The model comes first, since the round is played with the stages and places it hands out.
    // The listeners are added after both calls, so the events list holds nothing raised by this
    // setup.
    rocket->TuneRocketWithModel(TestModel());
    rocket->PrepareToNewRound();
    rocket->StartCrumbleEvent += [this] { events.push_back("startCrumble"); };
    rocket->RocketCrumbledEvent += [this] { events.push_back("crumbled"); };
    rocket->LettersOnPlacesEvent += [this] { events.push_back("letters"); };
    rocket->CompleteBuiltEvent += [this] { events.push_back("built"); };
    Frames(1);
  }
  ~RocketScene() override {
    // The dragged object is class-wide too. A test that ends with a finger still down would
    // otherwise pass its part or tile on to the next test.
    RocketPart::ClearDraggingObject();
    DraggableLetter::ClearDraggingObject();
  }

  // Finds the part by stage, because parts are sorted by picture height: with TestModel stage 0 is
  // parts[2]. Callers use the result unchecked, so ask for stages 0 to 2.
  RocketPart* Stage(int stage) const {
    for (RocketPart* p : parts)
      if (p->SequenceId() == stage) return p;
    return nullptr;
  }
  // Places and parts are children of the same rocket object, so their local positions can be
  // compared and subtracted directly.
  glm::vec3 Place(int stage) const { return rocket->PlacesParts[stage]->Owner()->LocalPosition(); }
  glm::vec2 Local(const RocketPart* p) const { return glm::vec2(p->Owner()->LocalPosition()); }
  // Three right letters: every part may be dragged.
  void SolveLetters() {
    // The clock does not move between the three letters, so they are all on before the delayed
    // start of the countdown. The third one also puts "letters" in the events list.
    for (int i = 0; i < Rocket::PartsInRocketCount; ++i) rocket->QuestionSolved();
  }
  void RunFor(double seconds) {
    // The loop stops once the clock is within half a step of the end, so rounding in the summed
    // time cannot add an extra frame.
    const double end = scene.Time().time + seconds;
    while (scene.Time().time + Dt * 0.5 < end) scene.Tick(Dt);
  }
  // Screen pixels per local unit of the rocket's children.
  float PixelsPerUnit() const { return (ScreenOf(rocketObject, {1, 0}) - ScreenOf(rocketObject)).x; }
  // A finger presses the part, carries it by `by` local units over `seconds` and, unless held,
  // lets go.
  void DragPart(RocketPart* part, glm::vec2 by, bool release = true) {
    const glm::vec2 from = ScreenOf(part->Owner());
    // The distance is given in the rocket's local units and turned into pixels with one scale,
    // measured along x and used for both axes.
    const glm::vec2 to = from + by * PixelsPerUnit();
    InputScript s;
    // The press comes in the next frame f, the moves in f + 1 to f + 20 and the release in f + 21.
    // Each has its own frame, so the rocket's frame step sees the part at every point of the way.
    const uint64_t f = scene.Time().frameCount + 1;
    s.Press(F(f), At(from));
    const int steps = 20;
    for (int i = 1; i <= steps; ++i) s.Move(F(f + i), At(from + (to - from) * (float(i) / steps)));
    if (release) s.Release(F(f + steps + 1));
    Play(s);
  }

  engine::LogCapture logs;  // the pictures cannot load without a render device
  SceneObject* rocketObject = nullptr;
  Rocket* rocket = nullptr;
  engine::UiTexture* base = nullptr;
  SceneObject* crumbleBase = nullptr;
  std::vector<RocketPart*> parts;
  TimeBar* bar = nullptr;
  // Names of the rocket's events in the order they were raised, so tests can check order and count
  // together.
  std::vector<std::string> events;
};

// ---- dressing for a model

TEST_F(RocketScene, PartsHoldTheStagesByPictureHeightAndPlacesStandOnTheBase) {
  // Slots: 80 high (stage 1), 100 (stage 2), 120 (stage 0).
  EXPECT_EQ(parts[0]->SequenceId(), 1);
  EXPECT_EQ(parts[1]->SequenceId(), 2);
  EXPECT_EQ(parts[2]->SequenceId(), 0);
  // The fixture made every part 100 high; 80 shows that the model's size replaced it.
  EXPECT_EQ(parts[0]->Texture()->Height(), 80);
  // The label moves by its fraction of the picture's height: -0.25 of 80 is -20, and 0.1 of 120 is
  // 12.
  EXPECT_FLOAT_EQ(parts[0]->WordLabel->Owner()->LocalPosition().y, -0.25f * 80.0f);
  EXPECT_FLOAT_EQ(parts[2]->WordLabel->Owner()->LocalPosition().y, 0.1f * 120.0f);
  // The base stands at y -250.
  EXPECT_EQ(Place(0), glm::vec3(0, -250 + 145, 0));
  // Place heights are the base's y plus the model's offset: -105, -5 and 85.
  EXPECT_EQ(Place(1), glm::vec3(0, -250 + 245, 0));
  EXPECT_EQ(Place(2), glm::vec3(0, -250 + 335, 0));
  // Flame at -0.5 of the base's height.
  EXPECT_FLOAT_EQ(rocket->Ignition->Owner()->LocalPosition().y, -85.0f);
}

// ---- letters dropped on parts

TEST_F(RocketScene, LetterDropCountsWithinTwentyPercentAroundThePart) {
  RocketPart* part = parts[1];  // 200 x 100 UI units around its position
  const glm::vec3 c = part->Owner()->LocalPosition();
  // A bare object is enough for a letter here, as the drop is judged by position. As a sibling of
  // the part it can use the part's local offsets.
  SceneObject* letter = scene.CreateObject("Letter", rocketObject);
  struct Case {
    // The offsets lie one unit either side of the limits, 140 across and 70 up or down. The corner
    // at 139, 69 still counts, so the area is a rectangle and not an ellipse.
    glm::vec2 offset;  // from the part's centre, local units
    bool counts;
  };
  // Half size 100 x 50; 20 % grows it by 40 (x) and 20 (y) on each side.
  for (const Case& k : {Case{{0, 0}, true}, Case{{139, 0}, true}, Case{{141, 0}, false}, Case{{-139, 0}, true},
                        Case{{-141, 0}, false}, Case{{0, 69}, true}, Case{{0, 71}, false}, Case{{0, -69}, true},
                        Case{{0, -71}, false}, Case{{139, 69}, true}}) {
    letter->SetLocalPosition(c + glm::vec3(k.offset, 0));
    EXPECT_EQ(part->ContainsPoint(letter->Position()), k.counts) << k.offset.x << ", " << k.offset.y;
    // The rocket's search through its parts has to agree with the part's own answer.
    EXPECT_EQ(rocket->GetRocketPartNearLetterDrop(letter) == part, k.counts) << k.offset.x << ", " << k.offset.y;
  }
}

// ---- assembly

TEST_F(RocketScene, PartSnapsWithinSeventyUnitsOfItsPlaceEvenBeforeRelease) {
  struct Case {
    float distance;
    bool snaps;
  };
  // The limit is inclusive: exactly 70 units still snaps.
  for (const Case& k : {Case{69, true}, Case{70, true}, Case{71, false}}) {
    // An earlier case has installed the part. The new round takes it off and sets the parts
    // waiting for letters again, so the letters must be solved anew before it can snap.
    rocket->PrepareToNewRound();
    SolveLetters();
    RocketPart* part = Stage(0);
    // Still held by a finger: the snap happens in the frame step, not at the release.
    part->Owner()->SetLocalPosition(Place(0) + glm::vec3(k.distance, 0, 0));
    Frames(1);
    EXPECT_EQ(part->Status == RocketPartStatus::Installed, k.snaps) << k.distance;
    EXPECT_EQ(rocket->RocketPartWaitsBuildIndex(), k.snaps ? 1 : 0) << k.distance;
    // A snap puts the part exactly on its place and not where it was dropped.
    if (k.snaps) { EXPECT_EQ(Local(part), glm::vec2(Place(0))) << k.distance; }
  }
}

TEST_F(RocketScene, ScriptedDragInstallsTheFirstStageWhileTheFingerIsDown) {
  SolveLetters();
  RocketPart* part = Stage(0);
  const glm::vec2 by = glm::vec2(Place(0)) - Local(part);
  // The part comes within 70 units before the drag's last move, so the finger goes on moving after
  // the snap and must no longer carry it.
  DragPart(part, by, /*release=*/false);
  EXPECT_EQ(part->Status, RocketPartStatus::Installed);
  EXPECT_EQ(Local(part), glm::vec2(Place(0)));
  // Installing also ends the drag, so the later release finds no part to send home.
  EXPECT_EQ(RocketPart::DraggingObject(), nullptr);
  InputScript up;
  up.Release(F(scene.Time().frameCount + 1));
  Play(up);
  // Longer than the 0.45 s the other tests allow for a slide home, so a wrongly started slide
  // would show.
  RunFor(0.5);
  EXPECT_EQ(Local(part), glm::vec2(Place(0))) << "an installed part never slides back";
}

TEST_F(RocketScene, ReleasedAwayFromItsPlaceAPartSlidesBack) {
  struct Case {
    int stage;
    glm::vec2 target;  // where the finger takes it (local), relative to place 0
    const char* why;
  };
  // The first case stops one unit outside the snap distance. The second reaches place 0 exactly,
  // but with stage 1 while the rocket waits for stage 0.
  for (const Case& k : {Case{0, {71, 0}, "the right stage just too far"},
                        Case{1, {0, 0}, "the wrong stage on place 0"}}) {
    rocket->PrepareToNewRound();
    SolveLetters();
    Frames(2);
    RocketPart* part = Stage(k.stage);
    const glm::vec2 home = Local(part);
    DragPart(part, glm::vec2(Place(0)) + k.target - home);
    // The slide starts with the release, and the part cannot be taken again until it is home and
    // ReadyToDrag.
    EXPECT_EQ(part->Status, RocketPartStatus::IsAnimating) << k.why;
    EXPECT_EQ(rocket->RocketPartWaitsBuildIndex(), 0) << k.why;
    RunFor(0.45);
    EXPECT_EQ(part->Status, RocketPartStatus::ReadyToDrag) << k.why;
    EXPECT_LT(glm::distance(Local(part), home), 0.01f) << k.why;
  }
}

TEST_F(RocketScene, StagesGoOnInBuildOrderAndTheThirdCompletesTheRocket) {
  SolveLetters();
  // Stage 2 first, onto its own place: not its turn.
  Stage(2)->Owner()->SetLocalPosition(Place(2));
  // The rocket waits for stage 0, so a part lying exactly on its own place is still left alone.
  Frames(1);
  EXPECT_EQ(Stage(2)->Status, RocketPartStatus::ReadyToDrag);
  for (int stage = 0; stage < Rocket::PartsInRocketCount; ++stage) {
    Stage(stage)->Owner()->SetLocalPosition(Place(stage));
    Frames(1);
  }
  for (int stage = 0; stage < Rocket::PartsInRocketCount; ++stage)
    EXPECT_EQ(Stage(stage)->Status, RocketPartStatus::Installed) << stage;
  // The index has gone past the last stage, 2: no part is awaited any more.
  EXPECT_EQ(rocket->RocketPartWaitsBuildIndex(), 3);
  EXPECT_EQ(events, (std::vector<std::string>{"letters", "built"}));
}

TEST_F(RocketScene, PartsWaitingForLettersCannotBeDragged) {
  RocketPart* part = Stage(0);
  const glm::vec2 home = Local(part);
  DragPart(part, glm::vec2(Place(0)) - home);
  // Exact equality: the press did not take the part at all, rather than taking it and sliding it
  // back.
  EXPECT_EQ(Local(part), home);
  EXPECT_EQ(part->Status, RocketPartStatus::ReadyToAttachPrefix);
}

TEST_F(RocketScene, SlideBackJumpsHomeFromUnderThirtyUnits) {
  struct Case {
    float distance;
    bool animates;
  };
  // With the letters solved, a part that has come home is ReadyToDrag instead of waiting for a
  // beginning.
  SolveLetters();
  RocketPart* part = parts[0];
  const glm::vec3 home(part->InitialPosition(), 0);
  // The two distances lie either side of 30. From 29 units the part is home and ready within the
  // call; from 31 it is animated and needs the wait below.
  for (const Case& k : {Case{29, false}, Case{31, true}}) {
    part->Owner()->SetLocalPosition(home + glm::vec3(0, k.distance, 0));
    part->ReturnToInitialPosition(true);
    EXPECT_EQ(part->IsSlidingBack(), k.animates) << k.distance;
    EXPECT_EQ(part->Status, k.animates ? RocketPartStatus::IsAnimating : RocketPartStatus::ReadyToDrag);
    if (!k.animates) { EXPECT_EQ(part->Owner()->LocalPosition(), home) << k.distance; }
    RunFor(0.45);
    EXPECT_LT(glm::distance(part->Owner()->LocalPosition(), home), 0.01f) << k.distance;
    EXPECT_EQ(part->Status, RocketPartStatus::ReadyToDrag) << k.distance;
  }
}

// ---- letters and the countdown

TEST_F(RocketScene, FirstLetterStartsTheCountdownAfterEightHundredMilliseconds) {
  rocket->QuestionSolved();
  // The checks fall at 0.7 s and 0.9 s, either side of the 0.8 s delay. The flame and the
  // countdown start together.
  RunFor(0.7);
  EXPECT_FALSE(bar->IsTracking());
  EXPECT_FALSE(rocket->Ignition->Owner()->ActiveSelf());
  RunFor(0.2);
  EXPECT_TRUE(bar->IsTracking());
  EXPECT_TRUE(rocket->Ignition->Owner()->ActiveSelf());
}

TEST_F(RocketScene, AfterTheThirdLetterTheRocketCannotCrumbleThatRound) {
  struct Case {
    double secondsBetweenLetters;
    const char* why;
  };
  // Quick letters: all three are on before the engine would start the countdown.
  for (const Case& k : {Case{2.0, "countdown running"}, Case{0.2, "letters before the engine start"}}) {
    rocket->PrepareToNewRound();
    bar->InitTimer();
    events.clear();
    for (int i = 0; i < Rocket::PartsInRocketCount; ++i) {
      rocket->QuestionSolved();
      RunFor(k.secondsBetweenLetters);
    }
    // Takes the quick case past the 0.8 s mark, to 1.6 s after its first letter, where a start
    // that was still pending would show.
    RunFor(1.0);
    EXPECT_FALSE(bar->IsTracking()) << k.why;
    for (RocketPart* p : parts) EXPECT_EQ(p->Status, RocketPartStatus::ReadyToDrag) << k.why;
    // Waits out a whole countdown and more, so a crash that was merely late would be caught.
    RunFor(bar->CurrentTimeBeforeCrumble() + 5.0);
    EXPECT_EQ(events, (std::vector<std::string>{"letters"})) << k.why;
    EXPECT_FALSE(crumbleBase->ActiveSelf()) << k.why;
  }
}

// ---- the crash

TEST_F(RocketScene, TimeoutCrashesTheRocketAndANewRoundRebuildsIt) {
  EXPECT_FALSE(crumbleBase->ActiveSelf()) << "the crumbled base shows only in a crash";
  rocket->QuestionSolved();
  // The engine's 0.8 s delay, then the full countdown, then time for the pulses that come before
  // the crash.
  RunFor(0.8 + bar->CurrentTimeBeforeCrumble() + 3.0);  // plus the colour pulses
  // Stops the test here on failure, since the checks below describe a rocket that has crashed
  // exactly once.
  ASSERT_EQ(events, (std::vector<std::string>{"startCrumble", "crumbled"}));
  EXPECT_EQ(bar->UnsuccessAttempts(), 1);
  EXPECT_TRUE(crumbleBase->ActiveSelf());
  EXPECT_FALSE(base->Owner()->ActiveSelf());
  for (size_t j = 0; j < rocket->CrumbleParts.size(); ++j) {
    SceneObject* piece = rocket->CrumbleParts[j]->Owner();
    EXPECT_EQ(piece->GetComponent<engine::Rigidbody2D>()->BodyType(), engine::BodyType2D::Dynamic) << j;
    EXPECT_FALSE(piece->GetComponent<engine::Anchor>()->Enabled()) << j;
    EXPECT_FLOAT_EQ(rocket->CrumbleParts[j]->Alpha(), 1.0f) << j;
  }
  RunFor(0.5);
  // Pushed outwards: the outer pieces move apart.
  EXPECT_LT(rocket->CrumbleParts[0]->Owner()->LocalPosition().x, -120.0f);
  EXPECT_GT(rocket->CrumbleParts[3]->Owner()->LocalPosition().x, 120.0f);

  // The new round has to undo each change the crash made: the base is swapped back, the pieces are
  // static again and invisible.
  rocket->PrepareToNewRound();
  EXPECT_FALSE(crumbleBase->ActiveSelf()) << "a new round hides the crumbled base";
  EXPECT_TRUE(base->Owner()->ActiveSelf());
  EXPECT_FALSE(rocket->IsCrashing());
  for (const auto& piece : rocket->CrumbleParts) {
    EXPECT_EQ(piece->Owner()->GetComponent<engine::Rigidbody2D>()->BodyType(), engine::BodyType2D::Static);
    EXPECT_FLOAT_EQ(piece->Alpha(), 0.0f);
  }
}

TEST_F(RocketScene, ARejectedTileGetsTouchesBackOnlyWhileTheRoundTakesLetters) {
  SceneObject* o = scene.CreateObject("Tile", ui);
  // This is the tile's home, where both cases must end, so it is set before the tile is first
  // moved.
  o->SetLocalPosition({-400, 300, 0});
  o->AddComponent<engine::UiLabel>()->SetSize(120, 120);
  auto* tile = o->AddComponent<DraggableLetter>();
  struct Case {
    bool crashMidway;
    bool touchesAfter;
  };
  // The tile gets home in both cases; what differs is whether the end of its slide may switch
  // touches on again. During a crash it must not, or tiles could be dragged onto a falling rocket.
  for (const Case& k : {Case{false, true}, Case{true, false}}) {
    rocket->PrepareToNewRound();
    DraggableLetter::SetEnableTouches(true);
    o->SetLocalPosition({0, 0, 0});
    rocket->ReturnLetterToPanel(*tile);
    EXPECT_FALSE(DraggableLetter::EnableTouches());
    // Stops in the middle of the slide; the 0.5 s below is enough to finish it.
    RunFor(0.2);
    // The countdown runs out while the tile is on its way (the page switches tiles off then).
    if (k.crashMidway) bar->TimeIsOutEvent.Raise();
    // Raising the time-out event by hand starts the crash at once, without running the countdown.
    EXPECT_EQ(rocket->IsCrashing(), k.crashMidway);
    RunFor(0.5);
    EXPECT_EQ(glm::vec2(o->LocalPosition()), glm::vec2(-400, 300)) << k.crashMidway;
    EXPECT_EQ(DraggableLetter::EnableTouches(), k.touchesAfter) << k.crashMidway;
  }
}

}  // namespace
