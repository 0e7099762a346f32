// The bridge's letter tiles: pictures by letter, taps that light a tile and say its sound, the
// one lit tile of the game and its 700 ms, on the simulated clock.
#include <gtest/gtest.h>

#include <functional>

#include "activities/learn_to_blend/letter.h"
#include "activities/learn_to_blend/playable_component.h"
#include "blend_fixture.h"
#include "engine/scene_object.h"
#include "resources/resources_loader_base.h"
#include "timing/storyboard.h"

namespace {

using blend_test::BlendFixture;
using blend_test::Kind;

// Puts three tiles under one parent and runs a frame before the test body starts. The lit tile is
// shared through a static of Letter, so lighting one of these tiles affects the others.
class LetterTile : public BlendFixture {
 protected:
  LetterTile() {
    c = Tile("C", ui, {-300, 0}, "c");
    a = Tile("A", ui, {0, 0}, "a");
    t = Tile("T", ui, {300, 0}, "t");
    Frames(1);
  }
  // The tests compare addresses, so this relies on the loader giving the same texture object for
  // the same path. The raw pointer owns nothing and serves for comparison only.
  const engine::Texture* Normal(const std::string& l) {
    return ResourcesLoaderBase::Current().Load<engine::Texture>(std::string(Letter::ImagePath) + l + "_al").get();
  }
  const engine::Texture* Lit(const std::string& l) {
    return ResourcesLoaderBase::Current().Load<engine::Texture>(std::string(Letter::ImagePath) + l + "_hl_al").get();
  }
  Letter *c = nullptr, *a = nullptr, *t = nullptr;
};

TEST_F(LetterTile, ShowsItsLetterNormalAndLit) {
  ASSERT_NE(Normal("c"), nullptr);
  EXPECT_EQ(Shown(c), Normal("c"));
  c->HightlightLetterAndSay(false);
  EXPECT_EQ(Shown(c), Lit("c"));
  EXPECT_EQ(Letter::HightlightedLetter(), c);
  // A new letter loads its own pictures and comes out normal.
  c->SetLetterName("x");
  EXPECT_EQ(Shown(c), Normal("x"));
  // Changing the letter of a lit tile also clears the shared lit tile, without waiting for the 700
  // ms to pass.
  EXPECT_EQ(Letter::HightlightedLetter(), nullptr);
  for (const auto& e : logs.Errors()) ADD_FAILURE() << e;
}

TEST_F(LetterTile, ATapLightsTheTileAndSaysItsSoundFor700Milliseconds) {
  TapOn(a->Owner());
  const double tapped = Now();
  ASSERT_EQ(Plays("shared/sounds/sound_a").size(), 1u);
  EXPECT_TRUE(a->IsHightlighted());
  EXPECT_EQ(Shown(a), Lit("a"));
  // The two checks bracket the limit: still lit at about 0.6 s, out at about 0.8 s. The time
  // already spent since the tap is subtracted so that the first check cannot drift past 0.7 s.
  RunFor(0.6 - (Now() - tapped));
  EXPECT_TRUE(a->IsHightlighted()) << "lit for 700 ms";
  RunFor(0.2);
  EXPECT_FALSE(a->IsHightlighted());
  EXPECT_EQ(Shown(a), Normal("a"));
  EXPECT_EQ(Letter::HightlightedLetter(), nullptr);
}

// Lighting a tile has to end the previous one completely: its picture goes back to normal and its
// sound stops, with no wait for its own timer.
TEST_F(LetterTile, ASecondTapPutsTheFirstTileOutAtOnceAndStopsItsSound) {
  TapOn(c->Owner());
  TapOn(t->Owner());
  EXPECT_FALSE(c->IsHightlighted());
  EXPECT_EQ(Shown(c), Normal("c"));
  EXPECT_TRUE(t->IsHightlighted());
  EXPECT_FALSE(Playing("shared/sounds/sound_c"));
  EXPECT_TRUE(Playing("shared/sounds/sound_t"));
  // The second tile has its own full 700 ms.
  RunFor(0.6);
  EXPECT_TRUE(t->IsHightlighted());
  RunFor(0.2);
  EXPECT_EQ(Letter::HightlightedLetter(), nullptr);
}

TEST_F(LetterTile, TapsThatDoNothing) {
  struct Case {
    const char* what;
    std::function<void(Letter*)> setUp;
  };
  const Case cases[] = {
      {"not lit by a press", [](Letter* l) { l->HightlightWhenPress = false; }},
      {"untouchable", [](Letter* l) { l->SetIsUserInteractionEnabled(false); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    k.setUp(a);
    // Drops the records of the previous case, so that an empty list of plays speaks for this case
    // alone.
    rec->ClearRecords();
    TapOn(a->Owner());
    EXPECT_FALSE(a->IsHightlighted());
    EXPECT_TRUE(rec->RecordsOf(Kind::Play).empty());
    // Both cases use the same tile, so both switches go back on. Otherwise the first case's
    // setting would still block the tap in the second and hide a failure there.
    a->HightlightWhenPress = true;
    a->SetIsUserInteractionEnabled(true);
  }
  EXPECT_TRUE(a->IsUserInteractionEnabled());
}

TEST_F(LetterTile, LightingWithoutSoundSaysNothing) {
  a->HightlightLetterAndSay(false);
  EXPECT_TRUE(a->IsHightlighted());
  EXPECT_TRUE(rec->RecordsOf(Kind::Play).empty());
}

TEST_F(LetterTile, AnUpperCaseLetterSaysTheSmallLettersSound) {
  EXPECT_EQ(a->LetterSound(), "shared/sounds/sound_a");
  // The sound name is built from the small form of the letter, so "A" gives sound_a although its
  // picture cannot be loaded.
  a->SetLetterName("A");  // no picture of its own: logged, and the sound is still the letter's
  EXPECT_EQ(a->LetterSound(), "shared/sounds/sound_a");
}

// Switching the object off must clear the static pointer, or it would go on naming a tile that is
// off screen. Switching it on again does not bring the light back.
TEST_F(LetterTile, ALitTileThatLeavesTheScreenIsNoLongerTheLitOne) {
  a->HightlightLetterAndSay(false);
  a->Owner()->SetActive(false);
  EXPECT_EQ(Letter::HightlightedLetter(), nullptr);
  a->Owner()->SetActive(true);
  RunFor(1.0);
  EXPECT_FALSE(a->IsHightlighted());
}

TEST_F(LetterTile, UnloadedTexturesLeaveTheTileEmptyUntilItsNextLetter) {
  t->HightlightLetterAndSay(false);
  t->UnloadTextures();
  EXPECT_EQ(Shown(t), nullptr);
  // Unloading also puts the tile out, so no tile without a picture stays registered as the lit
  // one.
  EXPECT_EQ(Letter::HightlightedLetter(), nullptr);
  t->HightlightLetterAndSay(false);  // no picture to show, nothing breaks
  EXPECT_EQ(Shown(t), nullptr);
  // The tile already has the letter "t", yet setting it again reloads the pictures. A shortcut for
  // an unchanged name in SetLetterName would leave the tile empty here.
  t->SetLetterName("t");
  EXPECT_EQ(Shown(t), Normal("t"));
}

TEST_F(LetterTile, FrameIsTheLetterWidgetsSize) {
  // Frame is a static shared by all tiles. Giving the three widgets one size makes the result
  // independent of which tile wrote it last.
  for (Letter* tile : {c, a, t}) tile->LetterWidget->SetSize(180, 240);
  Frames(1);
  EXPECT_EQ(Letter::Frame, glm::vec2(180, 240));
}

TEST_F(LetterTile, StopAllAnimationsEndsTheObjectsStoryboards) {
  // Two storyboards on one object, so that stopping just the first one found would fail the test.
  a->Owner()->AddComponent<Storyboard>();
  a->Owner()->AddComponent<Storyboard>();
  a->StopAllAnimations();
  Frames(1);
  EXPECT_TRUE(a->Owner()->GetComponents<Storyboard>().empty());
  a->SetPosition({5, 6, 0});
  EXPECT_EQ(a->Owner()->LocalPosition(), glm::vec3(5, 6, 0));
  a->SetScale({2, 2, 1});
  EXPECT_EQ(a->Scale(), glm::vec3(2, 2, 1));
}

}  // namespace
