// Toggles, radio groups, sliders and the scroll view, driven through the real input path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../input/touch_fixture.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_slider.h"
#include "engine/ui/ui_toggle.h"

using namespace engine;
using namespace engine::touch_testing;

namespace {

class UiControls : public TouchFixture {
 protected:
  // A 200 x 100 toggle at pos, with a check mark child, recording its changes.
  UiToggle* Toggle(const std::string& name, glm::vec2 pos, int group = 0, SceneObject* parent = nullptr) {
    SceneObject* o = scene.CreateObject(name, parent ? parent : ui);
    o->SetLocalPosition({pos, 0.0f});
    o->AddComponent<Widget>()->SetSize(200, 100);
    o->AddComponent<TouchBox>()->SetFitWidget(true);
    auto* t = o->AddComponent<UiToggle>();
    t->Checkmark = scene.CreateObject(name + " mark", o);
    t->SetGroup(group);
    t->Changed += [this, name](UiToggle&, bool on) { log.push_back(name + (on ? "+" : "-")); };
    return t;
  }
  // Script frames count from the scene's start: the next frame, and n after it.
  ScriptTime Next(uint64_t n = 0) { return F(scene.Time().frameCount + 1 + n); }
  void Click(const SceneObject* o) {
    InputScript s;
    s.Tap(Next(), At(ScreenOf(o)));
    Play(s);
  }
  void Click(const Component* c) { Click(c->Owner()); }
};

TEST_F(UiControls, AToggleFlipsOnEachClickAndIsSilentWhenSeeded) {
  UiToggle* t = Toggle("T", {0, 0});
  t->SetValue(true, false);
  Frames(1);
  EXPECT_TRUE(log.empty()) << "a seeded value raises nothing";
  EXPECT_TRUE(t->Checkmark->ActiveSelf());
  Click(t);
  Click(t);
  EXPECT_EQ(log, (std::vector<std::string>{"T-", "T+"}));
  EXPECT_TRUE(t->Value());
  t->SetValue(true);
  EXPECT_EQ(log.size(), 2u) << "setting the value it has is no change";
}

TEST_F(UiControls, RadioButtonsExcludeOnlyTheirOwnGroup) {
  UiToggle* a = Toggle("A", {-300, 200}, 1);
  UiToggle* b = Toggle("B", {0, 200}, 1);
  UiToggle* c = Toggle("C", {300, 200}, 1);
  UiToggle* x = Toggle("X", {-300, -200}, 2);
  UiToggle* y = Toggle("Y", {0, -200}, 2);
  a->SetValue(true, false);
  x->SetValue(true, false);
  Frames(1);
  struct Step {
    UiToggle* click;
    std::vector<std::string> log;
    std::vector<bool> after;  // a, b, c, x, y
  } steps[] = {
      {b, {"B+", "A-"}, {false, true, false, true, false}},
      {b, {}, {false, true, false, true, false}},  // the chosen one stays chosen
      {y, {"Y+", "X-"}, {false, true, false, false, true}},
      {c, {"C+", "B-"}, {false, false, true, false, true}},
  };
  for (const Step& step : steps) {
    log.clear();
    Click(step.click);
    EXPECT_EQ(log, step.log) << step.click->Owner()->Name();
    const std::vector<bool> now{a->Value(), b->Value(), c->Value(), x->Value(), y->Value()};
    EXPECT_EQ(now, step.after) << step.click->Owner()->Name();
    EXPECT_EQ(step.click->Checkmark->ActiveSelf(), step.click->Value());
  }
  // Joining a group while on makes room silently.
  log.clear();
  UiToggle* d = Toggle("D", {300, -200});
  d->SetValue(true, false);
  d->SetGroup(1);
  EXPECT_FALSE(c->Value());
  EXPECT_TRUE(log.empty());
}

class SliderTest : public UiControls {
 protected:
  // A 400 x 40 track centred at the UI origin, with a thumb child.
  UiSlider* Slider() {
    SceneObject* o = scene.CreateObject("slider", ui);
    o->AddComponent<Widget>()->SetSize(400, 40);
    o->AddComponent<TouchBox>()->SetFitWidget(true);
    auto* s = o->AddComponent<UiSlider>();
    s->Thumb = scene.CreateObject("thumb", o);
    s->Changed += [this](UiSlider&, float v) { values.push_back(v); };
    s->Released += [this](UiSlider&) { ++released; };
    return s;
  }
  std::vector<float> values;
  int released = 0;
};

TEST_F(SliderTest, APressPutsTheValueUnderTheFingerAndTheThumbFollows) {
  UiSlider* s = Slider();
  struct Case {
    float x;  // UI units from the track's centre
    float value;
  } cases[] = {{-200, 0.0f}, {0, 0.5f}, {100, 0.75f}, {200, 1.0f}, {-190, 0.025f}};
  for (const Case& c : cases) {
    values.clear();
    InputScript script;
    script.Tap(Next(), At(ScreenOf(s->Owner(), {c.x, 0})));
    Play(script);
    EXPECT_NEAR(s->Value(), c.value, 0.01f) << c.x;
    EXPECT_NEAR(s->Thumb->LocalPosition().x, c.x, 4.0f) << c.x;
  }
  // Seeding moves the thumb and raises nothing; values are clamped.
  values.clear();
  s->SetValue(7.0f, false);
  EXPECT_EQ(s->Value(), 1.0f);
  s->SetValue(-1.0f, false);
  EXPECT_EQ(s->Value(), 0.0f);
  EXPECT_NEAR(s->Thumb->LocalPosition().x, -200.0f, 0.01f);
  EXPECT_TRUE(values.empty());
}

TEST_F(SliderTest, ADragChangesOnEveryMoveAndReleasesOnce) {
  UiSlider* s = Slider();
  InputScript script;
  // Off the track's ends the value stays clamped; the finger is followed wherever it goes.
  script.Press(F(1), At(ScreenOf(s->Owner(), {-100, 0})))
      .Move(F(2), At(ScreenOf(s->Owner(), {0, 80})))
      .Move(F(3), At(ScreenOf(s->Owner(), {100, 0})))
      .Move(F(4), At(ScreenOf(s->Owner(), {500, 0})))
      .Release(F(5));
  Play(script);
  ASSERT_EQ(values.size(), 4u);
  EXPECT_NEAR(values[0], 0.25f, 0.01f);
  EXPECT_NEAR(values[1], 0.5f, 0.01f);
  EXPECT_NEAR(values[2], 0.75f, 0.01f);
  EXPECT_EQ(values[3], 1.0f);
  EXPECT_EQ(released, 1);
}

class ScrollTest : public UiControls {
 protected:
  // A view clipping 600 units of height around the origin, with `rows` toggles 200 apart from the
  // top of the clip downwards, each handing its drags to the view.
  UiScrollView* View(int rows) {
    SceneObject* o = scene.CreateObject("view", ui);
    auto* panel = o->AddComponent<WidgetPanel>();
    panel->SetClipping(PanelClipping::Rect);
    panel->SetClipRegion({0, 0}, {800, 600});
    auto* view = o->AddComponent<UiScrollView>();
    // The backdrop between the rows scrolls too.
    SceneObject* backdrop = scene.CreateObject("backdrop", o);
    backdrop->AddComponent<TouchBox>()->SetSize(glm::vec2(800, 600));
    backdrop->AddComponent<UiDragScrollView>()->ScrollView = view;
    SceneObject* content = scene.CreateObject("content", o);
    view->Content = content;
    for (int i = 0; i < rows; ++i) {
      UiToggle* t = Toggle("row" + std::to_string(i), {0, 250.0f - 200.0f * static_cast<float>(i)}, 0, content);
      t->Owner()->AddComponent<UiDragScrollView>()->ScrollView = view;
    }
    return view;
  }
  void DragOn(SceneObject* o, float dyUi) {
    const glm::vec2 from = ScreenOf(o);
    InputScript s;
    s.Drag(Next(), At(from), At(from + glm::vec2(0, Screen::UiToPixels(dyUi))), 10);  // frames
    Play(s);
  }
};

TEST_F(ScrollTest, DraggingMovesTheContentBetweenItsEnds) {
  // Six rows: content from 300 down to -800, 1100 high in a 600 clip: 500 to scroll.
  UiScrollView* view = View(6);
  SceneObject* content = view->Content.Get();
  SceneObject* backdrop = view->Owner()->Find("backdrop");
  struct Step {
    float drag;
    float y;  // the content's position after it
  } steps[] = {{-100, 0}, {200, 200}, {400, 500}, {-100, 400}, {-1000, 0}};
  for (const Step& step : steps) {
    DragOn(backdrop, step.drag);
    EXPECT_NEAR(content->LocalPosition().y, step.y, 2.0f) << step.drag;
  }
  EXPECT_TRUE(log.empty()) << "a drag is no click";
  DragOn(content->Find("row2"), 1000);  // from a control
  EXPECT_NEAR(view->ScrolledFraction(), 1.0f, 0.01f);
  // A tap still reaches the control under it.
  Click(content->Find("row5"));
  EXPECT_EQ(log, (std::vector<std::string>{"row5+"}));
}

TEST_F(ScrollTest, ShortContentRestsAtTheTop) {
  UiScrollView* view = View(2);
  SceneObject* content = view->Content.Get();
  content->SetLocalPosition({0, -120, 0});
  view->Restrict();
  EXPECT_NEAR(content->LocalPosition().y, 0.0f, 0.01f);
  DragOn(content->Find("row1"), 300);
  EXPECT_NEAR(content->LocalPosition().y, 0.0f, 0.01f);
  EXPECT_EQ(view->ScrolledFraction(), 0.0f);
}

}  // namespace
