// Frame cost of the audio system: many sources playing, restarting and scheduling on the
// recording backend (the engine's own bookkeeping, without a device).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/recording_backend.h"
#include "engine/scene.h"

using namespace engine;

static void BM_AudioFrame(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Scene scene;
  auto rec = std::make_shared<RecordingBackend>();
  rec->AddClip("voice", 0.5);
  auto* audio = scene.AddSystem<AudioSystem>(scene, rec);
  std::vector<AudioSource*> sources;
  for (int i = 0; i < count; ++i) {
    auto* s = scene.CreateObject("s")->AddComponent<AudioSource>();
    s->SetClip(audio->LoadClip("voice"));
    sources.push_back(s);
  }
  uint64_t frame = 0;
  for (auto _ : state) {
    // Each frame a tenth of the sources restart, a tenth schedule a start, all change volume.
    for (int i = 0; i < count; ++i) {
      AudioSource* s = sources[size_t(i)];
      if ((i + frame) % 10 == 0) s->Play();
      if ((i + frame) % 10 == 5) s->PlayDelayed(0.1);
      s->SetVolume(float((i + frame) % 100) / 100.0f);
    }
    scene.Tick(1.0f / 60.0f);
    if (++frame % 600 == 0) rec->ClearRecords();  // keep the log from dominating the measure
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AudioFrame)->Arg(64)->Arg(256);

BENCHMARK_MAIN();
