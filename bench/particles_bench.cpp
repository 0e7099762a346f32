// Frame cost of particles: one emitter holding about 1,000 live particles (1,000 per second,
// 1 s lifetime), simulated on the scene clock, and the views the renderer reads each frame.
// Drawing itself is the renderer's and is not measured here.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/particles/particle_system.h"
#include "engine/random.h"
#include "engine/scene.h"

using namespace engine;

namespace {
constexpr float kFrame = 1.0f / 60.0f;

ParticleSystem* Stream(Scene& scene, ParticleSpace space) {
  SceneObject* o = scene.CreateObject("flame");
  o->SetLocalScale({2.0f, 1.0f, 1.0f});
  o->SetLocalEulerAngles({0.0f, 0.0f, 180.0f});
  auto* ps = o->AddComponent<ParticleSystem>();
  ParticleSettings s;
  s.rate = 1000.0f;
  s.startLifetime = 1.0f;
  s.lifetimeVariation = 0.2f;
  s.startSpeed = 1.0f;
  s.speedVariation = 0.3f;
  s.spread = 30.0f;
  s.sizeVariation = 0.2f;
  s.rotationSpeed = 90.0f;
  s.gravity = {0.0f, -1.0f};
  s.sizeEnd = 0.0f;
  s.colorEnd = {1.0f, 1.0f, 1.0f, 0.0f};
  s.space = space;
  s.maxParticles = 2000;
  ps->SetSettings(s);
  for (int i = 0; i < 120; ++i) scene.Tick(kFrame);  // reach the steady state
  return ps;
}

void BM_ParticlesFrame(benchmark::State& state) {
  Random::Seed(1);
  Scene scene;
  const auto space = state.range(0) ? ParticleSpace::World : ParticleSpace::Local;
  ParticleSystem* ps = Stream(scene, space);
  std::vector<ParticleView> views;
  size_t live = 0;
  for (auto _ : state) {
    // The emitter moves, as a flame under a rising rocket does.
    ps->Owner()->SetLocalPosition({0.0f, 0.001f * float(scene.Time().frameCount % 1000), 0.0f});
    scene.Tick(kFrame);
    ps->Views(views);
    benchmark::DoNotOptimize(views.data());
    live += views.size();
  }
  state.counters["live"] = benchmark::Counter(double(live) / double(state.iterations()));
  state.SetItemsProcessed(int64_t(live));
}
BENCHMARK(BM_ParticlesFrame)->Arg(0)->Arg(1)->ArgName("world")->Unit(benchmark::kMicrosecond);

// The views alone: what the renderer pays per frame on top of the simulation.
void BM_ParticleViews(benchmark::State& state) {
  Random::Seed(1);
  Scene scene;
  ParticleSystem* ps = Stream(scene, ParticleSpace::Local);
  std::vector<ParticleView> views;
  for (auto _ : state) {
    ps->Views(views);
    benchmark::DoNotOptimize(views.data());
  }
  state.counters["live"] = double(ps->ParticleCount());
}
BENCHMARK(BM_ParticleViews)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
