// Drawing of widgets: order, alpha, clipping, geometry, 3D turns and back faces.
#include <gtest/gtest.h>

#include "../render/render_test_util.h"
#include "engine/render/cube_renderer.h"
#include "engine/ui/ui_texture.h"
#include "engine/ui/widget_panel.h"

namespace engine::test {
namespace {

// Tests draw a frame and then read the records it left, which stand in draw order, along with the
// pixels. The screen is 320 x 200 pixels with the UI origin at its centre, and y counts upwards in
// the pixel checks.
class WidgetRenderTest : public RenderFixture {
 protected:
  UiTexture* Box(const std::string& name, SceneObject* parent = nullptr, int depth = 0, int size = 10) {
    auto* t = UiObject(name, parent)->AddComponent<UiTexture>();
    t->SetTexture(device->WhiteTexture());
    t->SetSize(size, size);
    t->SetDepth(depth);
    return t;
  }
  // Records keep the order of drawing, so the first name is the widget at the very back and the
  // last one covers the others.
  std::vector<std::string> DrawOrder() const {
    std::vector<std::string> out;
    for (const auto& r : render->Records()) out.push_back(r.source->Owner()->Name());
    return out;
  }
};

// The panel is compared before the widget's own depth, so a panel's widgets stay together. With
// two panels of depth 0 holding a5, a1 and b0, the order is a1, a5, b0 and not b0, a1, a5.
TEST_F(WidgetRenderTest, OrderIsPanelDepthThenPanelCreationThenWidgetDepthThenCreation) {
  struct PanelSpec {
    int depth;
    // A parent must stand earlier in the list than its children, since the panels are created in
    // list order and looked up by this index.
    int parent;  // index of the parent panel, -1 for the root
  };
  struct WidgetSpec {
    const char* name;
    int panel;  // -1: no panel
    int depth;
  };
  struct Case {
    const char* title;
    std::vector<PanelSpec> panels;
    std::vector<WidgetSpec> widgets;
    std::vector<std::string> order;
  } cases[] = {
      {"widget depth inside a panel", {{0, -1}}, {{"a", 0, 3}, {"b", 0, 1}, {"c", 0, 2}}, {"b", "c", "a"}},
      {"panel depth beats widget depth", {{1, -1}, {0, -1}}, {{"high", 0, 0}, {"low", 1, 100}}, {"low", "high"}},
      {"equal panel depths do not interleave", {{0, -1}, {0, -1}}, {{"a5", 0, 5}, {"b0", 1, 0}, {"a1", 0, 1}},
       {"a1", "a5", "b0"}},
      {"ties fall back to creation", {{0, -1}}, {{"first", 0, 2}, {"second", 0, 2}, {"third", 0, 2}},
       {"first", "second", "third"}},
      {"a nested panel sorts by its own depth", {{5, -1}, {2, 0}}, {{"outer", 0, 0}, {"inner", 1, 0}},
       {"inner", "outer"}},
      {"no panel counts as depth 0", {{1, -1}}, {{"paneled", 0, -5}, {"loose", -1, 9}}, {"loose", "paneled"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    SceneObject* group = UiObject("group");
    std::vector<SceneObject*> panels;
    for (const auto& p : c.panels) {
      SceneObject* o = UiObject("panel", p.parent < 0 ? group : panels[p.parent]);
      o->AddComponent<WidgetPanel>()->SetDepth(p.depth);
      panels.push_back(o);
    }
    // The widgets are also created in list order, which is what decides ties in depth.
    for (const auto& w : c.widgets) Box(w.name, w.panel < 0 ? group : panels[w.panel], w.depth);
    Frame();
    EXPECT_EQ(DrawOrder(), c.order);
    // Removes this case's panels and widgets, which would otherwise turn up in the draw order of
    // the next case.
    scene->Destroy(group);
  }
}

TEST_F(WidgetRenderTest, PanelAlphasMultiplyIntoWidgetColour) {
  SceneObject* outer = UiObject("outer");
  outer->AddComponent<WidgetPanel>()->SetAlpha(0.5f);
  SceneObject* inner = UiObject("inner", outer);
  inner->AddComponent<WidgetPanel>()->SetAlpha(0.5f);
  // 2000 units are about 370 pixels, so the box covers the pixel sampled below.
  UiTexture* box = Box("box", inner, 0, 2000);
  box->SetColor({1.0f, 0.5f, 0.0f, 0.8f});
  Frame();
  ASSERT_EQ(render->Records().size(), 1u);
  // 0.5 from each of the two panels times the box's own 0.8 gives 0.2.
  EXPECT_NEAR(render->Records()[0].color.a, 0.2f, 1e-5f);
  EXPECT_NEAR(box->FinalAlpha(), 0.2f, 1e-5f);
  // Blended over black, red is 1.0 * 0.2 * 255 = 51 and green is half of that, about 26.
  EXPECT_TRUE(Near(Pixel(160, 100), {51, 26, 0, 255}, 2)) << ToString(Pixel(160, 100));

  // One factor of 0 makes the whole product 0, even though the inner panel still has 0.5.
  outer->GetComponent<WidgetPanel>()->SetAlpha(0.0f);
  Frame();
  EXPECT_TRUE(render->Records().empty()) << "a fully transparent panel draws nothing";
}

TEST_F(WidgetRenderTest, ClippingPanelLimitsItsWidgetsToTheScreenBoundsOfItsRegion) {
  // 320x200 pixels: one UI unit is 200/1080 px.
  SceneObject* panelObject = UiObject("panel");
  panelObject->SetLocalPosition({100, 0, 0});
  auto* panel = panelObject->AddComponent<WidgetPanel>();
  panel->SetClipping(PanelClipping::Rect);
  // The region is given as centre and size in the panel's own space. With the panel at x = 100 it
  // spans x 0 to 200 and y -50 to 50 in UI units.
  panel->SetClipRegion({0, 0}, {200, 100});
  Box("big", panelObject, 0, 3000);
  Frame();
  ASSERT_EQ(render->Records().size(), 1u);
  ASSERT_TRUE(render->Records()[0].clip);
  const SDL_Rect clip = *render->Records()[0].clip;
  // Unrounded, the region is x 160 to 197.04 and y 90.74 to 109.26. Each edge goes to the nearest
  // whole pixel, which leaves 160 to 197 and 91 to 109, so 37 x 18.
  EXPECT_EQ(clip.x, 160);
  EXPECT_EQ(clip.y, 91);
  EXPECT_EQ(clip.w, 37);
  EXPECT_EQ(clip.h, 18);
  EXPECT_TRUE(Near(Pixel(178, 100), {255, 255, 255, 255}));
  EXPECT_TRUE(Near(Pixel(150, 100), {0, 0, 0, 255})) << "left of the clip";
  EXPECT_TRUE(Near(Pixel(178, 120), {0, 0, 0, 255})) << "above the clip";
  // Visibility goes by the same region: 90 and 40 are inside its half sizes of 100 and 50, while
  // 110 in the next check is beyond the right edge.
  EXPECT_TRUE(panel->IsVisible(panelObject->TransformPoint({90, 40, 0})));
  EXPECT_FALSE(panel->IsVisible(panelObject->TransformPoint({110, 0, 0})));

  // A nested clipping panel clips to the intersection with its parent's.
  SceneObject* innerObject = UiObject("inner", panelObject);
  auto* inner = innerObject->AddComponent<WidgetPanel>();
  inner->SetClipping(PanelClipping::Rect);
  // The inner object sits at its parent's origin, x = 100, and the region's centre adds another
  // 100. It spans x 100 to 300 and y -100 to 100.
  inner->SetClipRegion({100, 0}, {200, 200});
  Box("nested", innerObject, 0, 3000);
  Frame();
  // This gives the clip before it is rounded to pixels, so the comparisons below can be much
  // tighter than those on the record.
  auto nested = RenderSystem::PanelClipRect(*inner, *uiCamera);
  ASSERT_TRUE(nested);
  // In UI units the outer region spans x 0..200, the inner one 100..300.
  EXPECT_NEAR(nested->x, 160.0f + 100.0f * 200 / 1080, 0.01f);
  // The x spans 0 to 200 and 100 to 300 share 100 units, about 18.5 pixels. In height the outer
  // region is the smaller one, so its 100 units count.
  EXPECT_NEAR(nested->width, 100.0f * 200 / 1080, 0.01f);
  EXPECT_NEAR(nested->height, 100.0f * 200 / 1080, 0.01f);

  // A panel turned on screen clips to the axis-aligned bounds of its turned region.
  panelObject->SetLocalEulerAngles({0, 0, 45});
  auto turned = RenderSystem::PanelClipRect(*panel, *uiCamera);
  ASSERT_TRUE(turned);
  // Turned by 45 degrees, a 200 x 100 rectangle is (200 + 100) / sqrt(2) = 212 units wide on
  // screen, about 39 pixels.
  EXPECT_NEAR(turned->width, 300.0f / std::sqrt(2.0f) * 200 / 1080, 0.01f);
}

// Compares two routes to the same points: the corners the widget reports, projected by the UI
// camera, and the corners that were drawn. The turn and the uneven size make a mixed-up corner or
// pivot show.
TEST_F(WidgetRenderTest, DrawnCornersAreTheWorldCornersForEveryPivot) {
  SceneObject* o = UiObject("w");
  o->SetLocalPosition({200, -100, 0});
  o->SetLocalEulerAngles({0, 0, 30});
  UiTexture* w = Box("box", o, 0, 10);
  w->SetSize(300, 120);
  for (Pivot p : {Pivot::TopLeft, Pivot::Center, Pivot::BottomRight, Pivot::Left}) {
    w->SetPivot(p);
    Frame();
    ASSERT_EQ(render->Records().size(), 1u);
    const auto corners = w->WorldCorners();
    for (int i = 0; i < 4; ++i) {
      const glm::vec3 s = uiCamera->WorldToScreen(corners[i]);
      const glm::vec2 drawn = render->Records()[0].corners[i];
      EXPECT_NEAR(drawn.x, s.x, 0.01f) << int(p) << " corner " << i;
      // WorldToScreen counts y upwards from the bottom, while the recorded corners count downwards
      // from the top, hence the flip.
      EXPECT_NEAR(drawn.y, _height - s.y, 0.01f) << int(p) << " corner " << i;
    }
  }
  // The pivot is where the object's origin sits: TopLeft puts the rectangle right and below it.
  w->SetPivot(Pivot::TopLeft);
  // Without the turn the edges run along the axes, so plain differences in x and y give the width
  // and height. Corner 1 is the top left and corner 3 the bottom right.
  o->SetLocalEulerAngles({0, 0, 0});
  const auto c = w->WorldCorners();
  EXPECT_NEAR(c[1].x, o->Position().x, 1e-6f);
  EXPECT_NEAR(c[1].y, o->Position().y, 1e-6f);
  EXPECT_NEAR(c[3].x - c[1].x, 300 * Screen::UiRootScale(), 1e-6f);
  EXPECT_NEAR(c[1].y - c[3].y, 120 * Screen::UiRootScale(), 1e-6f);
}

TEST_F(WidgetRenderTest, QuadTurnedAboutTheVerticalAxisFollowsItsProjectionAndVanishesAt90) {
  SceneObject* o = UiObject("turned");
  UiTexture* w = Box("quad", o, 0, 600);
  struct Case {
    float degrees;
    // The cosine of the angle, since the width on screen shrinks by it: at 60 degrees the 111
    // pixels of the quad become about 56.
    float visibleFraction;
  } cases[] = {{0, 1.0f}, {60, 0.5f}, {90, 0.0f}};
  for (const auto& c : cases) {
    o->SetLocalEulerAngles({0, c.degrees, 0});
    Frame();
    int lit = 0;
    // Row 100 passes through the middle of the quad, so the lit pixels in it measure the quad's
    // width.
    for (int x = 0; x < _width; ++x) lit += Pixel(x, 100).r > 128;
    const float expected = 600.0f * 200 / 1080 * c.visibleFraction;
    EXPECT_NEAR(lit, expected, 2.0f) << c.degrees << " degrees";
    // An edge-on quad is left out altogether and not drawn with zero width.
    EXPECT_EQ(render->Records().size(), c.visibleFraction > 0 ? 1u : 0u) << c.degrees << " degrees";
  }
  // A face-culled widget turned around is not drawn; an ordinary one shows its mirror image.
  o->SetLocalEulerAngles({0, 180, 0});
  Frame();
  EXPECT_EQ(render->Records().size(), 1u);
  w->SetCullBackFace(true);
  Frame();
  EXPECT_EQ(render->Records().size(), 0u);
  // The skipped quad is still counted, which shows it was dropped for facing away and not for some
  // other reason.
  EXPECT_EQ(render->LastFrameStats().quadsCulled, 1u);
}

// Adds a cube with one flat colour per face and a perspective camera of its own, so a pixel's
// colour tells which face was drawn there.
class CubeTest : public WidgetRenderTest {
 protected:
  void SetUp() override {
    WidgetRenderTest::SetUp();
    // Takes the cube's layer away from the world camera, which could otherwise add records of its
    // own for the cube and upset the face counts.
    worldCamera->SetCullingMask(EverythingMask & ~LayerBit(layers::Ui) & ~LayerBit(CubeLayer));
    SceneObject* camObject = scene->CreateObject("CubeCamera");
    // The camera looks along positive z, so from z = -4 it sees the cube's front face at z = -0.5.
    camObject->SetLocalPosition({0, 0, -4});
    cubeCamera = camObject->AddComponent<Camera>();
    cubeCamera->SetProjection(ProjectionType::Perspective);
    cubeCamera->SetCullingMask(LayerBit(CubeLayer));
    // Cameras draw in order of depth, so 2 puts the cube after the UI camera at 1. Without a
    // clear, what the earlier cameras drew stays visible around it.
    cubeCamera->SetDepth(2);
    cubeCamera->SetClear(CameraClear::None);
    cubeObject = scene->CreateObject("Cube");
    cubeObject->SetLayer(CubeLayer);
    cube = cubeObject->AddComponent<CubeRenderer>();
    // Indexed by the CubeFace value: 0 is the front in red, 1 the back in blue and 3 the bottom in
    // yellow.
    const glm::vec4 colours[6] = {{1, 0, 0, 1}, {0, 0, 1, 1}, {0, 1, 0, 1}, {1, 1, 0, 1}, {1, 0, 1, 1}, {0, 1, 1, 1}};
    for (int f = 0; f < 6; ++f) cube->SetFace(CubeFace(f), {Sprite::WholeTexture(device->WhiteTexture()), colours[f]});
  }
  static constexpr int CubeLayer = 9;
  Camera* cubeCamera = nullptr;
  SceneObject* cubeObject = nullptr;
  CubeRenderer* cube = nullptr;
};

TEST_F(CubeTest, OnlyFacesTurnedTowardsTheCameraAreDrawn) {
  struct Case {
    glm::vec3 euler;
    size_t faces;
    // Negative values mean the centre pixel is not checked, because several faces are in view in
    // those cases.
    Rgba centre;
  } cases[] = {
      {{0, 0, 0}, 1, {255, 0, 0, 255}},       // front
      {{0, 180, 0}, 1, {0, 0, 255, 255}},     // back turned to the camera
      {{0, 45, 0}, 2, {-1, -1, -1, -1}},      // front and a side
      {{-30, 40, 0}, 3, {-1, -1, -1, -1}},    // a corner: front, side, top
      {{90, 0, 0}, 1, {255, 255, 0, 255}},    // bottom turned to the camera
  };
  for (const auto& c : cases) {
    cubeObject->SetLocalEulerAngles(c.euler);
    Frame();
    EXPECT_EQ(render->Records().size(), c.faces) << c.euler.x << "," << c.euler.y;
    // A face seen edge-on can be dropped as degenerate and not as culled, so only the sum is
    // fixed. With one face drawn, the other five must be in these two counts.
    EXPECT_EQ(render->LastFrameStats().quadsCulled + render->LastFrameStats().quadsDegenerate, 6 - c.faces);
    if (c.centre.r >= 0) {
      EXPECT_TRUE(Near(Pixel(160, 100), c.centre)) << ToString(Pixel(160, 100));
    }
  }
}

TEST_F(CubeTest, PerspectiveCameraDrawsOnlyItsLayerInsideItsViewportAfterLowerDepths) {
  // The upper right quarter of the screen: x 160 to 320 and y 100 to 200, with its centre at (240,
  // 150).
  cubeCamera->SetViewport({0.5f, 0.5f, 0.5f, 0.5f});
  // The fixture's camera does not clear. A solid colour shows both that the clear comes after the
  // UI and that it stops at the viewport's edges.
  cubeCamera->SetClear(CameraClear::SolidColor);
  cubeCamera->SetClearColor({0, 0.5f, 0, 1});
  Box("ui", nullptr, 0, 3000);  // white over the whole screen, drawn by the UI camera (depth 1)
  Frame();
  EXPECT_TRUE(Near(Pixel(40, 40), {255, 255, 255, 255})) << "outside the viewport the UI shows";
  EXPECT_TRUE(Near(Pixel(300, 190), {0, 128, 0, 255})) << "the cube camera cleared its viewport over the UI";
  EXPECT_TRUE(Near(Pixel(240, 150), {255, 0, 0, 255})) << "the cube sits in the viewport's centre";
  for (const auto& r : render->Records()) {
    if (r.source == cube) {
      EXPECT_EQ(r.camera, cubeCamera) << "no other camera draws the cube's layer";
    }
  }
  // Hit testing through the viewport: the ray from the cube's drawn centre meets its front face.
  const Ray ray = cubeCamera->ScreenPointToRay({240, 150});
  const float t = IntersectPlane(ray, {0, 0, -0.5f}, {0, 0, 1});
  // The cube is centred on the z axis, so a ray through the middle of its image must meet the
  // front plane near x = 0 and y = 0.
  EXPECT_NEAR(glm::length(glm::vec2(ray.At(t))), 0.0f, 0.02f);
}

}  // namespace
}  // namespace engine::test
