// The forest's scene objects on the simulated clock: a rock turning over, its letter's font, the
// fingers that hold rocks and pots, the pot's states, the cauldron's stir and fireworks, the
// wizard's callbacks, the areas and their contours, and frame-by-frame sprites on atlas sprites and
// on texture widgets.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "activities/magic_forest/areas.h"
#include "activities/magic_forest/cauldron.h"
#include "activities/magic_forest/sprite_animation.h"
#include "activities/magic_forest/wizard.h"
#include "engine/anim/animator.h"
#include "engine/log.h"
#include "engine/particles/particle_system.h"
#include "engine/render/render_device.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/serialize/type_registry.h"
#include "engine/ui/touch_dispatcher.h"
#include "forest_fixture.h"
#include "ui_kit/scaler.h"

namespace {

using engine::InputScript;
using engine::SceneObject;
using forest_test::ForestScene;

// ---- rocks

struct FrameSeen {
  std::string sprite;
  std::string letter;
  float x;
  float angle;
};

// Samples the rock before each tick and stores a snapshot when the frame number changes, then
// compares the nine snapshots with the rock's table row by row.
TEST_F(ForestScene, EachRockTurnsThroughItsNineFramesAndTakesItsNewLetterWhenEdgeOn) {
  for (int id = 1; id <= 4; ++id) {
    Rock* rock = MakeRock(id, {0.0f, 100.0f * id});
    rock->SetLetter("a");
    rock->SetLetterAndRockToInitPose();
    // Ids count from 1 and the tables from 0, so rock 1 uses table 0.
    const RocksAnimationData& table = *RocksAnimationData::GetData(id - 1);
    int completed = 0;
    // The first callback is where the caller swaps the letter, in the middle of the turn; the
    // second reports the end.
    rock->RotateAndSetLetter([rock] { rock->SetLetter("b"); }, [&] { ++completed; });
    std::vector<FrameSeen> seen;
    // Starting at 0 makes frame 1 count as a change, so the first picture is stored too.
    int lastFrame = 0;
    const int frames = FramesUntil([&] {
      if (rock->TurningFrame() != lastFrame) {
        lastFrame = rock->TurningFrame();
        const SceneObject* label = rock->LetterLabel->Owner();
        seen.push_back({rock->Owner()->GetComponent<engine::UiSprite>()->SpriteName(), rock->Letter(),
                        label->LocalPosition().x, label->LocalEulerAngles().y});
      }
      return !rock->IsTurning();
    });
    // Must stop the test here on a mismatch, because the loop below indexes seen[0] to seen[8].
    ASSERT_EQ(seen.size(), 9u) << "rock " << id;
    for (size_t k = 0; k < 9; ++k) {
      EXPECT_EQ(seen[k].sprite, table.Sprites[k]) << "rock " << id << " frame " << k + 1;
      EXPECT_FLOAT_EQ(seen[k].x, table.LabelPositons[k]) << "rock " << id << " frame " << k + 1;
      EXPECT_NEAR(seen[k].angle, static_cast<float>(table.LabelAngles[k]), 0.01f) << "rock " << id;
      // The first four frames (k = 0 to 3) still show the old letter; the new one is there from
      // the fifth frame on.
      EXPECT_EQ(seen[k].letter, k < 4 ? "a" : "b") << "rock " << id << " frame " << k + 1;
    }
    EXPECT_EQ(completed, 1);
    // Nine frames of 150 ms: 1.35 s (a whole number of fixed steps each).
    EXPECT_NEAR(frames * Dt, 1.35f, 0.12f);
  }
}

TEST_F(ForestScene, APressNeverStopsATurnAndTheTurningRockIgnoresIt) {
  Rock* rock = MakeRock(2, {0.0f, 0.0f});
  rock->SetLetter("c");
  int completed = 0;
  rock->RotateAndSetLetter([rock] { rock->SetLetter("h"); }, [&] { ++completed; });
  // Far enough to be inside the turn but well before its end; the assertion below makes sure the
  // press really meets a turning rock.
  Frames(10);
  ASSERT_TRUE(rock->IsTurning());
  const glm::vec2 at = ScreenOf(rock->Owner());
  InputScript s;
  const uint64_t f = scene.Time().frameCount + 1;
  s.Press(F(f), At(at));
  for (int i = 1; i <= 8; ++i) s.Move(F(f + i), At(at + glm::vec2(30.0f * i, -20.0f * i)));
  s.Release(F(f + 9));
  Play(s);
  FramesUntil([&] { return !rock->IsTurning(); });
  EXPECT_EQ(completed, 1) << "the turn was cut short";
  EXPECT_EQ(rock->Letter(), "h");
  EXPECT_EQ(Rock::DraggingObject(), nullptr);
  // The frame number stays at the last frame after the turn instead of going back to 0.
  EXPECT_EQ(rock->TurningFrame(), 9);
}

TEST(RockFont, TheLetterIsDrawnAtOneAndAHalfTimesTheScalerScaleWithAnOutlineByItsSize) {
  struct Case {
    float scale;
    int size;
    int outline;
  };
  // The sizes fit 187.5 times the scale, cut to a whole number: 0.3 gives 56.25 and so 56. The
  // scales at the edges are picked to land just above a whole number: 0.3254 gives 61.01 and
  // 0.3307 gives 62.01, one on each side of the first outline step.
  const std::vector<Case> cases{
      {1.0f, 187, 3}, {0.3f, 56, 1},
      // the outline's edges: below 62 one unit, 62 to 130 two, above 130 three
      {0.3254f, 61, 1}, {0.3307f, 62, 2}, {0.6934f, 130, 2}, {0.6987f, 131, 3},
      // no scaler, or a scaler of 0: as 1
      {0.0f, 187, 3},
  };
  for (const Case& c : cases) {
    const Rock::FontLayout font = Rock::FontFor(c.scale);
    EXPECT_EQ(font.fontSize, c.size) << c.scale;
    EXPECT_EQ(font.outline, c.outline) << c.scale;
  }
  // The label is shrunk by the same factor by which the font was enlarged, so the letter keeps its
  // size on the page.
  EXPECT_FLOAT_EQ(Rock::FontFor(1.0f).labelScale, 1.0f / 1.5f);
}

TEST_F(ForestScene, ARocksLetterFollowsTheScalerAboveIt) {
  SceneObject* scaled = scene.CreateObject("Scaled", panel);
  scaled->AddComponent<Scaler>()->SourceSize = {1920.0f, 1080.0f};
  Rock* rock = MakeRock(1, {0.0f, 0.0f}, scaled);
  // Lets the scaler have its first frame before the test puts its own scale in place.
  Frames(1);
  // As the scaler left it for a small screen.
  scaled->SetLocalScale(glm::vec3(0.3f));
  rock->SetLetter("d");
  Frames(1);
  EXPECT_EQ(rock->LetterLabel->FontSize(), 56);
  EXPECT_EQ(rock->LetterLabel->EffectDistance(), glm::vec2(1.0f));
  // The label undoes both the scaler and the enlarged font: 0.3 * 1.5 = 0.45, so its scale is 1 /
  // 0.45, about 2.22.
  EXPECT_NEAR(rock->LetterLabel->Owner()->LocalScale().x, 1.0f / 0.45f, 1e-4f);
}

TEST_F(ForestScene, ASecondFingerOnTheHeldRockNeitherMovesItNorTakesItAway) {
  Rock* rock = MakeRock(1, {-200.0f, 0.0f});
  rock->SetLetter("s");
  const glm::vec2 at = ScreenOf(rock->Owner());
  InputScript s;
  const uint64_t f = scene.Time().frameCount + 1;
  s.Press(F(f), At(at), 0);
  for (int i = 1; i <= 5; ++i) s.Move(F(f + i), At(at + glm::vec2(20.0f * i, 0.0f)), 0);
  // Another finger presses the same rock and lets go while the first still holds it.
  s.Press(F(f + 6), At(at), 1);
  s.Release(F(f + 8), 1);
  // The first finger goes on from where it stopped, 100 pixels out, and ends at 200. Had the
  // second finger ended the drag, the letter would have stayed at about 100.
  for (int i = 1; i <= 5; ++i) s.Move(F(f + 8 + i), At(at + glm::vec2(100.0f + 20.0f * i, 0.0f)), 0);
  Play(s);
  EXPECT_EQ(Rock::DraggingObject(), rock) << "the second finger's release gave up the first finger's claim";
  // Measured on the label, because a drag moves the rock's letter and not the rock itself; that is
  // also why the second finger can still press the rock at its old place.
  const float moved = ScreenOf(rock->LetterLabel->Owner()).x - at.x;
  EXPECT_NEAR(moved, 200.0f, 25.0f) << "the letter stopped following the finger that holds it";
  // The release is a script of its own, so that the checks above run while the first finger is
  // still down.
  InputScript up;
  up.Release(F(scene.Time().frameCount + 1), 0);
  Play(up);
  EXPECT_EQ(Rock::DraggingObject(), nullptr);
}

TEST_F(ForestScene, APressWhileAnotherRockIsHeldMovesNothingAndSaysNothing) {
  Rock* held = MakeRock(1, {-300.0f, 0.0f});
  Rock* other = MakeRock(2, {300.0f, 0.0f});
  held->SetLetter("b");
  other->SetLetter("m");
  const glm::vec2 a = ScreenOf(held->Owner());
  const glm::vec2 b = ScreenOf(other->Owner());
  InputScript s;
  const uint64_t f = scene.Time().frameCount + 1;
  s.Press(F(f), At(a), 0);
  s.Move(F(f + 1), At(a + glm::vec2(40.0f, 0.0f)), 0);
  s.Press(F(f + 2), At(b), 1);
  for (int i = 1; i <= 5; ++i) s.Move(F(f + 2 + i), At(b + glm::vec2(0.0f, 30.0f * i)), 1);
  // Both fingers are still down when the script ends. The claim is static, so the fixture's
  // destructor has to clear it for the next test.
  Play(s);
  EXPECT_EQ(Rock::DraggingObject(), held);
  EXPECT_EQ(other->LetterLabel->Owner()->LocalPosition(), glm::vec3(0.0f)) << "the second rock's letter moved";
  // 16 is the depth MakeRock gives the label, so an unchanged value means that no drag began on
  // it.
  EXPECT_EQ(other->LetterLabel->Depth(), 16) << "the second rock's letter was raised for a drag";
}

// ---- pots

TEST_F(ForestScene, APotsStatesSwitchItsTouchBoxAndResetItsWord) {
  Pot* pot = MakePot(PotType::Blue, {200.0f, -100.0f});
  Frames(1);
  auto* box = pot->Owner()->GetComponent<engine::TouchBox>();
  pot->UpdateFirstAndSecondWordParts("c", "at");
  EXPECT_EQ(pot->Word(), "cat");
  // Only the first part takes the pot's colour at first; the second stays black until
  // UnificateColorOfWord gives both the same one.
  EXPECT_EQ(pot->FirstPartOfWord->Color(), Pot::LetterBlueColor);
  EXPECT_EQ(pot->SecondPartOfWord->Color(), Pot::LetterBlackColor);
  pot->UnificateColorOfWord();
  EXPECT_EQ(pot->SecondPartOfWord->Color(), Pot::LetterBlueColor);

  struct Case {
    PotStates state;
    bool boxOn;
  };
  // The order matters: WaitingForLetter follows Returned, the one state here that switches the box
  // off, so the last row shows that it is switched on again.
  for (const Case& c : std::vector<Case>{{PotStates::HasCorrectLetter, true},
                                         {PotStates::ReadyToPouring, true},
                                         {PotStates::PouringProcessing, true},
                                         {PotStates::Returned, false},
                                         {PotStates::WaitingForLetter, true}}) {
    pot->SetCurrentState(c.state);
    EXPECT_EQ(pot->CurrentState(), c.state);
    EXPECT_EQ(box->Enabled(), c.boxOn) << static_cast<int>(c.state);
  }
  // Waiting for a letter again: a fresh pot, back home, its word gone, its labels black and shown.
  pot->Owner()->SetLocalPosition({0.0f, 0.0f, 0.0f});
  // Leaves the pot as a finished round might: moved, with a hidden part and a word, so that each
  // thing the state has to reset differs from its fresh value.
  pot->SecondPartOfWord->SetAlpha(0.0f);
  pot->UpdateFirstAndSecondWordParts("h", "at");
  pot->SetCurrentState(PotStates::WaitingForLetter);
  EXPECT_EQ(pot->Word(), "");
  EXPECT_EQ(glm::vec2(pot->Owner()->LocalPosition()), glm::vec2(200.0f, -100.0f));
  EXPECT_EQ(pot->SecondPartOfWord->Alpha(), 1.0f);
  EXPECT_EQ(pot->FirstPartOfWord->Color(), Pot::LetterBlackColor);
}

TEST_F(ForestScene, TheWordsTwoPartsMeetInTheMiddleOfTheLabel) {
  Pot* pot = MakePot(PotType::Yellow, {0.0f, 0.0f});
  pot->SetFirstAndSecondWordParts("fl", "at");
  Frames(2);
  // 0.33 of the label's width, drawn at 1.5 times and scaled back.
  EXPECT_EQ(pot->LabelFontSize(), static_cast<int>(1.5f * 49.0f));
  const float first = pot->FirstPartOfWord->PrintedSize().x;
  const float second = pot->SecondPartOfWord->PrintedSize().x;
  const float meet = pot->FirstPartOfWord->Owner()->LocalPosition().x;
  EXPECT_EQ(meet, pot->SecondPartOfWord->Owner()->LocalPosition().x);
  // The first part has its pivot on the right and grows leftwards from the meeting point, the
  // second grows rightwards. The word's edges are therefore meet - first and meet + second, and
  // their mean must be 0. With widths of 40 and 60 the parts would meet at -10, giving edges at
  // -50 and 50.
  EXPECT_NEAR((meet - first + meet + second) / 2.0f, 0.0f, 1.0f) << "the word is not centred";
}

TEST_F(ForestScene, OnlyTheFingerThatTookAPotLetsItGo) {
  Pot* pot = MakePot(PotType::Pink, {-300.0f, -100.0f});
  Pot* other = MakePot(PotType::Brown, {300.0f, -100.0f});
  for (Pot* p : {pot, other}) {
    p->SetCurrentState(PotStates::ReadyToPouring);
    // What the page does with a pot's drag.
    p->Dragged += [](Pot& dragged, glm::vec2 delta) {
      // The claim decides: a pot moves only if it gets or already holds the single claim, so the
      // second pot's drag ends here without moving it.
      if (dragged.ClaimDrag()) dragged.CallDrag(delta);
    };
  }
  Frames(1);
  const glm::vec2 a = ScreenOf(pot->Owner());
  const glm::vec2 b = ScreenOf(other->Owner());
  InputScript s;
  const uint64_t f = scene.Time().frameCount + 1;
  s.Press(F(f), At(a), 0);
  for (int i = 1; i <= 4; ++i) s.Move(F(f + i), At(a + glm::vec2(25.0f * i, 0.0f)), 0);
  // A second finger on the other pot: it may not take a second pot.
  s.Press(F(f + 5), At(b), 1);
  for (int i = 1; i <= 4; ++i) s.Move(F(f + 5 + i), At(b + glm::vec2(0.0f, 25.0f * i)), 1);
  s.Release(F(f + 10), 1);
  // A third finger taps the held pot.
  s.Press(F(f + 11), At(a + glm::vec2(100.0f, 0.0f)), 2);
  s.Release(F(f + 12), 2);
  // Continues from the 100 pixels reached before the other fingers came, up to 200, so the final
  // position tells whether the drag went on after both releases.
  for (int i = 1; i <= 4; ++i) s.Move(F(f + 12 + i), At(a + glm::vec2(100.0f + 25.0f * i, 0.0f)), 0);
  Play(s);
  // The first finger is never lifted in this script, so the claim must have outlived the releases
  // of fingers 1 and 2.
  EXPECT_EQ(Pot::DraggingObject(), pot);
  EXPECT_EQ(glm::vec2(other->Owner()->LocalPosition()), glm::vec2(300.0f, -100.0f)) << "two pots were dragged at once";
  EXPECT_NEAR(ScreenOf(pot->Owner()).x - a.x, 200.0f, 25.0f);
}

// A pot let go short of the cauldron goes home, wherever the finger left it: left up among the
// rocks it would sit behind one, out of reach, and the round could not end. Caught on its way, it
// follows the finger from where it was.
TEST_F(ForestScene, APotLetGoAwayFromTheCauldronSlidesHome) {
  // With catchAfter above 0 the finger takes the pot again during the slide, drags it once more
  // and lets go; the pot must then still end at home.
  struct Case {
    const char* name;
    glm::vec2 move;   // screen pixels the finger carries the pot
    int catchAfter;   // frames after the release when the finger takes it again (0: never)
  } cases[] = {
      {"up among the rocks", {0.0f, 420.0f}, 0},
      {"a short nudge", {30.0f, 10.0f}, 0},
      {"off the left edge", {-600.0f, 0.0f}, 0},
      {"caught halfway home", {300.0f, 300.0f}, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pot* pot = MakePot(PotType::Pink, {-300.0f, -250.0f});
    pot->SetCurrentState(PotStates::ReadyToPouring);
    pot->Dragged += [](Pot& dragged, glm::vec2 delta) {
      if (dragged.ClaimDrag()) dragged.CallDrag(delta);
    };
    Frames(1);
    const glm::vec2 home(pot->Owner()->LocalPosition());
    const glm::vec2 a = ScreenOf(pot->Owner());
    InputScript s;
    uint64_t f = scene.Time().frameCount + 1;
    s.Press(F(f), At(a));
    for (int i = 1; i <= 10; ++i) s.Move(F(f + i), At(a + c.move * (static_cast<float>(i) / 10.0f)));
    s.Release(F(f + 11));
    Play(s);
    // Without this, a pot that never moved would pass the check for being home.
    EXPECT_GT(glm::length(glm::vec2(pot->Owner()->LocalPosition()) - home), 1.0f) << "the finger never carried it";
    EXPECT_EQ(Pot::DraggingObject(), nullptr);
    if (c.catchAfter > 0) {
      // The press is scheduled for the frame after these, which makes up the last one of the
      // count: 14 frames and then the press on the 15th.
      Frames(c.catchAfter - 1);
      ASSERT_TRUE(pot->IsSlidingHome());
      const glm::vec2 caught = ScreenOf(pot->Owner());
      InputScript again;
      f = scene.Time().frameCount + 1;
      again.Press(F(f), At(caught));
      for (int i = 1; i <= 20; ++i) again.Move(F(f + i), At(caught + glm::vec2(0.0f, 5.0f * static_cast<float>(i))));
      // Started by hand instead of with Play, and run for just 21 frames, one press and 20 moves,
      // so the checks see the pot while the finger still holds it.
      input->PlayScript(again);
      Frames(21);
      EXPECT_FALSE(pot->IsSlidingHome()) << "the slide fights the finger";
      // 20 moves of 5 pixels make 100. A slide that kept running would pull the pot back down and
      // leave it short of that.
      EXPECT_NEAR(ScreenOf(pot->Owner()).y - caught.y, 100.0f, 12.0f) << "the held pot does not follow the finger";
      again = InputScript();
      again.Release(F(scene.Time().frameCount + 1));
      Play(again);
    }
    // The slide's length in frames at 60 per second, with two to spare for its start and its last
    // step.
    Frames(static_cast<int>(Pot::SlideHomeSeconds * 60.0) + 2);
    EXPECT_FALSE(pot->IsSlidingHome());
    EXPECT_NEAR(pot->Owner()->LocalPosition().x, home.x, 0.01f);
    EXPECT_NEAR(pot->Owner()->LocalPosition().y, home.y, 0.01f);
    // The next case puts its pot on the same spot, where this one would still be lying under the
    // finger.
    scene.Destroy(pot->Owner());
    Frames(1);
  }
}

// ---- cauldron

class CauldronScene : public ForestScene {
 protected:
  CauldronScene() {
    // The soup's clips write the SpriteChange fields through the registry.
    if (!engine::TypeRegistry::Instance().Find("SpriteChange")) SpriteChange::RegisterType(engine::TypeRegistry::Instance());
    SceneObject* o = scene.CreateObject("Cauldron", panel);
    o->AddComponent<engine::UiSprite>()->SetSize(340, 360);
    o->AddComponent<engine::Animator>()->LoadController(Anim("green"));
    scene.CreateObject("Soup", o)->AddComponent<SpriteChange>();
    scene.CreateObject("Ladle", o);
    cauldron = o->AddComponent<Cauldron>();
    cauldron->WordLabel = scene.CreateObject("Word", o)->AddComponent<engine::UiLabel>();
    for (int i = 0; i < 4; ++i) {
      auto* firework = scene.CreateObject("Firework", panel)->AddComponent<engine::ParticleSystem>();
      firework->MutableSettings().playOnAwake = false;
      firework->Stop();  // made before its settings said not to play
      // The cauldron gets the same four fireworks the fixture keeps, so the tests can look at each
      // one directly and can lend them to another cauldron.
      cauldron->Fireworks.push_back(firework);
      fireworks.push_back(firework);
    }
  }
  static std::string Anim(const std::string& colour) {
    return std::string(TEST_SOURCE_DIR) + "/../assets/anim/forest_soup_" + colour + ".json";
  }
  // Members are constructed before the constructor's body runs, so the options store is already in
  // place when the cauldron is added.
  forest_test::StoredOptions stored;
  Cauldron* cauldron = nullptr;
  std::vector<engine::ParticleSystem*> fireworks;
};

TEST_F(CauldronScene, TheFireworksTakeTurnsFromTheStoredIndexWrappedIntoRange) {
  // stored is the index found in the options, plays the firework that must start, and storesNext
  // the index left for the next time.
  struct Case {
    int stored;
    int plays;
    int storesNext;
  };
  // The index is wrapped when it is used, not when it is stored: playing 3 stores 4, and a stored
  // 4 plays 0. Values out of range wrap as well: -3 + 4 = 1 and 9 - 8 = 1, so both play firework 1
  // and store 2.
  for (const Case& c : std::vector<Case>{{4, 0, 1}, {0, 0, 1}, {3, 3, 4}, {-3, 1, 2}, {9, 1, 2}}) {
    stored.options->SetFireworkIndex(c.stored);
    // A new cauldron for each case, so nothing taken from the options in an earlier case is left
    // in it; only the fireworks are shared.
    SceneObject* o = scene.CreateObject("Another Cauldron", panel);
    auto* another = o->AddComponent<Cauldron>();
    another->Fireworks = cauldron->Fireworks;
    another->TakeFireworks();
    another->PlayFireworks(TimeSpan::FromSeconds(11));
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(fireworks[static_cast<size_t>(i)]->IsEmitting(), i == c.plays) << "stored " << c.stored << ", firework " << i;
    EXPECT_EQ(stored.options->FireworkIndex(), c.storesNext) << "stored " << c.stored;
    // Also prepares the next case: a firework still emitting would look as if that case had
    // started it.
    another->Reset();
    for (auto* f : fireworks) EXPECT_FALSE(f->IsEmitting());
  }
}

TEST_F(CauldronScene, TheFireworksStopAfterTheirTimeAndNoneIsNoFault) {
  cauldron->TakeFireworks();
  cauldron->PlayFireworks(TimeSpan::FromSeconds(11));
  // Half a second before the 11 s are over; the further second below ends half a second after
  // them, so both checks keep clear of the exact edge.
  Frames(static_cast<int>(10.5f / Dt));
  // This test does not set the stored index, so it accepts whichever of the four has its turn.
  EXPECT_TRUE(fireworks[0]->IsEmitting() || fireworks[1]->IsEmitting() || fireworks[2]->IsEmitting() ||
              fireworks[3]->IsEmitting());
  Frames(static_cast<int>(1.0f / Dt));
  for (auto* f : fireworks) EXPECT_FALSE(f->IsEmitting());

  engine::LogCapture logged;
  SceneObject* o = scene.CreateObject("Bare Cauldron", panel);
  auto* bare = o->AddComponent<Cauldron>();
  bare->TakeFireworks();
  stored.options->SetFireworkIndex(2);
  bare->PlayFireworks(TimeSpan::FromSeconds(11));
  // The second call is there for the log: two plays without fireworks must still give a single
  // message.
  bare->PlayFireworks(TimeSpan::FromSeconds(11));
  EXPECT_EQ(logged.Count("no fireworks"), 1u);
  EXPECT_TRUE(logged.Errors().empty());
  EXPECT_EQ(stored.options->FireworkIndex(), 2) << "the turn moved without a firework";
}

// StopSpin can be reached by the clip's event as well as by a call, so the cauldron must know
// whether a stir is under way and raise SpinStopEvent once for each stir it started itself.
TEST_F(CauldronScene, OnlyAStirThisCauldronStartedEndsOne) {
  int stops = 0;
  cauldron->SpinStopEvent += [&] { ++stops; };
  cauldron->StopSpin();
  EXPECT_EQ(stops, 0) << "a clip's end without a stir";
  cauldron->StartSpin();
  cauldron->StopSpin();
  cauldron->StopSpin();
  EXPECT_EQ(stops, 1);
  // Left during the stir: the resumed clip's end is forgotten.
  cauldron->StartSpin();
  cauldron->Reset();
  // Sends the event the clip would send when it runs on after the page was left. Reset has dropped
  // the stir, so the count stays at 1.
  cauldron->OnAnimationEvent("StopSpin", 0);
  EXPECT_EQ(stops, 1);
}

TEST_F(CauldronScene, ResetCancelsAPendingColourAndHidesTheWord) {
  // The fixture leaves the list empty, as most of its tests do not change colour; IsValid is
  // checked only after the four are added.
  for (const char* colour : {"yellow", "pink", "blue", "brown"}) cauldron->SpinControllers.push_back(Anim(colour));
  ASSERT_TRUE(cauldron->IsValid());
  cauldron->FillWithColor(2, TimeSpan::FromMilliseconds(600));
  // Past the 600 ms delay, which shows that a colour change left alone does arrive.
  Frames(static_cast<int>(0.7f / Dt));
  EXPECT_EQ(cauldron->ControllerIndex(), 2);
  cauldron->AnimateShowWord("hop");
  cauldron->FillWithColor(3, TimeSpan::FromMilliseconds(600));
  // Only a few frames, so the second change is still waiting when Reset comes; the second that
  // follows is longer than its whole delay.
  Frames(5);
  cauldron->Reset();
  Frames(static_cast<int>(1.0f / Dt));
  // -1 stands for no soup chosen, so this rules out both the cancelled colour 3 and the colour 2
  // from before.
  EXPECT_EQ(cauldron->ControllerIndex(), -1) << "the colour change of the round left behind came after the reset";
  EXPECT_EQ(cauldron->WordLabel->Alpha(), 0.0f);
  // The word is hidden through its alpha alone; the text stays in the label, with the colour
  // prefix AnimateShowWord put before it.
  EXPECT_EQ(cauldron->WordLabel->Text(), std::string(Cauldron::WordColor) + "hop");
}

// ---- wizard

TEST_F(ForestScene, TheWizardRunsTheLastCallbackOnceAndForgetsThemWhenHidden) {
  SceneObject* o = scene.CreateObject("Gusto", panel);
  ASSERT_TRUE(o->AddComponent<engine::Animator>()->LoadController(std::string(TEST_SOURCE_DIR) +
                                                                   "/../assets/anim/forest_wizard.json"));
  auto* wizard = o->AddComponent<Wizard>();
  int appeared = 0, gone = 0;
  wizard->Appear([&] { ++appeared; });
  // The test sends the clip's events by hand, twice here, because a callback must be dropped once
  // it has run.
  wizard->OnAnimationEvent("HasAppeared", 0);
  wizard->OnAnimationEvent("HasAppeared", 0);
  EXPECT_EQ(appeared, 1);
  wizard->Disappear([&] { ++gone; });
  // Asking the wizard to disappear replaces what he was waiting for, so a late HasAppeared has
  // nothing to run.
  wizard->OnAnimationEvent("HasAppeared", 0);
  EXPECT_EQ(appeared, 1) << "Disappear forgets the appear callback";
  // Left during the welcome: the clip resumed on the next visit finds nothing to call.
  wizard->Hide();
  wizard->OnAnimationEvent("HasDisappeared", 0);
  EXPECT_EQ(gone, 0);
}

// ---- areas

TEST_F(ForestScene, AnEllipseAreaHoldsThePointsInsideItsAxes) {
  auto* area = scene.CreateObject("Area", panel)->AddComponent<EllipseArea>();
  // The axes are full lengths, so the half axes are 100 and 50.
  area->LargeAxis = 200;
  area->LittleAxis = 100;
  Frames(1);
  struct Case {
    glm::vec2 p;
    bool inside;
  };
  // A point is inside when (x / 100)^2 + (y / 50)^2 is below 1: (99, 0) gives 0.98, while (71, 36)
  // gives 0.504 + 0.518 = 1.02 and is out although each coordinate alone would fit. Exactly 1, as
  // for (100, 0) and (0, -50), counts as outside.
  for (const Case& c : std::vector<Case>{{{99, 0}, true}, {{0, 49}, true}, {{-99, 0}, true}, {{0, 0}, true},
                                         {{100, 0}, false}, {{71, 36}, false}, {{0, -50}, false}})
    EXPECT_EQ(area->ContainsPoint(c.p), c.inside) << c.p.x << ", " << c.p.y;
  area->CenterPoint = {50, 20};
  Frames(1);
  // Measured from the new centre: 149 - 50 = 99, which is the same distance as in the first row
  // above.
  EXPECT_TRUE(area->ContainsPoint({149, 20}));
  EXPECT_FALSE(area->ContainsPoint({99, 0}) && !area->ContainsPoint({50, 20}));
  // An ellipse without width or height holds nothing, not even its centre, whichever of the two
  // axes is 0.
  for (glm::ivec2 axes : {glm::ivec2(0, 100), glm::ivec2(200, 0), glm::ivec2(0, 0)}) {
    area->LargeAxis = axes.x;
    area->LittleAxis = axes.y;
    Frames(1);
    EXPECT_FALSE(area->ContainsPoint({50, 20})) << "an axis of 0 holds its own centre";
  }
}

TEST_F(ForestScene, AnAreaClearsOnlyItsOwnContour) {
  SceneObject* areaObject = scene.CreateObject("Area", panel);
  auto* area = areaObject->AddComponent<EllipseArea>();
  // A child the area did not make; it must still be there after the contour has been cleared.
  SceneObject* mine = scene.CreateObject("Not The Contour", areaObject);
  area->CircleTemplate = engine::TemplateRef::FromBuilder([this](SceneObject* parent) {
    SceneObject* contour = scene.CreateObject("Contour", parent);
    auto* ellipse = contour->AddComponent<Ellipse>();
    ellipse->CircleWidget = scene.CreateObject("Circle", contour)->AddComponent<engine::Widget>();
    return contour;
  });
  area->LargeAxis = 300;
  area->LittleAxis = 120;
  Frames(3);
  // Contours are off unless asked for, so only the test's own child is there, even though a
  // template is set.
  EXPECT_EQ(areaObject->ChildCount(), 1u) << "contours are off";
  area->ShowDebugContours = true;
  Frames(3);
  ASSERT_NE(area->DebugEllipse(), nullptr);
  // Three frames have passed, so a contour made anew on each frame would show up as a higher
  // count.
  EXPECT_EQ(areaObject->ChildCount(), 2u) << "one contour, drawn once";
  const engine::Widget* circle = area->DebugEllipse()->CircleWidget.Get();
  EXPECT_EQ(circle->Width(), 300);
  EXPECT_EQ(circle->Height(), 120);
  area->ShowDebugContours = false;
  Frames(3);
  EXPECT_EQ(area->DebugEllipse(), nullptr);
  ASSERT_EQ(areaObject->ChildCount(), 1u);
  EXPECT_EQ(areaObject->Child(0), mine) << "clearing the contour took another child with it";
}

TEST_F(ForestScene, ALineIsDrawnFromItsBeginAtItsAngle) {
  struct Case {
    glm::vec2 end;
    int width;
    float degrees;
  };
  // The width is the length cut to a whole number: (10, -10) is 14.14 long and gives 14. The angle
  // is counted from the positive x axis with y pointing up, so this line falls at -45 degrees and
  // (-20, 0) points back at 180.
  for (const Case& c : std::vector<Case>{{{10, -10}, 14, -45.0f}, {{10, 10}, 14, 45.0f}, {{0, 30}, 30, 90.0f},
                                         {{-20, 0}, 20, 180.0f}, {{25, 0}, 25, 0.0f}}) {
    SceneObject* o = scene.CreateObject("Line", panel);
    auto* line = o->AddComponent<Line>();
    line->Widget = scene.CreateObject("Stroke", o)->AddComponent<engine::Widget>();
    line->End = c.end;
    line->Thickness = 3;
    Frames(2);
    EXPECT_EQ(line->Widget->Width(), c.width) << c.end.x << ", " << c.end.y;
    EXPECT_EQ(line->Widget->Height(), 3);
    EXPECT_NEAR(line->Widget->Owner()->LocalEulerAngles().z, c.degrees, 0.01f) << c.end.x << ", " << c.end.y;
  }
}

// ---- frame-by-frame sprites

TEST(Sprite2DAnimation2Names, TheNameIsFollowedByTheWholeId) {
  EXPECT_EQ(Sprite2DAnimation2::FrameName("soup_blue", 2.0f), "soup_blue2");
  // With an empty name the id alone makes the sprite's name.
  EXPECT_EQ(Sprite2DAnimation2::FrameName("", 35.0f), "35");
  EXPECT_EQ(Sprite2DAnimation2::FrameName("soup_pink", 0.0f), "soup_pink0");
  // An id that is not a whole number, NaN included, names no frame, and the empty result says so;
  // it is not rounded to a neighbouring frame.
  EXPECT_EQ(Sprite2DAnimation2::FrameName("soup_pink", 2.5f), "");
  EXPECT_EQ(Sprite2DAnimation2::FrameName("soup_pink", NAN), "");
}

TEST_F(ForestScene, AFractionalIdKeepsTheLastPictureAndSaysSoOnce) {
  SceneObject* o = scene.CreateObject("Soup", panel);
  auto* sprite = o->AddComponent<engine::UiSprite>();
  auto* change = o->AddComponent<SpriteChange>();
  o->AddComponent<Sprite2DAnimation2>();
  change->SpriteName = "soup_blue";
  change->SpriteId = 2.0f;
  Frames(1);
  EXPECT_EQ(sprite->SpriteName(), "soup_blue2");
  engine::LogCapture logged;
  change->SpriteId = 2.5f;
  // Several frames with the same bad id, so a message written on each frame would be counted five
  // times.
  Frames(5);
  EXPECT_EQ(sprite->SpriteName(), "soup_blue2");
  EXPECT_EQ(logged.Count("names no sprite"), 1u);
  change->SpriteId = 3.0f;
  // Set together with a new id to show that the two are independent: the picture still moves on to
  // 3 while the sprite is switched off.
  change->IsActive = false;
  Frames(1);
  EXPECT_EQ(sprite->SpriteName(), "soup_blue3");
  EXPECT_FALSE(sprite->Enabled());
}

}  // namespace

namespace {

TEST_F(ForestScene, ATextureWidgetShowsThePictureTheWorldSpriteShows) {
  // A texture needs a device to live on; a headless one lets the test make it without a window.
  auto device = engine::RenderDevice::CreateHeadless(64, 64);
  ASSERT_TRUE(device);
  // 200 by 100 pixels, the size by which the fractions below are divided.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(surface, nullptr);
  auto texture = engine::Texture::FromSurface(*device, surface, "sheet");
  // The texture has been made from the surface by now, and the surface is the caller's to free.
  SDL_FreeSurface(surface);
  ASSERT_TRUE(texture);
  SceneObject* o = scene.CreateObject("Puff", panel);
  auto* renderer = o->AddComponent<engine::SpriteRenderer>();
  auto* widget = o->AddComponent<engine::UiTexture>();
  o->AddComponent<Sprite2DAnimation>();
  engine::Sprite frame;
  frame.name = "puff2";
  frame.texture = texture;
  frame.rect = {50, 20, 100, 60};  // from the top-left, in pixels
  renderer->SetSprite(frame);
  Frames(1);
  EXPECT_EQ(widget->GetTexture(), texture);
  // The same rectangle as fractions from the bottom-left.
  const glm::vec4 uv = widget->UvRect();
  EXPECT_FLOAT_EQ(uv.x, 0.25f);
  // The two measure y from opposite edges: 100 - 20 - 60 = 20 pixels lie below the rectangle, so y
  // is 20 / 100 = 0.2. The others are 50 / 200, 100 / 200 and 60 / 100.
  EXPECT_FLOAT_EQ(uv.y, 0.2f);
  EXPECT_FLOAT_EQ(uv.z, 0.5f);
  EXPECT_FLOAT_EQ(uv.w, 0.6f);
  // The texture stays the same and only the rectangle changes, so a widget that watched the
  // texture alone would miss this frame.
  frame.rect = {0, 0, 200, 100};
  renderer->SetSprite(frame);
  Frames(1);
  EXPECT_EQ(widget->UvRect(), glm::vec4(0.0f, 0.0f, 1.0f, 1.0f)) << "the widget did not follow the next frame";
}

}  // namespace
