// The picture plane on the simulated clock: it flies in untouchable, says the word, brings the
// hand back now and then, leaves when tapped and lets its picture go; stopped anywhere it leaves
// nothing running.
#include <gtest/gtest.h>

#include "activities/learn_to_blend/airplane.h"
#include "blend_fixture.h"
#include "engine/scene_object.h"
#include "media/sound_name.h"

namespace {

using blend_test::BlendFixture;

// Lays out the flight path: three markers 1500 units apart at one height, and a plane whose touch
// box follows its widget and whose Picture child holds the word's image. The constructor ends with
// the plane at its start, so each test begins from there.
class PlaneFlight : public BlendFixture {
 protected:
  PlaneFlight() {
    // The file is named after the CurrentItemName set below and has to be on disk before
    // FlyToCenter, which puts the picture in the frame.
    WriteThing("cat");
    AddVoice("shared/words/word_cat", 0.8);
    AddEffect(SoundName::LearnToBlendPlaneEffect, 2.0);
    AddEffect(SoundName::LearnToBlendPlaneAwayEffect, 2.0);
    engine::SceneObject* sky = scene.CreateObject("Sky", ui);
    auto marker = [&](const char* name, float x) {
      engine::SceneObject* o = scene.CreateObject(name, sky);
      o->SetLocalPosition({x, 140, 0});
      return o;
    };
    engine::SceneObject* start = marker("Start", -1500);
    engine::SceneObject* centre = marker("Centre", 0);
    engine::SceneObject* end = marker("End", 1500);
    engine::SceneObject* o = scene.CreateObject("Plane", sky);
    o->AddComponent<engine::UiTexture>()->SetSize(480, 512);
    o->AddComponent<engine::TouchBox>()->SetFitWidget(true);
    picture = scene.CreateObject("Picture", o)->AddComponent<engine::UiTexture>();
    picture->SetSize(220, 220);
    plane = o->AddComponent<Airplane>();
    plane->InitialPoint = start;
    plane->CenterPoint = centre;
    plane->EndPoint = end;
    plane->AnswerTexture = picture;
    plane->CurrentItemName = "cat";
    plane->HideCompleted = [this] { ++hidden; };
    Frames(1);
    plane->MoveToStartPosition();
  }

  // The pixels are left unfilled, because the tests ask only whether a texture is set, not what it
  // shows.
  void WriteThing(const std::string& word) {
    const auto path = folder / "Images" / "Things" / (word + ".png");
    std::filesystem::create_directories(path.parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    IMG_SavePNG(s, path.string().c_str());
    SDL_FreeSurface(s);
  }
  float X() const { return plane->Owner()->LocalPosition().x; }
  int Hints() const { return plane->HandHint()->CurrentRepeatCount(); }

  engine::UiTexture* picture = nullptr;
  Airplane* plane = nullptr;
  int hidden = 0;
};

TEST_F(PlaneFlight, FliesInUntouchableSaysTheWordAndWaitsForATap) {
  plane->FlyToCenter(true);
  EXPECT_NE(picture->GetTexture(), nullptr) << "the word's picture rides in the frame";
  Frames(1);
  EXPECT_TRUE(Playing(SoundName::LearnToBlendPlaneEffect));
  // The flight covers 1500 units in 1.5 s, so 0.75 s leads to -750, and the margin of 25 units
  // allows for 0.025 s.
  RunFor(0.75);
  EXPECT_NEAR(X(), -750.0f, 25.0f) << "half way after half the flight";
  TapOn(plane->Owner());
  EXPECT_EQ(plane->CurrentState(), Airplane::State::FlyingIn) << "a tap in flight does nothing";
  EXPECT_TRUE(Plays("shared/words/word_cat").empty());
  // With the 0.75 s above this passes the 1.5 s of the flight, so the plane has landed exactly on
  // the centre.
  RunFor(0.8);
  EXPECT_EQ(plane->CurrentState(), Airplane::State::Waiting);
  EXPECT_FLOAT_EQ(X(), 0.0f);
  EXPECT_EQ(Plays("shared/words/word_cat").size(), 1u) << "it says the word on arrival";
  EXPECT_TRUE(plane->IsUserInteractionEnabled());

  TapOn(plane->Owner());
  EXPECT_EQ(plane->CurrentState(), Airplane::State::FlyingAway);
  EXPECT_FALSE(Playing(SoundName::LearnToBlendPlaneEffect));
  EXPECT_TRUE(Playing(SoundName::LearnToBlendPlaneAwayEffect));
  EXPECT_FALSE(plane->IsUserInteractionEnabled());
  RunFor(1.6);
  EXPECT_EQ(hidden, 1);
  EXPECT_EQ(picture->GetTexture(), nullptr) << "its picture is let go once it has left";
  EXPECT_EQ(plane->CurrentState(), Airplane::State::AtStart);
  EXPECT_FLOAT_EQ(X(), -1500.0f) << "ready at the start for the next word";
  EXPECT_FALSE(Playing(SoundName::LearnToBlendPlaneAwayEffect));
}

TEST_F(PlaneFlight, TheFirstHandComesSoonerInTheTutorial) {
  struct Case {
    bool tutorialFinished;
    double firstHint;
  };
  // Both cases share one plane, so Reset takes it back to the start before each flight.
  for (const Case c : {Case{false, 1.5}, Case{true, 5.0}}) {
    SCOPED_TRACE(c.tutorialFinished ? "tutorial finished" : "in the tutorial");
    plane->Reset();
    plane->FlyToCenter(c.tutorialFinished);
    RunFor(1.55);
    ASSERT_EQ(plane->CurrentState(), Airplane::State::Waiting);
    // Stops just short of the hint: in the tutorial it is due at 1.5 + 1.5 = 3.0 s and this
    // reaches 1.55 + 1.4 = 2.95 s; the next 0.2 s carry the clock past it.
    RunFor(c.firstHint - 0.1);
    EXPECT_EQ(Hints(), 0);
    RunFor(0.2);
    EXPECT_EQ(Hints(), 1);
    // Then 7 s after each 1.5 s hint, three times in all.
    RunFor(1.5 + 7.0);
    EXPECT_EQ(Hints(), 2);
    // In the tutorial case the clock goes from 11.65 s to 33.65 s, past the third hint at 20.0 s
    // and the closing tick at 28.5 s.
    RunFor(2 * (1.5 + 7.0) + 5.0);
    EXPECT_EQ(Hints(), 4) << "a fourth tick only ends the hints";
    EXPECT_FALSE(plane->HandHint()->IsRunning());
  }
}

TEST_F(PlaneFlight, StoppedAnywhereItLeavesNothingRunning) {
  // Three moments of a flight: 0.5 s is on the way in, 2.0 s is waiting at the centre before the
  // first hint is due at 3.0 s, and 2.7 s is 0.7 s into the flight away.
  for (double after : {0.5, 2.0, 2.0 + 0.7}) {
    SCOPED_TRACE(after);
    plane->Reset();
    hidden = 0;
    plane->FlyToCenter(false);
    RunFor(after > 2.0 ? 2.0 : after);
    if (after > 2.0) {
      plane->FlyAway();
      RunFor(after - 2.0);
    }
    plane->Reset();
    media->StopAllSoundEffects();
    // Longer than a whole flight and than the 1.5 s before a tutorial hint, so an animation or
    // timer that outlived Reset has time to show itself.
    RunFor(5.0);
    EXPECT_EQ(plane->CurrentState(), Airplane::State::AtStart);
    EXPECT_FLOAT_EQ(X(), -1500.0f);
    EXPECT_TRUE(plane->Owner()->GetComponents<Storyboard>().empty());
    EXPECT_FALSE(plane->HandHint()->IsRunning());
    EXPECT_EQ(picture->GetTexture(), nullptr);
    EXPECT_EQ(hidden, 0) << "a stopped flight never reports the plane gone";
    EXPECT_FALSE(plane->IsUserInteractionEnabled());
  }
}

}  // namespace
