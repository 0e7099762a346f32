// Frame cost of storyboards and timers, and the cost of one option write (a flush to storage).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "engine/prefs/preferences.h"
#include "engine/scene.h"
#include "storage/options_provider.h"
#include "timing/dispatcher_timer.h"
#include "timing/easing_functions.h"
#include "timing/storyboard.h"
#include "timing/vector3_animation.h"

namespace {

// n objects, each scaled by its own endlessly swinging storyboard with a back ease.
void BM_StoryboardFrame(benchmark::State& state) {
  engine::Scene scene;
  for (int i = 0; i < state.range(0); ++i) {
    engine::SceneObject* obj = scene.CreateObject("o");
    auto anim = std::make_shared<Vector3Animation>();
    anim->From = glm::vec3(0.5f);
    anim->To = glm::vec3(1.5f);
    anim->Duration = TimeSpan::FromMilliseconds(300);
    anim->AutoReverse = true;
    anim->RepeatForever = true;
    auto ease = std::make_shared<BackEase>();
    ease->SetEasingMode(EasingMode::EaseOut);
    anim->SetEasingFunction(ease);
    anim->Tick += [h = engine::Handle<engine::SceneObject>(obj)](const glm::vec3& v) {
      if (h) h->SetLocalScale(v);
    };
    auto* board = obj->AddComponent<Storyboard>();
    board->Children.push_back(anim);
    board->Begin();
  }
  for (auto _ : state) scene.Tick(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StoryboardFrame)->Arg(10)->Arg(100)->Arg(1000);

void BM_TimerFrame(benchmark::State& state) {
  engine::Scene scene;
  int ticks = 0;
  for (int i = 0; i < state.range(0); ++i) {
    auto* t = scene.CreateObject("t")->AddComponent<DispatcherTimer>();
    t->Interval = TimeSpan::FromMilliseconds(150);
    t->IsLooped = true;
    t->Tick += [&ticks](engine::Component*) { ++ticks; };
    t->Begin();
  }
  for (auto _ : state) scene.Tick(1.0f / 60.0f);
  benchmark::DoNotOptimize(ticks);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TimerFrame)->Arg(10)->Arg(100)->Arg(1000);

// One setter: write two entries and flush the whole store atomically (with fsync).
void BM_OptionWrite(benchmark::State& state) {
  const auto folder = std::filesystem::temp_directory_path() / ("options-bench-" + std::to_string(getpid()));
  {
    auto prefs = engine::Preferences::Open(folder.string(), "", "");
    OptionsProvider options(prefs);
    for (int i = 0; i < 40; ++i) options.ShowNotificationLater(std::to_string(i), true);  // a lived-in store
    int n = 0;
    for (auto _ : state) options.SetLaunchCount(++n);
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_OptionWrite)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
