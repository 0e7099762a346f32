// The debug GUI's buttons are drawn over the frame, where they take their presses: a button asked
// for in a frame shows its box and its label there, and nothing is left of it a frame later.
#include <gtest/gtest.h>

#include "engine/component.h"
#include "engine/render/font_cache.h"
#include "engine/ui/debug_gui.h"
#include "render_test_util.h"

namespace engine::test {
namespace {

// Asks for one button every frame while Shown.
class ButtonAsker : public Component {
 public:
  const char* TypeName() const override { return "ButtonAsker"; }
  bool Shown = true;

 protected:
  void OnUpdate() override {
    Component::OnUpdate();
    if (DebugGui* gui = DebugGui::Current(); gui && Shown) gui->Button({200, 20, 100, 60}, "Win", 30.0f);
  }
};

class DebugGuiDrawTest : public RenderFixture {};

TEST_F(DebugGuiDrawTest, AButtonShowsItsBoxAndLabelOnlyInTheFramesThatAskForIt) {
  if (device->Fonts().DefaultFontFile().empty()) GTEST_SKIP() << "Andika is not installed";
  scene->AddSystem<DebugGui>(*scene);
  worldCamera->SetClearColor({1, 1, 1, 1});
  auto* asker = UiObject("asker")->AddComponent<ButtonAsker>();
  Frame();

  // GUI pixels from the top-left; the fixture reads from the bottom-left (200 high).
  const Rgba box = Pixel(205, 200 - 25);
  EXPECT_LT(box.r, 100) << "the button's box is dark on the white frame: " << ToString(box);
  EXPECT_TRUE(Near(Pixel(150, 100), {255, 255, 255, 255})) << "outside the button: " << ToString(Pixel(150, 100));
  int bright = 0;
  for (int y = 200 - 75; y < 200 - 25; ++y)
    for (int x = 210; x < 290; ++x) bright += Pixel(x, y).r > 180 ? 1 : 0;
  EXPECT_GT(bright, 20) << "the label's white letters are on the box";

  asker->Shown = false;
  Frame();
  EXPECT_TRUE(Near(Pixel(205, 200 - 25), {255, 255, 255, 255})) << "a button no longer asked for is gone";
}

}  // namespace
}  // namespace engine::test
