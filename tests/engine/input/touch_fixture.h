#pragma once
// A scene with input, touch dispatch and a UI root on a 1280 x 800 screen, plus a listener that
// writes what its box is told into a shared log.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/scene.h"
#include "engine/screen.h"
#include "engine/ui/touch_box.h"
#include "engine/ui/touch_dispatcher.h"
#include "engine/ui/touch_listener.h"
#include "engine/ui/widget.h"
#include "engine/ui/widget_panel.h"

namespace engine::touch_testing {

class Recorder : public Component, public TouchListener {
 public:
  Recorder(std::vector<std::string>* into, std::string label) : log(into), name(std::move(label)) {}
  std::vector<std::string>* log;
  std::string name;
  glm::vec2 dragSum{0.0f};
  int dragCount = 0;
  std::set<int> fingers;  // finger ids seen in callbacks
  std::function<void(Recorder&, bool)> onPress;
  std::function<void(Recorder&, glm::vec2)> onDrag;

  void OnPress(bool pressed) override {
    Seen();
    log->push_back(name + (pressed ? ".down" : ".up"));
    if (onPress) onPress(*this, pressed);
  }
  void OnClick() override {
    Seen();
    log->push_back(name + ".click");
  }
  void OnDrag(glm::vec2 delta) override {
    Seen();
    dragSum += delta;
    ++dragCount;
    if (onDrag) onDrag(*this, delta);
  }
  void OnDrop(SceneObject* dragged) override { log->push_back(name + ".drop(" + (dragged ? dragged->Name() : "?") + ")"); }
  void OnHover(bool over) override { log->push_back(name + (over ? ".hover" : ".unhover")); }
  void OnDragOut() override { log->push_back(name + ".out"); }
  void OnDragOver() override { log->push_back(name + ".over"); }

 private:
  void Seen() {
    const TouchInfo* t = TouchDispatcher::CurrentTouch();
    ASSERT_NE(t, nullptr) << "no current touch inside a callback";
    EXPECT_EQ(t->box.Get(), Owner()->GetComponent<TouchBox>());
    fingers.insert(t->fingerId);
  }
};

class TouchFixture : public ::testing::Test {
 protected:
  static constexpr int W = 1280, H = 800;
  static constexpr float Dt = 1.0f / 60.0f;

  TouchFixture() : _savedW(Screen::Width()), _savedH(Screen::Height()) { Screen::SetSize(W, H); }
  ~TouchFixture() override { Screen::SetSize(_savedW, _savedH); }

  int _savedW, _savedH;
  Scene scene;
  Input* input = scene.AddSystem<Input>(scene);
  TouchDispatcher* touch = scene.AddSystem<TouchDispatcher>(scene);
  SceneObject* ui = MakeUiRoot();
  std::vector<std::string> log;

  SceneObject* MakeUiRoot() {
    SceneObject* root = scene.CreateObject("ui");
    root->SetLocalScale(glm::vec3(Screen::UiRootScale()));
    return root;
  }

  // A panel under the UI root, at the UI origin.
  SceneObject* Panel(const std::string& name, int depth) {
    SceneObject* o = scene.CreateObject(name, ui);
    o->AddComponent<WidgetPanel>()->SetDepth(depth);
    return o;
  }

  // A box of size x size UI units centred at pos (UI units), with a recorder, and a widget of the
  // given depth unless widgetDepth is null.
  TouchBox* Box(const std::string& name, SceneObject* parent, glm::vec2 pos, float size,
                std::optional<int> widgetDepth = 0) {
    SceneObject* o = scene.CreateObject(name, parent ? parent : ui);
    o->SetLocalPosition({pos, 0.0f});
    if (widgetDepth) {
      auto* w = o->AddComponent<Widget>();
      w->SetSize(static_cast<int>(size), static_cast<int>(size));
      w->SetDepth(*widgetDepth);
    }
    auto* box = o->AddComponent<TouchBox>();
    box->SetSize(glm::vec2(size));
    o->AddComponent<Recorder>(&log, name);
    return box;
  }
  static Recorder& Rec(TouchBox* b) { return *b->Owner()->GetComponent<Recorder>(); }

  // The screen point (pixels, bottom-left) of a point given in an object's local units.
  static glm::vec2 ScreenOf(const SceneObject* o, glm::vec2 local = {}) {
    const glm::vec3 w = o->TransformPoint({local, 0.0f});
    return Screen::WorldToScreen({w.x, w.y});
  }
  static glm::vec2 ScreenOf(const TouchBox* b, glm::vec2 local = {}) { return ScreenOf(b->Owner(), local); }
  // A script point (top-left pixels) for an engine screen point.
  static ScriptPoint At(glm::vec2 screenPx) { return ScriptPoint::Pixels(screenPx.x, H - screenPx.y); }
  static ScriptTime F(uint64_t frame) { return ScriptTime::Frame(frame); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Tick(Dt);
  }
  // Plays the script to its end, and one frame more.
  void Play(const InputScript& s, int maxFrames = 600) {
    input->PlayScript(s);
    for (int i = 0; i < maxFrames; ++i) {
      scene.Tick(Dt);
      if (!input->ScriptPlaying()) break;
    }
    scene.Tick(Dt);
  }
};

}  // namespace engine::touch_testing
