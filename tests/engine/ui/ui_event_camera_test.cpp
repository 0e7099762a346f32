// An event camera gives perspective touch boxes the touches the camera sees: inside its viewport,
// on the layers it draws, while it and its camera are on, ordered against the flat boxes by its
// priority. Taps go through the real input path (a script's finger).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../input/touch_fixture.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_event_camera.h"

namespace {

using namespace engine;
using engine::touch_testing::TouchFixture;

class EventCameraTest : public TouchFixture {
 protected:
  // An orthographic camera 10 units in front of the origin, two units of view height, drawing
  // the cube layer into the right half of the screen.
  EventCameraTest() {
    cameraObject = scene.CreateObject("Cube Camera");
    cameraObject->SetLocalPosition({0.0f, 0.0f, -10.0f});
    camera = cameraObject->AddComponent<Camera>();
    camera->SetProjection(ProjectionType::Orthographic);
    camera->SetOrthographicSize(1.0f);
    camera->SetViewport({0.5f, 0.0f, 0.5f, 1.0f});
    camera->SetCullingMask(LayerBit(layers::Object3D));
    events = cameraObject->AddComponent<UiEventCamera>();
    cube = Cube("Cube", {0.0f, 0.0f, 0.0f}, layers::Object3D);
    Frames(1);
  }

  TouchBox* Cube(const std::string& name, glm::vec3 pos, int layer) {
    SceneObject* o = scene.CreateObject(name);
    o->SetLayer(layer);
    o->SetLocalPosition(pos);
    auto* box = o->AddComponent<TouchBox>();
    box->SetSpace(TouchSpace::Perspective);
    box->SetSize(glm::vec3(0.5f));
    o->AddComponent<engine::touch_testing::Recorder>(&log, name);
    return box;
  }
  // Where the camera shows a world point.
  glm::vec2 Shown(glm::vec3 world) const { return glm::vec2(camera->WorldToScreen(world)); }
  std::string TapAt(glm::vec2 px) {
    log.clear();
    InputScript s;
    s.Tap(F(scene.Time().frameCount + 1), At(px));
    Play(s);
    return log.empty() ? "" : log.front();
  }

 public:
  SceneObject* cameraObject = nullptr;
  Camera* camera = nullptr;
  UiEventCamera* events = nullptr;
  TouchBox* cube = nullptr;
};

TEST_F(EventCameraTest, TheCubeIsTouchedWhereTheCameraShowsItAndOnlyInsideItsViewport) {
  const glm::vec2 centre = Shown({0.0f, 0.0f, 0.0f});
  EXPECT_NEAR(centre.x, W * 0.75f, 1.0f) << "the viewport's centre";
  EXPECT_NEAR(centre.y, H * 0.5f, 1.0f);
  EXPECT_TRUE(events->IsRegistered());
  EXPECT_EQ(TapAt(centre), "Cube.down");
  // A cube the camera's volume holds left of its viewport: the ray there would meet it, but the
  // camera draws nothing outside its viewport, so nothing is touched there.
  const glm::vec2 outside{W * 0.25f, H * 0.5f};
  const glm::vec3 behindOutside = camera->ScreenToWorld({outside, 10.0f});
  Cube("Beyond", {behindOutside.x, behindOutside.y, 0.0f}, layers::Object3D);
  EXPECT_EQ(TapAt(outside), "");
  // A cube on a layer the camera does not draw is not touched through it.
  Cube("Other Layer", {0.0f, 0.0f, -1.0f}, layers::Default);
  EXPECT_EQ(TapAt(centre), "Cube.down");
}

struct SwitchCase {
  const char* name;
  std::function<void(EventCameraTest&)> off;
  std::function<void(EventCameraTest&)> on;
};

// Each way of switching it off takes the camera's touches away, and switching back returns them.
TEST_F(EventCameraTest, TouchesGoWithTheComponentTheCameraAndTheirObject) {
  const SwitchCase cases[] = {
      {"the component", [](EventCameraTest& t) { t.events->SetEnabled(false); },
       [](EventCameraTest& t) { t.events->SetEnabled(true); }},
      {"the camera", [](EventCameraTest& t) { t.camera->SetEnabled(false); },
       [](EventCameraTest& t) { t.camera->SetEnabled(true); }},
      {"the object", [](EventCameraTest& t) { t.cameraObject->SetActive(false); },
       [](EventCameraTest& t) { t.cameraObject->SetActive(true); }},
  };
  const glm::vec2 centre = Shown({0.0f, 0.0f, 0.0f});
  for (const SwitchCase& c : cases) {
    SCOPED_TRACE(c.name);
    c.off(*this);
    Frames(1);
    EXPECT_EQ(TapAt(centre), "");
    c.on(*this);
    Frames(1);
    EXPECT_EQ(TapAt(centre), "Cube.down");
  }
  scene.Destroy(events);
  Frames(1);
  EXPECT_EQ(TapAt(centre), "") << "a destroyed event camera leaves the dispatcher";
}

// Priority 1 puts the cubes above the flat boxes (priority 0); below zero the flat ones win.
TEST_F(EventCameraTest, ItsPriorityOrdersItAgainstTheFlatBoxes) {
  const glm::vec2 centre = Shown({0.0f, 0.0f, 0.0f});
  // A flat box covering the right half of the screen, in UI units around the cube's point.
  const glm::vec2 uiPoint = Screen::ScreenToWorld(centre) / Screen::UiRootScale();
  Box("Flat", nullptr, uiPoint, 400);
  struct Case {
    int priority;
    const char* expected;
  } cases[] = {{1, "Cube.down"}, {-1, "Flat.down"}, {2, "Cube.down"}};
  for (const Case& c : cases) {
    events->SetEnabled(false);
    events->Priority = c.priority;
    events->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(TapAt(centre), c.expected) << c.priority;
  }
}

// Scenes load their objects before the game adds its systems: the camera joins the dispatcher
// once there is one.
TEST(EventCameraLate, RegistersWhenTheDispatcherComesAfterIt) {
  Scene scene;
  SceneObject* o = scene.CreateObject("Camera");
  o->AddComponent<Camera>();
  auto* events = o->AddComponent<UiEventCamera>();
  scene.Tick(1.0f / 60.0f);
  EXPECT_FALSE(events->IsRegistered());
  scene.AddSystem<TouchDispatcher>(scene);
  scene.Tick(1.0f / 60.0f);
  EXPECT_TRUE(events->IsRegistered());
}

}  // namespace
