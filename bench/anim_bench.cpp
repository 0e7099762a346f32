// Frame cost of animation players: 50 animated objects, 3 tracks each (position, bezier rotation,
// widget alpha) on a looping clip with one event, against the same scene without animators.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/ui/widget.h"

namespace {

// Also the divisor of the start phases in Build, so changing the count keeps them spread over the
// whole clip.
constexpr int kObjects = 50;
constexpr float kFrame = 1.0f / 60.0f;

// Parses the JSON once, on the first call, and hands the same const controller to each animator.
// That first call comes from Build, before the timed loop, so parsing is not part of any result.
std::shared_ptr<const engine::AnimatorController> Controller() {
  static std::shared_ptr<const engine::AnimatorController> c = [] {
    std::string err;
    auto made = engine::AnimatorController::FromJson(nlohmann::json::parse(R"({
      "parameters": [{"name": "Tap", "type": "trigger"}],
      "clips": {"bounce": {"length": 1.3, "loop": true,
        "tracks": [
          {"path": "Body", "property": "position",
           "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 0.4, "v": [0, 0.2, 0]}, {"t": 0.9, "v": [0.1, 0, 0]}, {"t": 1.3, "v": [0, 0, 0]}]},
          {"path": "Body", "property": "rotation.z", "interp": "bezier",
           "keys": [{"t": 0, "v": 0, "out": 30}, {"t": 0.65, "v": 15, "in": 0, "out": 0}, {"t": 1.3, "v": 0, "in": -30}]},
          {"property": "alpha", "keys": [{"t": 0, "v": 1}, {"t": 0.65, "v": 0.5}, {"t": 1.3, "v": 1}]}],
        "events": [{"t": 0.65, "name": "Top"}]},
        "tap": {"length": 0.3}},
      "layers": [{"states": [{"name": "Bounce", "clip": "bounce"}, {"name": "Tapped", "clip": "tap"}],
                  "transitions": [{"from": "*", "to": "Tapped", "conditions": [{"trigger": "Tap"}]},
                                  {"from": "Tapped", "to": "Bounce", "exitTime": 1}]}]})"),
                                                     "bench", "", &err);
    return std::shared_ptr<const engine::AnimatorController>(made);
  }();
  return c;
}

// The child must be called Body, because the position and rotation tracks name it as their path;
// the alpha track has no path. Both variants create the same objects and widgets, so only the
// animators differ.
void Build(engine::Scene& scene, bool animated) {
  for (int i = 0; i < kObjects; ++i) {
    engine::SceneObject* o = scene.CreateObject("thing" + std::to_string(i));
    o->AddComponent<engine::Widget>();
    o->CreateChild("Body")->AddComponent<engine::Widget>();
    if (animated) {
      auto* a = o->AddComponent<engine::Animator>();
      a->SetController(Controller());
      // The cast makes this a float division: object 25 gets 0.5 and the last one 0.98. Integer
      // division would give 0 for all of them, and they would move in step.
      a->Play("Bounce", 0, static_cast<float>(i) / kObjects);  // spread the phases
    }
  }
  // Runs the first frame here, so that one-off work in it stays out of the timings.
  scene.Tick(kFrame);
}

void BM_Frame50Animated(benchmark::State& state) {
  engine::Scene scene;
  Build(scene, true);
  // The 1.3 s clip spans 78 of these frames. Nothing sets Tap, so the transition to Tapped is
  // never taken.
  for (auto _ : state) scene.Tick(kFrame);
  state.SetLabel("50 objects x 3 tracks, scene.Tick");
}
BENCHMARK(BM_Frame50Animated);

void BM_Frame50Static(benchmark::State& state) {
  engine::Scene scene;
  Build(scene, false);
  for (auto _ : state) scene.Tick(kFrame);
  state.SetLabel("the same scene without animators");
}
BENCHMARK(BM_Frame50Static);

void BM_Evaluate50(benchmark::State& state) {
  engine::Scene scene;
  Build(scene, true);
  std::vector<engine::Animator*> animators;
  // Relies on Build having put an Animator on each direct child of the root. Collecting the
  // pointers first keeps the component lookup out of the timed loop.
  for (size_t i = 0; i < scene.Root()->ChildCount(); ++i)
    animators.push_back(scene.Root()->Child(i)->GetComponent<engine::Animator>());
  // Calls the animators directly, without scene.Tick, so the rest of the scene's frame is not
  // counted.
  for (auto _ : state)
    for (auto* a : animators) a->Evaluate(kFrame);
  state.SetLabel("Animator::Evaluate only");
}
BENCHMARK(BM_Evaluate50);

}  // namespace

BENCHMARK_MAIN();
