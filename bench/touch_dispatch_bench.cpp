// Cost of touch routing: hit tests against many boxes, and whole frames with a finger dragging
// and the mouse hovering (input step + dispatch), on a 1280 x 800 screen.
#include <benchmark/benchmark.h>

#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/scene.h"
#include "engine/screen.h"
#include "engine/ui/touch_box.h"
#include "engine/ui/touch_dispatcher.h"
#include "engine/ui/widget.h"
#include "engine/ui/widget_panel.h"

using namespace engine;

namespace {

// n boxes of 120 UI units in a grid over the screen, spread over 8 panels, each with a widget and
// a child label widget (as buttons have).
struct BoxField {
  Scene scene;
  Input* input = scene.AddSystem<Input>(scene);
  TouchDispatcher* touch = scene.AddSystem<TouchDispatcher>(scene);

  explicit BoxField(int n) {
    Screen::SetSize(1280, 800);
    SceneObject* ui = scene.CreateObject("ui");
    ui->SetLocalScale(glm::vec3(Screen::UiRootScale()));
    std::vector<SceneObject*> panels;
    for (int p = 0; p < 8; ++p) {
      panels.push_back(scene.CreateObject("panel", ui));
      panels.back()->AddComponent<WidgetPanel>()->SetDepth(p);
    }
    const int columns = 16;
    for (int i = 0; i < n; ++i) {
      SceneObject* o = scene.CreateObject("box", panels[i % 8]);
      o->SetLocalPosition({-900.0f + (i % columns) * 120.0f, -480.0f + (i / columns % 9) * 120.0f, 0.0f});
      o->AddComponent<Widget>()->SetDepth(i % 5);
      scene.CreateObject("label", o)->AddComponent<Widget>()->SetDepth(i % 5 + 1);
      o->AddComponent<TouchBox>()->SetSize(glm::vec2(120.0f));
    }
  }
};

void BM_HitTest(benchmark::State& state) {
  BoxField field(static_cast<int>(state.range(0)));
  float x = 0;
  for (auto _ : state) {
    x = x > 1280 ? 0 : x + 7.3f;
    benchmark::DoNotOptimize(field.touch->BoxesAt({x, 400.0f}));
  }
}
BENCHMARK(BM_HitTest)->Arg(20)->Arg(100)->Arg(400);

void BM_FrameWithDragAndHover(benchmark::State& state) {
  BoxField field(static_cast<int>(state.range(0)));
  InputScript s;
  s.Drag(ScriptTime::Frame(1), ScriptPoint::Pixels(100, 400), ScriptPoint::Pixels(1200, 400), 1e9);
  s.Move(ScriptTime::Frame(1), ScriptPoint::Pixels(640, 300), InputScript::MouseFinger);
  field.input->PlayScript(s);
  for (auto _ : state) field.scene.Tick(1.0f / 60.0f);
}
BENCHMARK(BM_FrameWithDragAndHover)->Arg(20)->Arg(100)->Arg(400);

}  // namespace

BENCHMARK_MAIN();
