// Corner layout, scaler, list, screen ratio mover, notch layout and pointer reports on several
// screen sizes.
#include <gtest/gtest.h>

#include <vector>

#include "../app/button_fixture.h"
#include "engine/log.h"
#include "engine/ui/touch_box.h"
#include "ui_kit/notch_layout_toolkit.h"
#include "ui_kit/pointer_manipulation_reporter.h"
#include "ui_kit/scaler.h"
#include "ui_kit/screen_ratio_manager.h"
#include "ui_kit/stretch.h"
#include "ui_kit/ui_corner_layout.h"
#include "ui_kit/ui_list.h"

using namespace engine;

namespace {

// Sets the screen size for one test and puts it back.
class ScreenSize {
 public:
  // The old size is stored in the initializer list, before the body changes it; reading it later
  // would save the new size instead.
  ScreenSize(int w, int h) : _w(Screen::Width()), _h(Screen::Height()) { Screen::SetSize(w, h); }
  // Runs on early exits from a test too, so a failed ASSERT doesn't pass its screen size on to the
  // next test.
  ~ScreenSize() { Screen::SetSize(_w, _h); }

 private:
  int _w, _h;
};

class Layout : public gametest::GameTouchFixture {
 protected:
  // The safe area is global like the screen size, so it is reset after each test of this fixture,
  // whether or not the test set one.
  ~Layout() override { Screen::SetSafeArea({}); }
  // The widget's rectangle in screen pixels: left, bottom, width, height.
  static glm::vec4 PixelRect(const Widget& w) {
    // Only two opposite corners are read, so the result describes a widget that isn't rotated.
    const auto c = w.WorldCorners();
    const glm::vec2 a = Screen::WorldToScreen({c[0].x, c[0].y}), b = Screen::WorldToScreen({c[2].x, c[2].y});
    return {a.x, a.y, b.x - a.x, b.y - a.y};
  }
};

// One screen, one corner and the square expected there. Sizes are in real pixels of that screen,
// not in UI units.
struct CornerCase {
  int w, h;
  Position corner;
  ::ScaleMode mode;
  float size;            // pixels
  glm::vec2 fromCorner;  // the centre's distance from the corner's two edges, pixels
};

class CornerLayout : public Layout, public ::testing::WithParamInterface<CornerCase> {};

// The screen size is changed first, because the root scale is read from Screen right after it. The
// layout then gets one frame to place and size the widget.
TEST_P(CornerLayout, KeepsAScaledButtonAtItsCorner) {
  const CornerCase& c = GetParam();
  ScreenSize screen(c.w, c.h);
  ui->SetLocalScale(glm::vec3(Screen::UiRootScale()));
  SceneObject* o = scene.CreateObject("Corner", ui);
  auto* widget = o->AddComponent<Widget>();
  auto* layout = o->AddComponent<UICornerLayout>();
  layout->PositionLayout = c.corner;
  layout->ScaleMode = c.mode;
  Frames(1);
  const glm::vec4 r = PixelRect(*widget);
  EXPECT_NEAR(r.z, c.size, 1.0f);
  EXPECT_NEAR(r.w, c.size, 1.0f);
  const glm::vec2 centre(r.x + r.z / 2, r.y + r.w / 2);
  const bool right = c.corner == Position::RightTop || c.corner == Position::RightBottom;
  const bool top = c.corner == Position::RightTop || c.corner == Position::LeftTop;
  // Distances are measured from the edges of the tested corner: on a 648 wide screen a centre at x
  // 615 is 33 from the right edge.
  EXPECT_NEAR(right ? c.w - centre.x : centre.x, c.fromCorner.x, 1.0f);
  EXPECT_NEAR(top ? c.h - centre.y : centre.y, c.fromCorner.y, 1.0f);
}

// The standard screen is 648 x 388, where the button is 46 wide with a margin of 10, so its centre
// is 10 + 23 = 33 from both edges. At 1024 x 768 the width gives a scale of about 1.58 and the
// height about 1.98. ScreenWidth takes the first, for about 73 pixels, and MaxOfWidthAndHeight the
// second, for about 91.
INSTANTIATE_TEST_SUITE_P(
    Screens, CornerLayout,
    ::testing::Values(
        // Twice the standard size: 92 x 92, centre 20 + 46 from the edges.
        CornerCase{1296, 776, Position::LeftBottom, ::ScaleMode::MinOfWidthAndHeight, 92, {66, 66}},
        CornerCase{648, 388, Position::RightTop, ::ScaleMode::MinOfWidthAndHeight, 46, {33, 33}},
        // 19.5:9: the height limits the scale (1080 / 388).
        CornerCase{2340, 1080, Position::RightBottom, ::ScaleMode::MinOfWidthAndHeight, 46 * 1080 / 388.0f,
                   {(10 + 23) * 1080 / 388.0f, (10 + 23) * 1080 / 388.0f}},
        // 4:3 by width.
        CornerCase{1024, 768, Position::LeftTop, ::ScaleMode::ScreenWidth, 46 * 1024 / 648.0f,
                   {33 * 1024 / 648.0f, 33 * 1024 / 648.0f}},
        CornerCase{1024, 768, Position::LeftTop, ::ScaleMode::MaxOfWidthAndHeight, 46 * 768 / 388.0f,
                   {33 * 768 / 388.0f, 33 * 768 / 388.0f}}));

// The expected box is the widget's size times size plus margins times the scaled margin, so a case
// can describe growth by a factor, by margins or both.
struct BoxCase {
  BoxColliderExtension mode;
  glm::vec2 size;    // in widget sizes, plus margins below
  glm::vec2 margins;
  glm::vec2 centreMargins;  // centre in margins
};

class CornerTouchBox : public Layout, public ::testing::WithParamInterface<BoxCase> {};

// The signs of the expected centres hold for the right bottom corner, the only one used here.
TEST_P(CornerTouchBox, GrowsAsAsked) {
  const BoxCase& c = GetParam();
  SceneObject* o = scene.CreateObject("Corner", ui);
  auto* widget = o->AddComponent<Widget>();
  auto* box = o->AddComponent<TouchBox>();
  auto* layout = o->AddComponent<UICornerLayout>();
  layout->PositionLayout = Position::RightBottom;
  layout->ColliderExtensionMode = c.mode;
  Frames(1);
  // The margin of 10 at standard scale, scaled as the layout scales its widget and then turned
  // from pixels into UI units, the units of the widget's width and height.
  const float m = 10.0f * layout->ScaleCoefficient() * Screen::UiUnitsPerPixel();
  const glm::vec2 b(widget->Width(), widget->Height());
  EXPECT_NEAR(box->Size().x, b.x * c.size.x + m * c.margins.x, 1e-3);
  EXPECT_NEAR(box->Size().y, b.y * c.size.y + m * c.margins.y, 1e-3);
  EXPECT_NEAR(box->Center().x, m * c.centreMargins.x, 1e-3);
  EXPECT_NEAR(box->Center().y, m * c.centreMargins.y, 1e-3);
}

// FillCorner adds one margin towards the right and bottom edges only, so the centre moves by half
// a margin, right and down. EquallyAndFillCorner adds a margin on all four sides, which makes two
// per axis and leaves the centre at 0.
INSTANTIATE_TEST_SUITE_P(Modes, CornerTouchBox,
                         ::testing::Values(BoxCase{BoxColliderExtension::None, {1, 1}, {0, 0}, {0, 0}},
                                           BoxCase{BoxColliderExtension::Equally, {1.2f, 1.2f}, {0, 0}, {0, 0}},
                                           BoxCase{BoxColliderExtension::FillCorner, {1, 1}, {1, 1}, {0.5f, -0.5f}},
                                           BoxCase{BoxColliderExtension::EquallyAndFillCorner, {1, 1}, {2, 2}, {0, 0}}));

// The scale is the expected result. A work area of zero goes with the cases that don't use the
// smart mode.
struct ScalerCase {
  int w, h;
  bool uniform, smart;
  glm::vec2 source, workarea;
  float scale;
};

class ScalerOnScreens : public Layout, public ::testing::WithParamInterface<ScalerCase> {};

// At 1280 x 800 the view is 1728 x 1080 units. For a 1920 x 1080 source the ratios are 0.9 and 1:
// uniform takes the smaller so that everything fits, the other mode the larger so that the view is
// covered. In smart mode a 1600 x 1000 work area fits, so the scale stays 1, while one 1800 wide
// doesn't and the whole source is fitted by 1728 / 2400 = 0.72.
TEST_P(ScalerOnScreens, FitsOrCoversTheView) {
  const ScalerCase& c = GetParam();
  ScreenSize screen(c.w, c.h);
  SceneObject* o = scene.CreateObject("Content", ui);
  auto* scaler = o->AddComponent<Scaler>();
  scaler->IsUniform = c.uniform;
  scaler->IsSmartScaler = c.smart;
  scaler->SourceSize = c.source;
  scaler->WorkareaSize = c.workarea;
  Frames(1);
  EXPECT_NEAR(o->LocalScale().x, c.scale, 1e-4);
  EXPECT_EQ(o->LocalScale().x, o->LocalScale().z);
}

// UI units: every screen is 1080 high; 16:10 is 1728 wide, 4:3 1440, 19.5:9 2340.
INSTANTIATE_TEST_SUITE_P(
    Screens, ScalerOnScreens,
    ::testing::Values(ScalerCase{1280, 800, true, false, {1920, 1080}, {0, 0}, 0.9f},
                      ScalerCase{1280, 800, false, false, {1920, 1080}, {0, 0}, 1.0f},
                      ScalerCase{1024, 768, true, false, {1920, 1080}, {0, 0}, 0.75f},
                      ScalerCase{2340, 1080, false, false, {1920, 1080}, {0, 0}, 2340 / 1920.0f},
                      ScalerCase{2340, 1080, true, false, {1920, 1080}, {0, 0}, 1.0f},
                      // Bigger than the screen but its work area fits: unscaled, cropped.
                      ScalerCase{1280, 800, true, true, {2400, 1300}, {1600, 1000}, 1.0f},
                      ScalerCase{1280, 800, true, true, {2400, 1300}, {1800, 1000}, 1728 / 2400.0f}));

// A zero on either axis has to give 1 and a log entry, since dividing by it would give infinity.
// For ordinary sizes, 200 x 100 over 50 x 50 gives ratios 4 and 2: fitting takes 2, filling takes
// 4.
TEST(StretchCoefficients, EmptyChildGivesOneInsteadOfInfinity) {
  LogCapture logs;
  EXPECT_FLOAT_EQ(Stretch::FindScaleCoefficientUniform({100, 100}, {0, 50}), 1.0f);
  EXPECT_FLOAT_EQ(Stretch::FindScaleCoefficientUniformToFill({100, 100}, {50, 0}), 1.0f);
  EXPECT_TRUE(logs.Contains("Stretch"));
  EXPECT_FLOAT_EQ(Stretch::FindScaleCoefficientUniform({200, 100}, {50, 50}), 2.0f);
  EXPECT_FLOAT_EQ(Stretch::FindScaleCoefficientUniformToFill({200, 100}, {50, 50}), 4.0f);
}

// The rows are 40, 50, 60 and 70 high, and the first is inactive. Each row's centre lies half its
// own height plus half the previous height below the one before: 0, then -(25 + 30) = -55, then
// -55 - (30 + 35) = -120. The x of 50 is half the width, which lines up the left edges at 0. The
// child without a box takes no space.
TEST_F(Layout, VerticalListStacksFromTheFirstChildItLaysOut) {
  SceneObject* list = scene.CreateObject("List", ui);
  std::vector<SceneObject*> rows;
  for (int i = 0; i < 4; ++i) {
    SceneObject* row = scene.CreateObject("row" + std::to_string(i), list);
    row->AddComponent<TouchBox>()->SetSize(glm::vec2(100, 40 + 10 * i));
    rows.push_back(row);
  }
  rows[0]->SetActive(false);  // the first child is skipped
  scene.CreateObject("no box", list);
  list->AddComponent<UIList>();
  Frames(1);
  EXPECT_EQ(rows[1]->LocalPosition(), glm::vec3(50, 0, 0)) << "the first laid-out row is centred on y 0";
  EXPECT_EQ(rows[2]->LocalPosition(), glm::vec3(50, -(25 + 30), 0));
  EXPECT_EQ(rows[3]->LocalPosition(), glm::vec3(50, -(50 + 60 + 35) + 25, 0));
}

// b is created before a, so only sorting by name puts a first. The centre of b is at 50 + 30 = 80,
// half of each width, and y -20 puts the top edges of both at 0.
TEST_F(Layout, HorizontalSortedListLinesUpByName) {
  SceneObject* list = scene.CreateObject("List", ui);
  SceneObject* b = scene.CreateObject("b", list);
  SceneObject* a = scene.CreateObject("a", list);
  a->AddComponent<TouchBox>()->SetSize(glm::vec2(100, 40));
  b->AddComponent<TouchBox>()->SetSize(glm::vec2(60, 40));
  auto* l = list->AddComponent<UIList>();
  l->arrangement = UIList::Arrangement::Horizontal;
  l->sorted = true;
  Frames(1);
  EXPECT_EQ(a->LocalPosition(), glm::vec3(0, -20, 0));
  EXPECT_EQ(b->LocalPosition(), glm::vec3(80, -20, 0));
}

// The t is how far the object should have moved, from 0 at its default position to 1 at the
// maximum.
struct RatioCase {
  int w, h;
  float t;
};

class ScreenRatio : public Layout, public ::testing::WithParamInterface<RatioCase> {};

TEST_P(ScreenRatio, MovesBetweenDefaultAndMaximumPositions) {
  ScreenSize screen(GetParam().w, GetParam().h);
  SceneObject* moved = scene.CreateObject("Moved", ui);
  // Placed before the manager is added. The rule's first position is left empty, yet x 100 is
  // expected at t 0, so the default comes from where the object stands.
  moved->SetLocalPosition({100, 0, 0});
  auto* mgr = scene.CreateObject("Ratio", ui)->AddComponent<ScreenRatioManager>();
  mgr->MoveRules.push_back({{}, {300, 40, 0}, moved});
  Frames(1);
  EXPECT_NEAR(moved->LocalPosition().x, 100 + 200 * GetParam().t, 1e-2);
  EXPECT_NEAR(moved->LocalPosition().y, 40 * GetParam().t, 1e-2);
}

// The movement runs between the ratios 2.05 and 2.165: 2.1075 is halfway, as 0.0575 / 0.115 = 0.5.
// The first and last cases lie outside that range and must be held at 0 and 1.
INSTANTIATE_TEST_SUITE_P(Ratios, ScreenRatio,
                         ::testing::Values(RatioCase{1600, 1200, 0.0f}, RatioCase{2050, 1000, 0.0f},
                                           RatioCase{21075, 10000, 0.5f}, RatioCase{2165, 1000, 1.0f},
                                           RatioCase{3000, 1000, 1.0f}));

TEST_F(Layout, NotchLayoutMovesOnlyAWidgetOutsideTheSafeArea) {
  Screen::SetSafeArea({80, 0, W - 160.0f, H});
  SceneObject* inside = scene.CreateObject("Inside", ui);
  inside->AddComponent<Widget>()->SetSize(100, 100);
  SceneObject* outside = scene.CreateObject("Outside", ui);
  outside->SetLocalPosition({-Screen::UiWidth() / 2 + 40, 0, 0});  // half off the left edge
  auto* outWidget = outside->AddComponent<Widget>();
  outWidget->SetSize(100, 100);
  // Both get the same offset, so the difference in the results comes only from where they stand.
  for (SceneObject* o : {inside, outside}) {
    auto* notch = o->AddComponent<NotchLayoutToolkit>();
    notch->Widget = o->GetComponent<Widget>();
    notch->Offset = 10;
  }
  Frames(1);
  EXPECT_EQ(inside->LocalPosition(), glm::vec3(0.0f)) << "already inside: not moved, offset included";
  EXPECT_NEAR(PixelRect(*outWidget).x, 80 + 10, 0.5) << "moved to the safe edge, then the offset further";
}

// Accepts a touch at any position, so the test depends on the order of the reports and not on hit
// testing.
class RecordingReporter : public PointerManipulationReporterBase {
 public:
  bool IsPointInner(glm::vec3) const override { return true; }
};

TEST_F(Layout, LiftingTheLastFingerGivesExactlyOneEmptyReport) {
  auto* reporter = scene.CreateObject("Reporter", ui)->AddComponent<RecordingReporter>();
  std::vector<std::vector<Pointer>> reports;
  // Each report is copied, because the handler only gets a reference.
  reporter->Manipulated += [&](Component*, const std::vector<Pointer>& p) { reports.push_back(p); };
  InputScript s;
  s.Press(F(NextFrame()), ScriptPoint::Pixels(100, 100)).Release(F(NextFrame() + 3));
  Play(s);
  // Extra frames after the release give a repeated empty report time to appear and be counted.
  Frames(5);
  // Has to stop the test here, since front and back below need at least one report.
  ASSERT_GE(reports.size(), 2u);
  EXPECT_EQ(reports.front().front().Action, PointerActionEnum::Down);
  size_t empty = 0;
  for (const auto& r : reports) empty += r.empty();
  EXPECT_EQ(empty, 1u);
  EXPECT_TRUE(reports.back().empty());
}

}  // namespace
