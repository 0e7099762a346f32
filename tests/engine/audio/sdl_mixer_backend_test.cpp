// The SDL_mixer backend on a real (headless) device, with WAV files written by the test.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/sdl_mixer_backend.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "sound_fixtures.h"

using namespace engine;

namespace {

struct SdlMixerBackendTest : ::testing::Test {
  audio_test::TempDir dir;
  Scene scene;
  std::shared_ptr<SdlMixerBackend> backend;
  AudioSystem* audio = nullptr;

  void SetUp() override {
    // The zero keeps a driver already chosen in the environment. This has to run before the
    // backend is built, which opens the device.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Two rates and channel layouts, so at least one file has to be converted to the device's
    // format.
    audio_test::WriteSineWav(dir.File("tone.wav"), 1.0, 22050, 1);
    audio_test::WriteSineWav(dir.File("blip.wav"), 0.25, 44100, 2);
    backend = std::make_shared<SdlMixerBackend>();
    // An ASSERT works here but not in a constructor, and when it fails gtest skips the test body,
    // so no test runs with a null audio pointer.
    ASSERT_TRUE(backend->IsOpen());
    audio = scene.AddSystem<AudioSystem>(scene, backend);
    audio->SetRootDirectory(dir.Path());
  }
  AudioSource* Source(const std::string& clip) {
    auto* s = scene.CreateObject(clip)->AddComponent<AudioSource>();
    s->SetClip(audio->LoadClip(clip));
    return s;
  }
};

TEST_F(SdlMixerBackendTest, ClipLengthsComeFromTheDecodedSamples) {
  EXPECT_NEAR(audio->LoadClip("tone")->Length(), 1.0, 1e-3);  // resampled to the device rate
  EXPECT_NEAR(audio->LoadClip("blip")->Length(), 0.25, 1e-3);
  EXPECT_EQ(audio->LoadClip("tone")->Name(), "tone");
}

TEST_F(SdlMixerBackendTest, PlayVolumeAndStopReachTheMixerChannelAtOnce) {
  AudioSource* s = Source("tone");
  s->SetVolume(0.5f);
  // The mixer consumes sound in real time, apart from the scene's ticks; looping keeps the channel
  // busy however slowly the test runs.
  s->SetLoop(true);
  s->Play();
  scene.Tick(0.016f);
  ASSERT_TRUE(s->IsPlaying());
  const int c = backend->ChannelOf(s->Voice());
  ASSERT_GE(c, 0);
  EXPECT_TRUE(Mix_Playing(c));
  // Passing -1 asks for the volume without setting it. The mixer's full scale is 128, so 0.5 reads
  // as 64 and 0.25 as 32.
  EXPECT_EQ(Mix_Volume(c, -1), 64);
  s->SetVolume(0.25f);
  EXPECT_EQ(Mix_Volume(c, -1), 32);
  s->SetPan(0.5f);  // a balance effect on the channel; must not fail
  s->Stop();
  EXPECT_FALSE(Mix_Playing(c));
  EXPECT_FALSE(s->IsPlaying());
}

TEST_F(SdlMixerBackendTest, MoreSourcesThanTheStartingChannelsPlayAtOnce) {
  EXPECT_GE(backend->ChannelCount(), 64);
  std::vector<AudioSource*> sources;
  for (int i = 0; i < 100; ++i) {
    sources.push_back(Source(i % 2 ? "tone" : "blip"));
    sources.back()->SetLoop(true);
    sources.back()->Play();
  }
  scene.Tick(0.016f);
  for (auto* s : sources) EXPECT_TRUE(s->IsPlaying());
  EXPECT_EQ(backend->PlayingCount(), 100u);
  EXPECT_GE(backend->ChannelCount(), 100);
  // Asks the mixer itself, channel by channel, so the check does not rest on the backend's own
  // count.
  int mixing = 0;
  for (int c = 0; c < backend->ChannelCount(); ++c) mixing += Mix_Playing(c) ? 1 : 0;
  EXPECT_EQ(mixing, 100);
  for (auto* s : sources) s->Stop();
  EXPECT_EQ(backend->PlayingCount(), 0u);
}

TEST_F(SdlMixerBackendTest, UnloadHaltsEveryChannelOfTheClipBeforeFreeingIt) {
  std::vector<AudioSource*> tones;
  for (int i = 0; i < 3; ++i) {
    tones.push_back(Source("tone"));
    tones.back()->SetLoop(true);
    tones.back()->Play();
  }
  AudioSource* blip = Source("blip");
  blip->SetLoop(true);
  blip->Play();
  scene.Tick(0.016f);
  // The three sources share one cached clip, so its samples must not be freed while any of their
  // channels still reads them.
  audio->UnloadClip("tone");
  for (auto* s : tones) EXPECT_FALSE(s->IsPlaying());
  EXPECT_TRUE(blip->IsPlaying());
  EXPECT_EQ(backend->PlayingCount(), 1u);
  int mixing = 0;
  for (int c = 0; c < backend->ChannelCount(); ++c) mixing += Mix_Playing(c) ? 1 : 0;
  EXPECT_EQ(mixing, 1) << "a freed chunk is still on a channel";
  // Playing the released clip again is silent, not a read of freed samples.
  tones[0]->Play();
  scene.Tick(0.016f);
  EXPECT_FALSE(tones[0]->IsPlaying());
}

TEST_F(SdlMixerBackendTest, MissingClipPlaysSilentlyAndIsLoggedOnce) {
  LogCapture log;
  AudioSource* s = Source("absent");
  // A second load of the same name is answered from the cache, which keeps the log at one line.
  Source("absent");
  EXPECT_EQ(s->Clip()->Length(), 0.0);
  s->Play();
  scene.Tick(0.016f);
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(backend->PlayingCount(), 0u);
  EXPECT_EQ(log.Count("'absent'"), 1u);
}

TEST_F(SdlMixerBackendTest, MusicStreamsLoopsAndStops) {
  MusicPlayer& music = audio->Music();
  ASSERT_TRUE(music.Load("tone"));
  EXPECT_NEAR(music.Length(), 1.0, 0.01);
  music.SetVolume(0.6f);
  music.Play();
  EXPECT_TRUE(music.IsPlaying());
  // 0.6 of 128 is 76.8, which has to be rounded to 77, not cut to 76.
  EXPECT_EQ(Mix_VolumeMusic(-1), 77);
  music.Stop();
  EXPECT_FALSE(music.IsPlaying());
  // Played again so that Unload meets a track in progress.
  music.Play();
  music.Unload();  // frees a playing track safely
  EXPECT_FALSE(music.IsPlaying());
}

TEST_F(SdlMixerBackendTest, TraceHookSeesRealPlaysToo) {
  LogCapture log(true);
  audio->SetTraceHook(AudioSystem::LogTraceHook());
  Source("blip")->Play();
  // One tick of half a second: the start is stamped with the frame's time, 0.500, not the 0 at
  // which Play was called.
  scene.Tick(0.5f);
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"play blip at 0.500"});
}

}  // namespace
