// Cost of the 2D physics per fixed step: a pile of boxes on the ground (contacts and sleeping),
// and boxes falling through an animated trigger (transform sync and trigger events).
#include <benchmark/benchmark.h>

#include "engine/physics/box_collider_2d.h"
#include "engine/physics/physics_world_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/scene.h"

using namespace engine;

namespace {
constexpr float kStep = 0.02f;

// Makes a square dynamic box at the given place and returns its body, so the caller can still
// change it, as the trigger bench does with gravity.
Rigidbody2D* Box(Scene& scene, glm::vec2 at, float size) {
  SceneObject* o = scene.CreateObject("box");
  o->SetLocalPosition(glm::vec3(at, 0.0f));
  auto* rb = o->AddComponent<Rigidbody2D>();
  o->AddComponent<BoxCollider2D>()->SetSize({size, size});
  return rb;
}

void BM_PhysicsPile(benchmark::State& state) {
  const int count = int(state.range(0));
  Scene scene;
  PhysicsWorld2D::Of(scene);
  scene.CreateObject("ground")->AddComponent<BoxCollider2D>()->SetSize({4.0f, 0.1f});
  scene.Find("ground")->SetLocalPosition({0.0f, -0.9f, 0.0f});
  // Ten boxes to a row, 0.11 apart and 0.1 wide, so 50 boxes make five rows with gaps of 0.01. The
  // lowest row is centred at -0.8 and reaches down to -0.85, just where the ground's top edge
  // lies.
  for (int i = 0; i < count; ++i) Box(scene, {-0.5f + 0.11f * float(i % 10), -0.8f + 0.11f * float(i / 10)}, 0.1f);
  for (auto _ : state) scene.Tick(kStep);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PhysicsPile)->Arg(50)->Unit(benchmark::kMicrosecond);

void BM_PhysicsTriggerSweep(benchmark::State& state) {
  const int count = int(state.range(0));
  Scene scene;
  auto* bat = scene.CreateObject("bat")->AddComponent<BoxCollider2D>();
  bat->SetSize({0.1f, 1.5f});
  bat->SetTrigger(true);
  int events = 0;
  bat->TriggerEntered += [&](BoxCollider2D*) { ++events; };
  std::vector<Rigidbody2D*> balls;
  for (int i = 0; i < count; ++i) {
    Rigidbody2D* b = Box(scene, {-1.0f + 0.04f * float(i), 0.0f}, 0.03f);
    // Without gravity the boxes stay in their row, at x from -1.0 to 0.96 for 50 of them, and the
    // trigger keeps meeting them.
    b->SetGravityScale(0.0f);
    balls.push_back(b);
  }
  uint64_t step = 0;
  for (auto _ : state) {
    // Sweeps the trigger from -1.0 to 0.99 in 200 steps, past the whole row, then jumps back to
    // the start.
    bat->Owner()->SetLocalPosition({-1.0f + 0.01f * float(step % 200), 0.0f, 0.0f});
    scene.Tick(kStep);
    ++step;
  }
  // The total over the run, not per step, so it grows with the number of iterations.
  state.counters["enters"] = double(events);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PhysicsTriggerSweep)->Arg(50)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
