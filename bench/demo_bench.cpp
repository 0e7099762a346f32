// Start-up to the first drawn frame of the game scene, and the cost of one frame (update and
// render, headless software renderer, 1280x800). Reported, not asserted.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "game_root.h"
#include "engine/host/app_host.h"
#include "engine/scene.h"

namespace {

engine::HostOptions Options(int frames) {
  std::string error;
  auto o = engine::ParseHostOptions({"--headless", "--size", "1280x800", "--seed", "1", "--frames", std::to_string(frames), "--scene", "demo",
                                     "--resources", GAME_RESOURCES_DIR},
                                    &error);
  return *o;
}

void StartupToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    engine::AppHost host(Options(1));
    benchmark::DoNotOptimize(host.Run(BuildGameScene));
  }
}
BENCHMARK(StartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

void DemoFrame(benchmark::State& state) {
  // One long run; each benchmark iteration is one frame of it.
  engine::AppHost host(Options(1 << 30));
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  bool first = true;
  host.SetAfterFrame([&](engine::Scene& scene) {
    const auto now = Clock::now();
    if (!first) state.SetIterationTime(std::chrono::duration<double>(now - last).count());
    first = false;
    last = now;
    if (!state.KeepRunning()) scene.RequestQuit();
  });
  host.Run(BuildGameScene);
}
BENCHMARK(DemoFrame)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
