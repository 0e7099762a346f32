// The immediate-mode debug button and debug text.
#include <gtest/gtest.h>

#include "engine/ui/debug_gui.h"
#include "touch_fixture.h"

using namespace engine;
using namespace engine::touch_testing;

namespace {

// Shows one button every frame, as a page's debug "Win" button does, and notes the frames in
// which it was pressed.
class WinButton : public Component {
 public:
  GuiRect rect;
  bool shown = true;
  std::vector<uint64_t> pressedFrames;
  void OnUpdate() override {
    Component::OnUpdate();
    if (shown && DebugGui::Current()->Button(rect, "Win", 40)) pressedFrames.push_back(Time().frameCount);
  }
};

class DebugButtons : public TouchFixture {
 protected:
  DebugGui* gui = scene.AddSystem<DebugGui>(scene);
  // Bottom-right tenth of the screen, in GUI (top-left) pixels.
  WinButton* button = MakeButton({W * 0.9f, H * 0.9f, W * 0.1f, H * 0.1f});

  WinButton* MakeButton(GuiRect r) {
    auto* b = scene.CreateObject("page")->AddComponent<WinButton>();
    b->rect = r;
    return b;
  }
  // An engine screen point inside the button.
  glm::vec2 Inside() const { return DebugGui::FromGui({W * 0.95f, H * 0.95f}); }
};

TEST_F(DebugButtons, PressedWhenReleasedInsideAfterGoingDownInside) {
  const glm::vec2 in = Inside();
  const glm::vec2 out = DebugGui::FromGui({W * 0.5f, H * 0.5f});
  InputScript s;
  s.Tap(F(3), At(in));                                           // released frame 4: pressed
  s.Press(F(10), At(in)).Move(F(11), At(out)).Release(F(12));     // released outside
  s.Press(F(20), At(out)).Move(F(21), At(in)).Release(F(22));     // went down outside
  s.Tap(F(30), At(in), InputScript::MouseFinger);                 // the mouse: frame 31
  Play(s);
  EXPECT_EQ(button->pressedFrames, (std::vector<uint64_t>{4, 31}));
}

TEST_F(DebugButtons, ListsItsRectangleAndLabelForTheRenderer) {
  scene.Tick(Dt);  // the button is shown in OnUpdate; the list holds until the frame ends
  bool rect = false, label = false;
  struct Probe : Component {
    DebugGui* gui;
    std::vector<DebugDrawItem> items;
    void OnLateUpdate() override {
      Component::OnLateUpdate();
      items = gui->DrawList();
    }
  };
  auto* probe = scene.CreateObject("probe")->AddComponent<Probe>();
  probe->gui = gui;
  scene.Tick(Dt);
  for (const auto& item : probe->items) {
    rect = rect || (item.kind == DebugDrawItem::Kind::Rect && item.rect.x == button->rect.x);
    label = label || (item.kind == DebugDrawItem::Kind::Text && item.text == "Win" && item.fontSize == 40 &&
                      item.align == GuiAlign::Center);
  }
  EXPECT_TRUE(rect);
  EXPECT_TRUE(label);
  EXPECT_TRUE(gui->DrawList().empty());  // after the frame
}

TEST_F(DebugButtons, TakesPressesAwayFromTouchBoxesBelowItWhileShown) {
  Box("Under", nullptr, {0, 0}, 5000);  // covers the whole screen
  const glm::vec2 in = Inside();
  InputScript s;
  s.Tap(F(3), At(in));
  Play(s);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(button->pressedFrames.size(), 1u);

  button->shown = false;
  Frames(1);
  InputScript again;
  again.Tap(F(scene.Time().frameCount + 1), At(in));
  Play(again);
  EXPECT_EQ(log, (std::vector<std::string>{"Under.down", "Under.up", "Under.click"}));
  EXPECT_EQ(button->pressedFrames.size(), 1u);
}

TEST_F(DebugButtons, ButtonsWithTheSameLabelAreToldApart) {
  WinButton* other = MakeButton({0, 0, 100, 100});  // top-left corner
  InputScript s;
  s.Tap(F(2), At(DebugGui::FromGui({50, 50})));
  Play(s);
  EXPECT_TRUE(button->pressedFrames.empty());
  EXPECT_EQ(other->pressedFrames, (std::vector<uint64_t>{3}));
}

TEST_F(DebugButtons, DebugTextKeepsKeyedLinesAndTheLastLogLines) {
  gui->SetLine("fps", "FPS = 59.00");
  for (int i = 0; i < 30; ++i) gui->Log("line " + std::to_string(i));
  gui->SetLine("fps", "FPS = 60.00");
  const auto lines = gui->Lines();
  ASSERT_EQ(lines.size(), 1 + DebugGui::MaxLogLines);
  EXPECT_EQ(lines[0], "FPS = 60.00");
  EXPECT_EQ(lines[1], "line 10");
  EXPECT_EQ(lines.back(), "line 29");

  // Drawn from the top-left corner down, one line under the other.
  const auto items = gui->DrawList();
  ASSERT_EQ(items.size(), lines.size());
  EXPECT_LT(items[0].rect.y, items[1].rect.y);
  EXPECT_LT(items[0].rect.y, 20.0f);
  gui->RemoveLine("fps");
  gui->Clear();
  EXPECT_TRUE(gui->Lines().empty());
}

}  // namespace
