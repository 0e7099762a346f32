// Clips decoded ahead on a worker thread: the load that follows takes the decoded clip in, the
// same clip a load on the spot would give; what cannot be decoded ahead still loads (and is
// logged) on the spot; what was decoded for nothing goes with the unused clips.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/audio/recording_backend.h"
#include "engine/audio/sdl_mixer_backend.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "sound_fixtures.h"

using namespace engine;

namespace {

TEST(DecodeAhead, ALoadTakesInWhatWasDecodedAheadAndFallsBackOnTheSpot) {
  struct Case {
    const char* what;
    std::vector<std::string> files;
    bool prefetch;
    std::string asked;
    int adopted, onTheSpot;
    double length;  // 0: silent
    size_t logged;
  };
  const std::vector<Case> cases = {
      {"decoded ahead", {"a.ogg"}, true, "a", 1, 0, 2.0, 0},
      {"decoded ahead, second candidate", {"a.wav"}, true, "a", 1, 0, 0.5, 0},
      {"not asked ahead", {"a.ogg"}, false, "a", 0, 1, 2.0, 0},
      {"missing: logged once, by the load", {}, true, "a", 0, 0, 0.0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    audio_test::TempDir dir;
    for (const auto& f : c.files) {
      if (f.ends_with(".ogg")) audio_test::WriteOggHeaders(dir.File(f), 2.0);
      else audio_test::WriteSineWav(dir.File(f), 0.5);
    }
    Scene scene;
    auto backend = std::make_shared<RecordingBackend>();
    auto* audio = scene.AddSystem<AudioSystem>(scene, backend);
    audio->SetRootDirectory(dir.Path());
    LogCapture log;
    if (c.prefetch) {
      audio->Prefetch(c.asked);
      audio->Prefetch(c.asked);  // once on its way, not again
      EXPECT_EQ(audio->PrefetchingCount(), 1u);
    }
    auto clip = audio->LoadClip(c.asked);
    EXPECT_EQ(audio->PrefetchingCount(), 0u);
    EXPECT_EQ(backend->AdoptedCount(), c.adopted);
    EXPECT_EQ(backend->LoadedOnTheSpotCount(), c.onTheSpot);
    EXPECT_EQ(clip->IsLoaded(), c.length > 0);
    EXPECT_NEAR(clip->Length(), c.length, 1e-3);
    EXPECT_EQ(log.Count("cannot load"), c.logged);
    EXPECT_EQ(audio->LoadClip(c.asked), clip) << "cached like any clip";
    audio->Prefetch(c.asked);
    EXPECT_EQ(audio->PrefetchingCount(), 0u) << "a cached clip is not decoded again";
  }
}

TEST(DecodeAhead, WhatNobodyAskedForGoesWithTheUnusedClips) {
  audio_test::TempDir dir;
  audio_test::WriteSineWav(dir.File("a.wav"), 0.5);
  Scene scene;
  auto backend = std::make_shared<RecordingBackend>();
  auto* audio = scene.AddSystem<AudioSystem>(scene, backend);
  audio->SetRootDirectory(dir.Path());
  audio->Prefetch("a");
  // Finished by now or soon: a sweep frees a finished decode, never one under way.
  while (audio->PrefetchingCount() > 0) audio->UnloadUnused();
  audio->LoadClip("a");
  EXPECT_EQ(backend->AdoptedCount(), 0);
  EXPECT_EQ(backend->LoadedOnTheSpotCount(), 1);
  audio->Prefetch("b");  // gone with the system, still decoding or not
}

// The real decoder on a worker: the samples are the ones a load on the frame decodes.
TEST(DecodeAhead, TheMixerDecodesOnAWorkerWhatItWouldOnTheFrame) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  audio_test::TempDir dir;
  audio_test::WriteSineWav(dir.File("tone.wav"), 1.0, 22050, 1);
  audio_test::WriteSineWav(dir.File("blip.wav"), 0.25, 44100, 2);
  auto backend = std::make_shared<SdlMixerBackend>();
  ASSERT_TRUE(backend->IsOpen());
  Scene scene;
  auto* audio = scene.AddSystem<AudioSystem>(scene, backend);
  audio->SetRootDirectory(dir.Path());
  audio->Prefetch("tone");
  audio->Prefetch("blip");
  audio->Prefetch("never_asked");
  auto tone = audio->LoadClip("tone");
  auto blip = audio->LoadClip("blip");
  ASSERT_TRUE(tone->IsLoaded());
  ASSERT_TRUE(blip->IsLoaded());
  EXPECT_NE(tone->BackendId(), blip->BackendId());
  EXPECT_NEAR(tone->Length(), 1.0, 1e-3);
  EXPECT_NEAR(blip->Length(), 0.25, 1e-3);
}

}  // namespace
