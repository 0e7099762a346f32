// A headless run steps game time as fast as the machine allows; its sounds must last their length
// in game time, or what a page does after a voice would depend on how loaded the machine is.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/host/app_host.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "../audio/sound_fixtures.h"

namespace engine {
namespace {

TEST(HeadlessAudio, AVoiceEndsAfterItsLengthInGameTimeHoweverFastFramesAreStepped) {
  audio_test::TempDir dir;
  audio_test::WriteSineWav(dir.File("voice.wav"), 1.0);
  HostOptions options;
  options.headless = true;
  options.width = 64;
  options.height = 48;
  options.seconds = 2.0;
  options.resourcesDir = dir.Path();
  options.dataDir = dir.File("data");
  AudioSource* voice = nullptr;
  double endedAt = -1.0;
  AppHost host(options);
  host.SetAfterFrame([&](Scene& scene) {
    if (!voice || endedAt >= 0.0) return;
    if (!voice->IsPlaying()) endedAt = scene.Time().time;
  });
  ASSERT_EQ(host.Run([&](Scene& scene, const HostOptions&) {
              voice = scene.CreateObject("voice")->AddComponent<AudioSource>();
              voice->SetClip(scene.GetSystem<AudioSystem>()->LoadClip("voice"));
              voice->Play();
              return true;
            }),
            0);
  // Two seconds of frames at the fixed rate take a small part of a second of wall time here.
  EXPECT_NEAR(endedAt, 1.0, 0.05) << "the voice ended at game time " << endedAt;
}

}  // namespace
}  // namespace engine
