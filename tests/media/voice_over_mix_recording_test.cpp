// A built voice over the built music and the rocket's engine loop, through the real mixer into
// SDL's disk audio driver: what plays beside the voice ducks, and the voice stands at least 15 dB
// over it. The bed's ducked level is recorded on its own right after the voice is stopped (the
// game clock is not stepped, so the player is still ducked), and the voice's own level is what
// the mix holds beyond it.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "disk_recording.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/sdl_mixer_backend.h"
#include "engine/prefs/preferences.h"
#include "engine/scene.h"
#include "media/media_player.h"
#include "storage/options_provider.h"

namespace fs = std::filesystem;
using namespace media_test;

namespace {

constexpr const char* kVoice = "act6/act6_intro3";  // "Yes! The engine is on!"
constexpr const char* kEngineLoop = "act6/engine_working";
constexpr double kMixSkipSeconds = 0.25;  // a start or a stop lands within a mix buffer of the call
constexpr double kBedSeconds = 1.0;

struct Bed {
  const char* what;
  bool quietMusic;  // an activity's level
  bool engine;
};

class VoiceOverMix : public testing::TestWithParam<Bed> {};

double Db(double ratio) { return 20.0 * std::log10(ratio); }

// Where the voice begins: the mix takes a start in some buffers after the call, more of them on a
// loaded machine. The first 10 ms from `from` that stand 12 dB over the ducked bed.
uintmax_t VoiceOnset(const std::vector<int16_t>& samples, uintmax_t from, double ducked) {
  constexpr double Step = 0.01;
  const auto stepBytes = uintmax_t(Step * kBytesPerSecond);
  for (uintmax_t at = from; at + stepBytes <= samples.size() * 2 && at < from + 2 * kBytesPerSecond; at += stepBytes)
    if (Rms(samples, at, Step) > 4.0 * ducked) return at;
  return from;
}

TEST_P(VoiceOverMix, TheVoiceStandsFifteenDbOverWhatPlaysBesideIt) {
  const Bed& bed = GetParam();
  const char* resources = std::getenv("GAME_RESOURCES_DIR");
  if (!resources || !*resources || !fs::exists(fs::path(resources) / "Sounds" / (std::string(kVoice) + ".ogg")))
    GTEST_SKIP() << "no built content";

  const fs::path folder = fs::temp_directory_path() / ("voice_over_mix_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  struct Cleanup {
    fs::path folder;
    ~Cleanup() {
      std::error_code ignored;
      fs::remove_all(folder, ignored);
    }
  } cleanup{folder};
  const fs::path mix = folder / "mix.raw";
  uintmax_t bedStart = 0, voiceStart = 0, duckedStart = 0;
  double voiceSeconds = 0.0;
  {
    DiskMixer disk(mix);
    if (!disk.Opened()) GTEST_SKIP() << "the disk audio driver did not open (audio already open with another driver?)";
    const auto& backend = disk.backend;

    engine::Scene scene;
    auto* audio = scene.AddSystem<engine::AudioSystem>(scene, backend);
    audio->SetRootDirectory(resources);
    engine::Preferences prefs((folder / engine::Preferences::FileName).string());
    OptionsProvider options(prefs);
    MediaPlayer player(scene.CreateObject("EntryPoint"), &options);
    auto frames = [&scene](int n) {
      for (int i = 0; i < n; ++i) scene.Tick(0.02f);
    };
    if (bed.quietMusic) {
      player.MakeBackgroundMusicQuiet();
      frames(100);
    }
    player.PlayBackgroundMusicIfEnabled();
    if (bed.engine) player.PlaySoundEffect(kEngineLoop, false, true);
    frames(1);
    bedStart = SizeOf(mix);
    ASSERT_TRUE(WaitForBytes(mix, bedStart + uintmax_t((kMixSkipSeconds + kBedSeconds) * kBytesPerSecond)));

    voiceSeconds = player.GetSoundDuration(kVoice).TotalSeconds();
    ASSERT_GT(voiceSeconds, 1.0);
    player.PlaySound(kVoice, false);
    voiceStart = SizeOf(mix);
    frames(int(MediaPlayer::DuckSeconds / 0.02f) + 2);  // the duck's fade, stepped at once
    ASSERT_FLOAT_EQ(player.DuckFraction(), MediaPlayer::DuckedFraction);
    // Past the voice's end with room for a late start: the stop must not cut what is measured.
    ASSERT_TRUE(WaitForBytes(mix, voiceStart + uintmax_t((voiceSeconds + 0.5) * kBytesPerSecond)));

    player.StopAllSounds();
    frames(1);  // issues the stop; the ducking check has not come round yet
    ASSERT_FLOAT_EQ(player.DuckFraction(), MediaPlayer::DuckedFraction);
    duckedStart = SizeOf(mix);
    ASSERT_TRUE(WaitForBytes(mix, duckedStart + uintmax_t((kMixSkipSeconds + kBedSeconds) * kBytesPerSecond)));
    player.StopBackgroundMusic();
    player.StopAllSoundEffects();
  }  // the device closes: the file is complete

  const auto samples = ReadSamples(mix);
  const auto skip = uintmax_t(kMixSkipSeconds * kBytesPerSecond);
  const double up = Rms(samples, bedStart + skip, kBedSeconds);
  const double ducked = Rms(samples, duckedStart + skip, kBedSeconds);
  // The voice's middle: its first and last moments are quiet by nature.
  const uintmax_t onset = VoiceOnset(samples, voiceStart, ducked) & ~uintmax_t(3);  // a whole frame
  const double together = Rms(samples, onset + skip, voiceSeconds - 2 * kMixSkipSeconds);
  const double voice = std::sqrt(std::max(0.0, together * together - ducked * ducked));
  std::cout << bed.what << ": the bed " << Db(up / 32768) << " dBFS, ducked " << Db(ducked / 32768)
            << " dBFS; the voice " << Db(voice / 32768) << " dBFS, " << Db(voice / ducked) << " dB over the bed\n";

  EXPECT_GT(up, 20.0) << "the bed is audible";
  EXPECT_NEAR(Db(ducked / up), Db(MediaPlayer::DuckedFraction), 2.0) << "the bed ducks by the player's fraction";
  EXPECT_GT(Db(voice / ducked), 15.0) << "voice RMS " << voice << ", the ducked bed " << ducked;
}

INSTANTIATE_TEST_SUITE_P(Beds, VoiceOverMix,
                         testing::Values(Bed{"the menus' music", false, false},
                                         Bed{"an activity's music and the rocket's engine", true, true}),
                         [](const testing::TestParamInfo<Bed>& p) {
                           return p.param.engine ? std::string("MusicAndEngine") : std::string("MenuMusic");
                         });

}  // namespace
