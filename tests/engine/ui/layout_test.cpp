// Anchor and stretch on the simulated clock, across screen shapes.
#include <gtest/gtest.h>

#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/ui/anchor.h"
#include "engine/ui/stretch.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/widget.h"

namespace engine {
namespace {

struct Shape {
  const char* name;
  int width, height;
};
// Widths differ in proportion to height, so an expectation that holds on all three cannot depend
// on one aspect ratio.
const Shape Shapes[] = {{"4:3", 1024, 768}, {"16:9", 1920, 1080}, {"19.5:9", 2340, 1080}};

class LayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = scene.CreateObject("UiRoot");
    root->AddComponent<UiRoot>();
  }
  // Screen size and safe area are static state that outlives the fixture, so they are put back
  // here; otherwise the last shape of one test would leak into the next.
  void TearDown() override {
    Screen::SetSize(1280, 800);
    Screen::SetSafeArea({});
  }
  void Frame() { scene.Tick(1.0f / 60.0f); }
  Scene scene;
  SceneObject* root = nullptr;
};

TEST_F(LayoutTest, UiRootScalesUiUnitsIntoTheWorld) {
  Frame();
  EXPECT_FLOAT_EQ(root->LocalScale().x, 2.0f / 1080.0f);
  // Overwrites the scale from outside, so the second check passes only if the root sets it again
  // on the next tick.
  root->SetLocalScale(glm::vec3(1.0f));
  Frame();
  EXPECT_FLOAT_EQ(root->LocalScale().y, 2.0f / 1080.0f) << "restored every frame";
}

TEST_F(LayoutTest, SideAnchorsFollowTheScreenOnEveryShape) {
  SceneObject* corner = root->CreateChild("corner");
  // The last pair is a fixed offset in UI units from the chosen corner: with the origin at
  // mid-screen and a height of 1080, y is 540 - 30 = 510 on every shape.
  corner->AddComponent<Anchor>()->SetSide(AnchorSide::TopRight, {0, 0}, {-50, -30});
  SceneObject* offset = root->CreateChild("offset");
  // Here the pair is a fraction of the screen, not units: -0.3 of 1080 puts y at -324.
  offset->AddComponent<Anchor>()->SetSide(AnchorSide::Center, {0.1f, -0.3f});
  SceneObject* safe = root->CreateChild("safe");
  auto* safeAnchor = safe->AddComponent<Anchor>();
  safeAnchor->SetSide(AnchorSide::Left);
  safeAnchor->SetUseSafeArea(true);
  for (const auto& s : Shapes) {
    SCOPED_TRACE(s.name);
    Screen::SetSize(s.width, s.height);
    // The safe area starts 120 pixels in and is 240 narrower than the screen, which leaves 120
    // pixels on each side. Only the anchor that opted in moves by it.
    Screen::SetSafeArea({120, 0, float(s.width - 240), float(s.height)});
    Frame();
    const float w = Screen::UiWidth();
    EXPECT_NEAR(corner->LocalPosition().x, w / 2 - 50, 0.01f);
    EXPECT_NEAR(corner->LocalPosition().y, 540 - 30, 0.01f);
    EXPECT_NEAR(offset->LocalPosition().x, 0.1f * w, 0.01f);
    EXPECT_NEAR(offset->LocalPosition().y, -0.3f * 1080, 0.01f);
    EXPECT_NEAR(safe->LocalPosition().x, -w / 2 + Screen::PixelsToUi(120), 0.01f);
  }
}

TEST_F(LayoutTest, EdgeAnchorsSizeAndPlaceAWidgetAgainstItsTargetInTheSameFrame) {
  SceneObject* target = root->CreateChild("target");
  target->SetLocalPosition({100, 50, 0});
  target->AddComponent<Widget>()->SetSize(400, 200);
  SceneObject* self = root->CreateChild("self");
  self->SetLocalPosition({0, 0, 3});
  auto* w = self->AddComponent<Widget>();
  auto* anchor = self->AddComponent<Anchor>();
  anchor->SetTarget(target);
  // Edges come in the order left, bottom, right, top, each with a fraction along the target and an
  // offset. The target spans x -100 to 300 and y -50 to 150, so left is -90, right 290, bottom -50
  // and top 0. That gives 380 by 50, centred on (100, -25).
  anchor->SetEdges({true, 0, 10}, {true, 0, 0}, {true, 1, -10}, {true, 0, 50});
  Frame();
  EXPECT_EQ(w->Width(), 380);
  EXPECT_EQ(w->Height(), 50);
  EXPECT_NEAR(self->LocalPosition().x, 100, 0.01f);
  EXPECT_NEAR(self->LocalPosition().y, -25, 0.01f);
  EXPECT_EQ(self->LocalPosition().z, 3) << "depth along z is left alone";

  // One edge only moves the widget; its size stays.
  anchor->SetEdges({true, 1, 0}, {}, {}, {});
  // With the pivot at the bottom left, the position is the left edge itself, so it lands on the
  // target's right edge at 300.
  w->SetPivot(Pivot::BottomLeft);
  Frame();
  EXPECT_EQ(w->Width(), 380);
  EXPECT_NEAR(self->LocalPosition().x, 300, 0.01f);

  target->SetLocalPosition({-100, 50, 0});
  Frame();
  EXPECT_NEAR(self->LocalPosition().x, 100, 0.01f) << "follows the moved target";

  anchor->SetEnabled(false);
  // An active anchor would now move the widget to x = 200, so staying at 100 shows that it did not
  // run.
  target->SetLocalPosition({0, 0, 0});
  Frame();
  EXPECT_NEAR(self->LocalPosition().x, 100, 0.01f) << "a disabled anchor leaves the widget";
}

TEST_F(LayoutTest, StretchSizesRelativeToTheScreenOrAContainer) {
  SceneObject* self = root->CreateChild("self");
  auto* w = self->AddComponent<Widget>();
  auto* stretch = self->AddComponent<Stretch>();
  stretch->SetRelativeSize({0.5f, 0.25f});
  for (const auto& s : Shapes) {
    SCOPED_TRACE(s.name);
    Screen::SetSize(s.width, s.height);
    // Set again on each pass because the previous shape left the style at FitInternalKeepingRatio.
    stretch->SetStyle(StretchStyle::Both);
    Frame();
    EXPECT_EQ(w->Width(), int(std::lround(Screen::UiWidth() * 0.5f)));
    EXPECT_EQ(w->Height(), 270);
    // Both sides now derive from the screen height, so the width is 0.5 * 1080 = 540 whatever the
    // shape.
    stretch->SetStyle(StretchStyle::BasedOnHeight);
    Frame();
    EXPECT_EQ(w->Width(), 540);
    stretch->SetStyle(StretchStyle::FitInternalKeepingRatio);
    stretch->SetInitialSize({100, 100});
    Frame();
    EXPECT_EQ(w->Width(), 270) << "fits the smaller side, keeping the square";
    EXPECT_EQ(w->Height(), 270);
  }
  // A container widget under a scaled object: sizes come out in the stretched object's own units.
  SceneObject* box = root->CreateChild("box");
  box->AddComponent<Widget>()->SetSize(300, 100);
  self->SetLocalScale(glm::vec3(0.5f));
  stretch->SetContainer(box);
  stretch->SetStyle(StretchStyle::Horizontal);
  stretch->SetRelativeSize({1, 1});
  stretch->SetBorderPadding({20, 0});
  Frame();
  // The container's 300 units are 300 / 0.5 = 600 in the object's own half-scale units, less 20 of
  // padding.
  EXPECT_EQ(w->Width(), 580);
  // Without a widget the object's scale is stretched.
  SceneObject* plain = root->CreateChild("plain");
  auto* plainStretch = plain->AddComponent<Stretch>();
  plainStretch->SetContainer(box);
  plainStretch->SetStyle(StretchStyle::Both);
  Frame();
  EXPECT_NEAR(plain->LocalScale().x, 300, 0.01f);
  EXPECT_NEAR(plain->LocalScale().y, 100, 0.01f);
}

}  // namespace
}  // namespace engine
