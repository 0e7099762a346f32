// Gusto's crossings on the simulated clock: a bridge of three tiles ("c", "a", "t" at x -230, 0,
// 230 under one parent with Gusto and his markers at x -520 and 520), Gusto's real controller,
// and per mode which tile lights when and what is heard.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "activities/learn_to_blend/mode.h"
#include "activities/learn_to_blend/turtle.h"
#include "blend_fixture.h"
#include "engine/anim/animator.h"
#include "engine/scene_object.h"

namespace {

using blend_test::BlendFixture;
using blend_test::Kind;

// One stretch during which a tile was lit. The end is -1 while the tile is still lit, and keeps
// that value if the light does not go out before the recording stops.
struct LitSpan {
  int tile;
  double from, to;  // seconds after the start of the crossing
};

// Builds the whole bridge anew for each test, and its Cross method turns one crossing into a list
// of lit stretches that can be compared with a table.
class TurtleCrossing : public BlendFixture {
 protected:
  TurtleCrossing() {
    // The effects last 1.0 s, less than any of the crossings, so a looped effect has to repeat to
    // cover the walk.
    AddVoice("act1/cat_scate_audio", 1.2);
    for (const char* e : {"act1/walk_cane", "act1/walk_sneakers", "act1/skateboard"}) AddEffect(e, 1.0);
    engine::SceneObject* bridge = scene.CreateObject("Bridge", ui);
    start = scene.CreateObject("Start", bridge);
    start->SetLocalPosition({-520, -200, 0});
    end = scene.CreateObject("End", bridge);
    end->SetLocalPosition({520, -200, 0});
    const char* letters[] = {"c", "a", "t"};
    // The tiles go in from left to right, the order in which Gusto meets them. The index in this
    // list is also the tile number in LitSpan.
    for (int i = 0; i < 3; ++i) tiles.push_back(Tile(std::string("Letter") + letters[i], bridge, {-230.0f + 230.0f * i, -300}, letters[i]));
    engine::SceneObject* gusto = scene.CreateObject("Gusto", bridge);
    gusto->SetLocalPosition({-520, -200, 0});
    gusto->AddComponent<engine::TouchBox>();
    engine::SceneObject* rig = scene.CreateObject("Rig", gusto);
    animator = rig->AddComponent<engine::Animator>();
    const auto controller = std::filesystem::path(TEST_SOURCE_DIR) / ".." / "assets" / "anim" / "gusto_blend.json";
    EXPECT_TRUE(animator->LoadController(controller.string()));
    turtle = gusto->AddComponent<Turtle>();
    turtle->InitialPositionPoint = start;
    turtle->TargetPositionPoint = end;
    turtle->Rig = rig;
    for (Letter* t : tiles) turtle->Letters.push_back(t);
    turtle->Pressed = [this] { ++presses; };
    BuildModes();
    Frames(2);
  }
  // The modes are static and would otherwise stay behind for tests that expect an empty list.
  ~TurtleCrossing() override { Mode::Modes.clear(); }

  // Durations are in milliseconds. The animation name is also the name of the animator's bool that
  // is true while Gusto moves, which is how the tests read it back.
  static void BuildModes() {
    Mode::Modes.clear();
    struct Row {
      ModeType type;
      const char* effect;
      bool looped, separated;
      const char* animation;
      int duration;
    };
    const Row rows[] = {{ModeType::Cane, "act1/walk_cane", true, true, "PlaySlow", 6000},
                        {ModeType::Sneakers, "act1/walk_sneakers", true, true, "PlayNormal", 3250},
                        {ModeType::Skateboard, "act1/skateboard", false, false, "PlayFast", 1800}};
    for (const Row& r : rows) {
      Mode m;
      m.Type = r.type;
      m.SoundEffectOnMoving = r.effect;
      m.IsAudioClipLooped = r.looped;
      m.SayLettersSeparated = r.separated;
      m.AnimationName = r.animation;
      m.AnimationDuration = r.duration;
      Mode::Modes.push_back(m);
    }
  }

  // Runs one crossing in the mode, frame by frame, noting when each tile was lit.
  std::vector<LitSpan> Cross(ModeType type) {
    Mode::SetCurrentModeType(type);
    // Points into Mode::Modes, so the list must not be rebuilt while the crossing uses it.
    const Mode* mode = Mode::CurrentMode();
    if (type == ModeType::Skateboard)
      turtle->PrepareForScate();
    else if (type == ModeType::Sneakers)
      turtle->PrepareForSneakers();
    else
      turtle->PrepareForCane();
    // Cleared after the preparation and just before the start, so the records hold nothing but the
    // crossing's own sounds, and their times can be measured from here.
    rec->ClearRecords();
    started = Now();
    turtle->AnimateMovingAndSayWord(mode->AnimationDuration, mode->SayLettersSeparated, [this] {
      ++completions;
      arrived = Now() - started;
    });
    // Read before the first tick, since arrival sets the bool back to false and the loop below
    // runs past the arrival.
    movingBoolWhileCrossing = animator->GetBool(mode->AnimationName);
    std::vector<LitSpan> spans;
    int lit = -1;
    // 480 frames are 8 s at 60 frames a second, longer than the slowest crossing of 6 s, so the
    // last light and the arrival fall inside the recording.
    for (int frame = 0; frame < 60 * 8; ++frame) {
      scene.Tick(Dt);
      int now = -1;
      for (int i = 0; i < 3; ++i)
        if (tiles[static_cast<size_t>(i)]->IsHightlighted()) now = i;
      // A change closes the old stretch before it opens a new one. If one tile hands over to the
      // next within a frame, both entries get the same time, and a frame without change adds
      // nothing.
      if (now != lit) {
        if (lit >= 0) spans.back().to = Now() - started;
        if (now >= 0) spans.push_back({now, Now() - started, -1});
        lit = now;
      }
    }
    return spans;
  }

  // Gives the time of the first play, in seconds after the start of the crossing. A sound that was
  // not played gives -1, far from any expected time, so the comparison fails instead of reading an
  // empty list.
  double PlayedAt(const std::string& sound) const {
    const auto plays = Plays(sound);
    return plays.empty() ? -1.0 : plays.front() - started;
  }

  engine::SceneObject* start = nullptr;
  engine::SceneObject* end = nullptr;
  std::vector<Letter*> tiles;
  engine::Animator* animator = nullptr;
  Turtle* turtle = nullptr;
  int presses = 0;
  int completions = 0;
  double started = 0.0, arrived = -1.0;
  bool movingBoolWhileCrossing = false;
};

// Gusto's x runs linearly from -520 to 520: a tile lights when 1.1 x passes its left edge and goes
// out when x passes a quarter tile beyond its centre or after 700 ms.
TEST_F(TurtleCrossing, EachModeLightsTheTilesInTurnAndSaysWhatItShould) {
  struct Case {
    ModeType mode;
    std::vector<LitSpan> lit;
    double arrival;
    bool lettersSaid;
  };
  // The times fit tiles 200 wide. For the cane the first left edge is -330, so the tile lights at
  // x = -330 / 1.1 = -300, after 220 / 1040 of 6 s = 1.27 s. With sneakers it goes out at x = -230
  // + 50 = -180, after 340 / 1040 of 3.25 s = 1.06 s, before its 700 ms are over.
  const Case cases[] = {
      {ModeType::Cane, {{0, 1.27, 1.97}, {1, 2.48, 3.18}, {2, 3.68, 4.38}}, 6.0, true},
      {ModeType::Sneakers, {{0, 0.69, 1.06}, {1, 1.34, 1.78}, {2, 1.99, 2.53}}, 3.25, true},
      {ModeType::Skateboard, {{0, 0.38, 0.59}, {1, 0.74, 0.99}, {2, 1.10, 1.39}}, 1.8, false},
  };
  // A frame and a half, 0.025 s: lights and sounds change on whole ticks, so a time can be off by
  // a frame from the calculated one.
  const double frame = 1.5 / 60.0;
  for (const Case& c : cases) {
    SCOPED_TRACE(Mode::Name(c.mode));
    // The fixture is shared by the three modes, so the count restarts for each, and exactly one
    // completion is expected per crossing.
    completions = 0;
    const std::vector<LitSpan> lit = Cross(c.mode);
    ASSERT_EQ(lit.size(), c.lit.size());
    for (size_t i = 0; i < lit.size(); ++i) {
      EXPECT_EQ(lit[i].tile, c.lit[i].tile);
      EXPECT_NEAR(lit[i].from, c.lit[i].from, frame) << "tile " << i << " lights";
      EXPECT_NEAR(lit[i].to, c.lit[i].to, frame) << "tile " << i << " goes out";
    }
    EXPECT_EQ(completions, 1);
    EXPECT_NEAR(arrived, c.arrival, 2 * frame);
    EXPECT_FALSE(turtle->IsTurtleAtInitialPosition());
    EXPECT_FLOAT_EQ(turtle->Owner()->LocalPosition().x, 520.0f);
    EXPECT_TRUE(movingBoolWhileCrossing) << "the walk plays while he moves";
    // Arrival must leave all three walking bools false, not just the one of this mode, or he would
    // keep walking on the spot at the far side.
    for (const char* b : {"PlaySlow", "PlayNormal", "PlayFast"}) EXPECT_FALSE(animator->GetBool(b)) << b;

    const char* sounds[] = {"shared/sounds/sound_c", "shared/sounds/sound_a", "shared/sounds/sound_t"};
    for (int i = 0; i < 3; ++i) {
      if (c.lettersSaid)
        EXPECT_NEAR(PlayedAt(sounds[i]), c.lit[static_cast<size_t>(i)].from, frame) << "each tile says its sound";
      else
        EXPECT_TRUE(Plays(sounds[i]).empty()) << "on the skateboard the tiles are silent";
    }
    // The two ways of speaking exclude each other: a mode that says the letters leaves out the
    // blended word, and the skateboard says the word without the letters.
    if (c.lettersSaid)
      EXPECT_TRUE(Plays("act1/cat_scate_audio").empty());
    else
      EXPECT_NEAR(PlayedAt("act1/cat_scate_audio"), 0.2, frame) << "the blended word 200 ms in";
    const std::string effect = Mode::CurrentMode()->SoundEffectOnMoving;
    // One record even for a looped effect: the 1.0 s clip is started once and repeats by itself
    // over the 6 s of the cane crossing.
    ASSERT_EQ(Plays(effect).size(), 1u);
    EXPECT_NEAR(PlayedAt(effect), 0.0, frame);
    EXPECT_FALSE(Playing(effect)) << "the moving effect stops when he arrives";
    // He stands at x = 520 now and has to be back at the start before the next mode is run.
    turtle->MoveToInitialPosition();
  }
}

TEST_F(TurtleCrossing, PreparingPicksThePoseTheEyesTheSizeAndThePlace) {
  struct Case {
    const char* what;
    // A pointer to the member function lets one loop run the three preparations on the same
    // turtle. Each case therefore also checks that the pose of the case before is cleared:
    // PreparedNormal, set for the sneakers, must be false for the skateboard.
    void (Turtle::*prepare)();
    bool normal, fast, blinkCane, blinkSkate;
    glm::vec2 size;
  };
  const Case cases[] = {
      {"cane", &Turtle::PrepareForCane, false, false, true, false, {354, 511}},
      {"sneakers", &Turtle::PrepareForSneakers, true, false, true, false, {354, 511}},
      {"skateboard", &Turtle::PrepareForScate, false, true, false, true, {368, 568}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Moved off the start on purpose, so that the position check below passes only if the
    // preparation itself puts him back.
    turtle->Owner()->SetLocalPosition({100, -200, 0});
    animator->SetBool("PlayNormal", true);  // a walk left running (the page was left mid-crossing)
    (turtle->*c.prepare)();
    EXPECT_EQ(animator->GetBool("PreparedNormal"), c.normal);
    EXPECT_EQ(animator->GetBool("PreparedFast"), c.fast);
    EXPECT_EQ(animator->GetBool("BlinkCaneSneakers"), c.blinkCane);
    EXPECT_EQ(animator->GetBool("BlinkSkate"), c.blinkSkate);
    EXPECT_FALSE(animator->GetBool("PlayNormal")) << "no walk on the spot";
    EXPECT_EQ(turtle->Size(), c.size);
    // The touch area has to follow the size of the pose, which grows from 354 by 511 to 368 by 568
    // on the skateboard.
    EXPECT_EQ(glm::vec2(turtle->TouchBox()->Size()), c.size);
    EXPECT_TRUE(turtle->IsTurtleAtInitialPosition());
    EXPECT_EQ(turtle->Owner()->LocalPosition(), start->LocalPosition());
  }
  EXPECT_TRUE(animator->GetBool("TutorialModeFinished"));
}

TEST_F(TurtleCrossing, ACrossingStoppedOnTheWayNeverCompletes) {
  Mode::SetCurrentModeType(ModeType::Cane);
  turtle->PrepareForCane();
  turtle->AnimateMovingAndSayWord(6000, true, [this] { ++completions; });
  // After 2 s of 6 he is at about x = -520 + 1040 / 3 = -173, between the two ends, so the stop
  // falls in the middle of a movement.
  RunFor(2.0);
  ASSERT_TRUE(turtle->IsMoving());
  turtle->StopAllAnimations();
  turtle->ClearMovingAnimations();
  // Runs to 8 s after the start, beyond the 6 s at which he would have arrived, so a completion
  // left waiting would show up in the count.
  RunFor(6.0);
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(turtle->IsTurtleAtInitialPosition()) << "he never reached the far side";
  // Stopping has to switch the walk off as well, because the arrival that normally does so does
  // not happen here.
  EXPECT_FALSE(animator->GetBool("PlaySlow"));
}

TEST_F(TurtleCrossing, APressOnGustoRunsHisAction) {
  // The tap reaches him through the touch box that the fixture adds to his object, and from there
  // runs the Pressed callback, which counts one press per tap.
  TapOn(turtle->Owner());
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(turtle->ItemName(), "cat");
}

}  // namespace
