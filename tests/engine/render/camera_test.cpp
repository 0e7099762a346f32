/*
 * Checks that a camera's mappings between world and screen agree with each other, with the global
 * Screen and with the rays it casts. The mapping tests set a screen size, place a camera, project
 * points and bring them back, repeating this over several aspect ratios for the full-screen
 * orthographic case and for a perspective camera in a partial viewport. Screen size is shared
 * state, so it must be set before a camera is queried and is put back after each test.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/camera.h"
#include "engine/scene.h"
#include "engine/scene_object.h"

namespace engine {
namespace {

constexpr float Eps = 1e-3f;

struct ScreenCase {
  const char* name;
  int width, height;
};
const ScreenCase Screens[] = {{"4:3", 1024, 768}, {"16:9", 1920, 1080}, {"19.5:9", 2340, 1080}, {"portrait", 768, 1024}};

class CameraTest : public ::testing::Test {
 protected:
  // The size outlives the fixture, so without this the last size used would leak into later tests.
  void TearDown() override { Screen::SetSize(1280, 800); }
  Camera* MakeCamera(glm::vec3 position) {
    SceneObject* o = scene.CreateObject("Camera");
    o->SetLocalPosition(position);
    return o->AddComponent<Camera>();
  }
  Scene scene;
};

TEST_F(CameraTest, WorldCameraAgreesWithTheScreenContractOnEveryAspect) {
  for (const auto& s : Screens) {
    SCOPED_TRACE(s.name);
    Screen::SetSize(s.width, s.height);
    // Ten units back from the plane z = 0, which is why the depth passed to ScreenToWorld below is
    // 10.
    Camera* cam = MakeCamera({0, 0, -10});
    const float aspect = float(s.width) / float(s.height);
    // The screen's corners are (+-aspect, +-1) in the world.
    const glm::vec3 tr = cam->ScreenToWorld({float(s.width), float(s.height), 10.0f});
    EXPECT_NEAR(tr.x, aspect, Eps);
    EXPECT_NEAR(tr.y, 1.0f, Eps);
    EXPECT_NEAR(tr.z, 0.0f, Eps);
    const glm::vec3 bl = cam->ScreenToWorld({0, 0, 10.0f});
    EXPECT_NEAR(bl.x, -aspect, Eps);
    EXPECT_NEAR(bl.y, -1.0f, Eps);
    for (glm::vec2 w : {glm::vec2(0.3f, -0.7f), glm::vec2(-aspect * 0.9f, 0.95f)}) {
      const glm::vec3 px = cam->WorldToScreen({w, 0});
      const glm::vec2 expected = Screen::WorldToScreen(w);
      EXPECT_NEAR(px.x, expected.x, 0.01f);
      EXPECT_NEAR(px.y, expected.y, 0.01f);
      EXPECT_NEAR(px.z, 10.0f, Eps) << "depth is the distance in front of the camera";
      const glm::vec3 back = cam->ScreenToWorld(px);
      EXPECT_NEAR(back.x, w.x, Eps);
      EXPECT_NEAR(back.y, w.y, Eps);
    }
    // UI units: the screen is always 1080 high.
    EXPECT_NEAR(Screen::PixelsToUi(float(s.height)), 1080.0f, Eps);
    EXPECT_NEAR(Screen::UiWidth(), 1080.0f * aspect, 0.01f);
    // Removes this round's camera so that the next screen size starts with a new one.
    scene.Destroy(cam->Owner());
  }
}

TEST_F(CameraTest, OrthographicRayGoesStraightAlongTheCameraAxis) {
  Screen::SetSize(1920, 1080);
  Camera* cam = MakeCamera({0.5f, 0, -10});
  // The middle of a 1920x1080 screen, so the ray starts at the camera's own x of 0.5.
  const Ray ray = cam->ScreenPointToRay({960, 540});
  EXPECT_NEAR(ray.origin.x, 0.5f, Eps);
  EXPECT_NEAR(ray.direction.z, 1.0f, Eps);
}

TEST_F(CameraTest, PerspectiveViewportMapsAndRaysHitWhatIsDrawnThere) {
  for (const auto& s : Screens) {
    SCOPED_TRACE(s.name);
    Screen::SetSize(s.width, s.height);
    Camera* cam = MakeCamera({0, 1, -6});
    cam->Owner()->SetLocalEulerAngles({10, 0, 0});
    cam->SetProjection(ProjectionType::Perspective);
    cam->SetFieldOfView(40);
    // Fractions of the screen: on 1920x1080 this is a 960x270 rectangle at (480, 540), with its
    // centre at (960, 675).
    cam->SetViewport({0.25f, 0.5f, 0.5f, 0.25f});
    const PixelRect vp = cam->PixelViewport();
    EXPECT_NEAR(vp.x, 0.25f * s.width, Eps);
    EXPECT_NEAR(vp.y, 0.5f * s.height, Eps);
    // The point the camera looks at lands in the viewport's centre.
    const glm::vec3 target = cam->Owner()->Position() + cam->Forward() * 6.0f;
    const glm::vec3 c = cam->WorldToScreen(target);
    EXPECT_NEAR(c.x, vp.x + vp.width / 2, 0.05f);
    EXPECT_NEAR(c.y, vp.y + vp.height / 2, 0.05f);
    // A world point projected and cast back as a ray is hit by that ray.
    for (glm::vec3 p : {glm::vec3(0.4f, 0.2f, 0.5f), glm::vec3(-0.8f, -0.3f, 1.5f)}) {
      const glm::vec3 px = cam->WorldToScreen(p);
      EXPECT_TRUE(cam->ViewportContains(px));
      const Ray ray = cam->ScreenPointToRay(px);
      // The plane passes through p and faces along z, so the ray can meet it at p only if
      // projection and ray casting are exact inverses.
      const float t = IntersectPlane(ray, p, {0, 0, 1});
      ASSERT_GT(t, 0.0f);
      const glm::vec3 hit = ray.At(t);
      EXPECT_NEAR(hit.x, p.x, 2e-3f);
      EXPECT_NEAR(hit.y, p.y, 2e-3f);
      const glm::vec3 back = cam->ScreenToWorld(px);
      EXPECT_NEAR(glm::length(back - p), 0.0f, 2e-3f);
    }
    scene.Destroy(cam->Owner());
  }
}

TEST_F(CameraTest, LayerMaskSelectsLayers) {
  Camera* cam = MakeCamera({0, 0, -10});
  EXPECT_TRUE(cam->SeesLayer(layers::Default));
  EXPECT_FALSE(cam->SeesLayer(layers::Ui)) << "a new camera sees everything but the interface";
  cam->SetCullingMask(LayerBit(8));
  EXPECT_TRUE(cam->SeesLayer(8));
  EXPECT_FALSE(cam->SeesLayer(0));
  // Layer 40 is beyond a 32-bit mask. A shift that wrapped would test bit 40 - 32 = 8, which is
  // set here, and wrongly answer yes.
  EXPECT_FALSE(cam->SeesLayer(40));
}

}  // namespace
}  // namespace engine
