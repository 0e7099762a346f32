// The letter cube on the simulated clock: where a release snaps to, the short way round, the
// tilt's limit, and the busy states (a wobble, a turn, a pulse) against what the child does.
#include "activities/make_words/cube3d.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/screen.h"

namespace {

TEST(Cube3DRules, AReleaseSnapsToTheNearestFace) {
  struct Case {
    float angle;
    std::string face;
  } cases[] = {{44, Cube3D::FrontFace},  {45, Cube3D::FrontFace}, {46, Cube3D::RightFace},
               {135, Cube3D::RightFace}, {136, Cube3D::BackFace}, {225, Cube3D::BackFace},
               {226, Cube3D::LeftFace},  {315, Cube3D::LeftFace}, {316, Cube3D::FrontFace},
               {350, Cube3D::FrontFace}, {0, ""}};
  for (const Case& c : cases) EXPECT_EQ(Cube3D::NearestFace(c.angle), c.face) << c.angle;
}

TEST(Cube3DRules, ATurnTakesTheShortWayRoundAndLevelsTheTilt) {
  struct Case {
    float x, y;
    int face;
    float fromX, toX, fromY, toY;
  } cases[] = {
      {0, 44, 0, 0, 0, 44, 0},        // back to the front
      {0, 350, 0, 0, 0, 350, 360},    // on past 360, which reads as the front
      {0, 10, 270, 0, 0, 370, 270},   // the left face, backwards across 0
      {0, 200, 180, 0, 0, 200, 180},  // the back
      {10, 80, 90, 10, 0, 80, 90},    // tilted up: level again
      {350, 100, 90, 350, 360, 100, 90},  // tilted down: on to 360
  };
  for (const Case& c : cases) {
    const Cube3D::Turn t = Cube3D::TurnToFace(c.x, c.y, c.face);
    EXPECT_FLOAT_EQ(t.fromX, c.fromX) << c.x << "," << c.y;
    EXPECT_FLOAT_EQ(t.toX, c.toX) << c.x << "," << c.y;
    EXPECT_FLOAT_EQ(t.fromY, c.fromY) << c.x << "," << c.y;
    EXPECT_FLOAT_EQ(t.toY, c.toY) << c.x << "," << c.y;
    EXPECT_LE(std::abs(t.toY - t.fromY), 180.0f);
  }
}

TEST(Cube3DRules, TheTiltStaysWithinFifteenDegrees) {
  struct Case {
    float current, dx, allowed;
  } cases[] = {{0, 5, 5},     {5, 20, 10},  {15, 3, 0},   {14, -30, -29}, {0, -5, -5},
               {350, -20, -5}, {345, -1, 0}, {345, 10, 10}, {5, -40, -20},  {355, 60, 20}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(Cube3D::ClampTilt(c.current, c.dx), c.allowed) << c.current << " + " << c.dx;
    const float result = Cube3D::Normalize(c.current + Cube3D::ClampTilt(c.current, c.dx));
    EXPECT_TRUE(result <= Cube3D::TiltDegrees + 1e-4f || result >= 360.0f - Cube3D::TiltDegrees - 1e-4f) << result;
  }
}

// A cube in a scene, its faces named, stepped at 60 frames a second.
struct CubeScene : ::testing::Test {
  engine::Scene scene;
  engine::SceneObject* object = scene.CreateObject("Cube");
  engine::SceneObject* tilt = scene.CreateObject("Tilt", object);
  engine::SceneObject* turn = scene.CreateObject("Turn", tilt);
  Cube3D* cube = nullptr;
  int turned = 0;

  void SetUp() override {
    engine::Screen::SetSize(1280, 720);
    cube = object->AddComponent<Cube3D>();
    cube->ObjectForXRotation = tilt;
    cube->ObjectForYRotation = turn;
    cube->RotationEnabled = true;
    cube->SetFaces({{Cube3D::FrontFace, "unknown"}, {Cube3D::LeftFace, "f"}, {Cube3D::RightFace, "t"},
                    {Cube3D::BackFace, "c"}});
    cube->CubeRotated += [this](Cube3D&) { ++turned; };
  }
  void Step(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) scene.Tick(1.0f / 60.0f);
  }
  // A drag of a part of the screen's width to the right (negative: to the left), then the release.
  void Drag(float widthPart) {
    cube->BeginDragAt(glm::vec2(0.0f));
    const float w = static_cast<float>(engine::Screen::Width());
    for (int i = 1; i <= 10; ++i) cube->DragTo(glm::vec2(w * widthPart * static_cast<float>(i) / 10.0f, 0.0f));
    cube->OnPress(false);
  }
};

TEST_F(CubeScene, AQuarterWidthToTheRightShowsTheLeftFaceAfterTheSnap) {
  Drag(0.25f);
  EXPECT_TRUE(cube->IsTurning());
  Step(0.3);
  EXPECT_FALSE(cube->IsTurning());
  EXPECT_EQ(cube->VisibleFaceString(), "f");
  EXPECT_EQ(turned, 1);
  Drag(-0.5f);  // half a turn to the left: the right face
  Step(0.3);
  EXPECT_EQ(cube->VisibleFaceString(), "t");
}

TEST_F(CubeScene, AFaceShowsOnlyOnWholeQuarterTurns) {
  cube->SetAngleY(89.5f);
  EXPECT_EQ(cube->VisibleFaceString(), "");
  cube->SetAngleY(360.0f);
  EXPECT_EQ(cube->VisibleFaceString(), "unknown");
}

TEST_F(CubeScene, AHeldCubeIsNotWobbledAndOneLetGoMidWobbleSnapsWhenItEnds) {
  // Held and dragged between faces when the hint comes: no wobble, and the release snaps.
  cube->BeginDragAt(glm::vec2(0.0f));
  cube->DragTo(glm::vec2(100.0f, 0.0f));
  EXPECT_FALSE(cube->ShowTurnHint());
  cube->OnPress(false);
  Step(0.3);
  EXPECT_EQ(cube->VisibleFaceString(), "unknown");
  EXPECT_EQ(turned, 1);

  ASSERT_TRUE(cube->ShowTurnHint());
  Step(0.9);  // into the wobble: the cube is off its face
  EXPECT_EQ(cube->VisibleFaceString(), "");
  // The child grabs it, turns it a little (ignored while it wobbles) and lets go.
  cube->BeginDragAt(glm::vec2(0.0f));
  cube->DragTo(glm::vec2(200.0f, 0.0f));
  cube->OnPress(false);
  Step(1.0);  // the wobble ends, then the snap
  EXPECT_FALSE(cube->IsTurning());
  EXPECT_EQ(cube->VisibleFaceString(), "unknown");
  EXPECT_EQ(turned, 1) << "back on its face, nothing more to turn";
}

TEST_F(CubeScene, APulseRunsItsCountThenTellsOnce) {
  int finished = 0;
  cube->OnFinishedScaleAnimation += [&](Cube3D&) { ++finished; };
  cube->SetScaleAnimation(2);
  Step(1.05);
  EXPECT_TRUE(cube->IsPulsing());
  EXPECT_EQ(finished, 0);
  Step(1.1);
  EXPECT_FALSE(cube->IsPulsing());
  EXPECT_EQ(finished, 1);
  EXPECT_FLOAT_EQ(turn->LocalScale().x, 1.0f);
}

TEST_F(CubeScene, SettlingEndsATurnOnItsFace) {
  cube->SetAngleY(30.0f);
  cube->RotateToFace(Cube3D::LeftFace);
  Step(0.05);
  cube->SettleAnimations();
  EXPECT_FALSE(cube->IsTurning());
  EXPECT_EQ(cube->VisibleFaceString(), "f");
  cube->ShowTurnHint();
  Step(0.9);
  cube->SettleAnimations();
  EXPECT_EQ(cube->VisibleFaceString(), "f") << "a wobble settles where it began";
}

}  // namespace
