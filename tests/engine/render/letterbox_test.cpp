// A window of any shape holds the game's picture between 4:3 and 19.5:9, centred; the rest of the
// window is the letterbox colour, and screen pixels count from the picture's corner.
#include <gtest/gtest.h>

#include "engine/component.h"
#include "engine/render/font_cache.h"
#include "engine/screen.h"
#include "engine/ui/debug_gui.h"
#include "render_test_util.h"

namespace engine::test {
namespace {

struct WindowCase {
  int windowW, windowH;
  int pictureW, pictureH;
  float x, y;  // the picture's corner in the window, bottom-left
};

class LetterboxGeometry : public ::testing::TestWithParam<WindowCase> {
 protected:
  ~LetterboxGeometry() override { Screen::SetSize(1280, 800); }
};

TEST_P(LetterboxGeometry, ThePictureKeepsItsShapeCentredInTheWindow) {
  const WindowCase c = GetParam();
  Screen::SetWindowSize(c.windowW, c.windowH);
  EXPECT_EQ(Screen::WindowWidth(), c.windowW);
  EXPECT_EQ(Screen::WindowHeight(), c.windowH);
  EXPECT_EQ(Screen::Width(), c.pictureW);
  EXPECT_EQ(Screen::Height(), c.pictureH);
  EXPECT_EQ(Screen::View().x, c.x);
  EXPECT_EQ(Screen::View().y, c.y);
  EXPECT_EQ(Screen::IsLetterboxed(), c.pictureW != c.windowW || c.pictureH != c.windowH);
  EXPECT_EQ(Screen::WindowToScreen({c.x, c.y}), glm::vec2(0.0f)) << "the picture's corner is the screen's origin";
}

INSTANTIATE_TEST_SUITE_P(Windows, LetterboxGeometry,
                         ::testing::Values(WindowCase{1024, 768, 1024, 768, 0, 0},      // 4:3 exactly
                                           WindowCase{1152, 600, 1152, 600, 0, 0},      // 1.92: fills the window
                                           WindowCase{2340, 1080, 2340, 1080, 0, 0},    // 19.5:9 exactly
                                           WindowCase{3000, 1000, 2167, 1000, 416, 0},  // too wide: bars left and right
                                           WindowCase{900, 900, 900, 675, 0, 112},      // square: bars above and below
                                           WindowCase{600, 1000, 600, 450, 0, 275},     // portrait
                                           WindowCase{1, 1, 1, 1, 0, 0}));              // never nothing

class LetterboxDrawing : public RenderFixture {
 protected:
  LetterboxDrawing() : RenderFixture(400, 100) {}  // 4:1
  void TearDown() override {
    RenderFixture::TearDown();
    Screen::SetLetterboxColor({0, 0, 0, 1});
    Screen::SetSize(1280, 800);
  }
};

TEST_F(LetterboxDrawing, TheBarsAreTheLetterboxColourAndTheCameraDrawsThePicture) {
  ASSERT_EQ(Screen::Width(), 217) << "19.5:9 of a 100 px high window";
  worldCamera->SetClearColor({1, 0, 0, 1});
  Screen::SetLetterboxColor({0, 1, 0, 1});
  Frame();
  const Rgba green{0, 255, 0, 255}, red{255, 0, 0, 255};
  EXPECT_TRUE(Near(Pixel(5, 50), green)) << ToString(Pixel(5, 50));
  EXPECT_TRUE(Near(Pixel(85, 50), green)) << ToString(Pixel(85, 50));
  EXPECT_TRUE(Near(Pixel(95, 50), red)) << ToString(Pixel(95, 50));
  EXPECT_TRUE(Near(Pixel(300, 50), red)) << ToString(Pixel(300, 50));
  EXPECT_TRUE(Near(Pixel(312, 50), green)) << ToString(Pixel(312, 50));
  // Another page's colour is drawn although nothing else changed.
  Screen::SetLetterboxColor({0, 0, 1, 1});
  Frame();
  EXPECT_TRUE(Near(Pixel(5, 50), {0, 0, 255, 255})) << ToString(Pixel(5, 50));
}

// A debug button asked for at the picture's top-left corner every frame.
class CornerButton : public Component {
 public:
  const char* TypeName() const override { return "CornerButton"; }

 protected:
  void OnUpdate() override {
    Component::OnUpdate();
    if (DebugGui* gui = DebugGui::Current()) gui->Button({0, 0, 40, 40}, "W", 20.0f);
  }
};

TEST_F(LetterboxDrawing, ADebugButtonIsDrawnOnThePictureWhereItsPressesAreTaken) {
  if (device->Fonts().DefaultFontFile().empty()) GTEST_SKIP() << "Andika is not installed";
  scene->AddSystem<DebugGui>(*scene);
  worldCamera->SetClearColor({1, 1, 1, 1});
  Screen::SetLetterboxColor({1, 1, 1, 1});
  UiObject("asker")->AddComponent<CornerButton>();
  Frame();
  // The picture starts 91 px in: the button's box is there, not at the window's corner.
  EXPECT_LT(Pixel(93, 98).r, 100) << "the button's box: " << ToString(Pixel(93, 98));
  EXPECT_TRUE(Near(Pixel(2, 98), {255, 255, 255, 255})) << "the bar: " << ToString(Pixel(2, 98));
}

}  // namespace
}  // namespace engine::test
