// The built background music through the real mixer into SDL's disk audio driver: the same opening
// of the track recorded at the loud and at the quiet level must be audible and differ by the ratio
// of the two levels. Levels only; the timings are covered on the simulated clock elsewhere.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/audio/sdl_mixer_backend.h"
#include "engine/prefs/preferences.h"
#include "engine/scene.h"
#include "media/media_player.h"
#include "disk_recording.h"
#include "storage/options_provider.h"

namespace fs = std::filesystem;

namespace {

using media_test::kBytesPerSecond;
using media_test::Rms;
using media_test::DiskMixer;
using media_test::SizeOf;
using media_test::WaitForBytes;

constexpr double kSkipSeconds = 0.25;  // the start lands within a mix buffer of the call
constexpr double kWindowSeconds = 2.0;

TEST(BackgroundMusicRecording, LoudAndQuietLevelsAreAudibleInTheMix) {
  const char* resources = std::getenv("GAME_RESOURCES_DIR");
  if (!resources || !*resources || !fs::exists(fs::path(resources) / "Sounds/common/Background_Music.ogg"))
    GTEST_SKIP() << "no built content: the background music is not there";

  const fs::path folder = fs::temp_directory_path() / ("media_recording_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  struct Cleanup {
    fs::path folder;
    ~Cleanup() {
      std::error_code ignored;
      fs::remove_all(folder, ignored);
    }
  } cleanup{folder};
  const fs::path mix = folder / "mix.raw";
  std::vector<int16_t> samples;
  uintmax_t loudStart = 0;
  uintmax_t quietStart = 0;
  float quietVolume = 0.0f;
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
    scene.Tick(0.02f);

    const uintmax_t span = static_cast<uintmax_t>((kSkipSeconds + kWindowSeconds + 0.25) * kBytesPerSecond);
    loudStart = SizeOf(mix);
    player.PlayBackgroundMusicIfEnabled();
    ASSERT_TRUE(WaitForBytes(mix, loudStart + span));

    // Quiet as an activity makes it: the fade runs on the game clock, stepped here at once.
    player.StopBackgroundMusic();
    player.MakeBackgroundMusicQuiet();
    for (int i = 0; i < 100; ++i) scene.Tick(0.02f);
    quietVolume = player.BackgroundMusicVolume();
    quietStart = SizeOf(mix);
    player.PlayBackgroundMusicIfEnabled();
    ASSERT_TRUE(WaitForBytes(mix, quietStart + span));
    player.StopBackgroundMusic();
  }  // the device closes: the file is complete

  samples = media_test::ReadSamples(mix);

  EXPECT_FLOAT_EQ(quietVolume, MediaPlayer::MinBackgroundVolume);
  const double loud = Rms(samples, loudStart + uintmax_t(kSkipSeconds * kBytesPerSecond), kWindowSeconds);
  const double quiet = Rms(samples, quietStart + uintmax_t(kSkipSeconds * kBytesPerSecond), kWindowSeconds);
  EXPECT_GT(loud, 300.0) << "the loud level is audible";
  EXPECT_GT(quiet, 20.0) << "the quiet level is still audible";
  // The mixer's steps of 1/128: 77 and 9.
  EXPECT_NEAR(quiet / loud, 9.0 / 77.0, 0.025) << "loud RMS " << loud << ", quiet RMS " << quiet;
}

}  // namespace
