// The settings page's sliders in the real game, heard through the real mixer: SDL's disk audio
// driver writes the mix to a file. The menu music, started again after each setting of "Music
// volume", and the sample voice played when "Voices and sounds" is let go, are louder or quieter
// by the ratio of the settings.
//
// The disk driver writes on its own thread, much faster than real time; each recording is taken
// while the game waits inside the frame that started the sound, so the level heard is the one
// the frame set, however fast the machine steps frames.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "../media/disk_recording.h"
#include "app/application.h"
#include "game_run_fixture.h"
#include "media/media_player.h"
#include "media/sound_name.h"
#include "menus/settings_page.h"

namespace {

using media_test::kBytesPerSecond;

struct Take {
  float setting = -1.0f;  // the slider's value when the sound started
  uintmax_t from = 0, to = 0;  // the bytes of the recording that hold it
};

double Db(double ratio) { return 20.0 * std::log10(ratio); }

uintmax_t Bytes(double seconds) { return static_cast<uintmax_t>(seconds * kBytesPerSecond) / 4 * 4; }

double RmsOf(const std::vector<int16_t>& samples, const Take& t) {
  return media_test::Rms(samples, t.from, double(t.to - t.from) / kBytesPerSecond);
}

class SettingsSlidersHeard : public gametest::GameRun {};

TEST_F(SettingsSlidersHeard, MusicAndVoicesFollowTheirSlidersByTheSettingsRatio) {
  const std::filesystem::path mix = std::filesystem::temp_directory_path() /
                                    ("sliders_heard_" + std::to_string(::getpid()) + ".raw");
  struct Cleanup {
    std::filesystem::path file;
    ~Cleanup() {
      std::error_code ignored;
      std::filesystem::remove(file, ignored);
    }
  } cleanup{mix};
  std::vector<Take> music, voice;
  {
    media_test::ScopedEnv driver("SDL_AUDIODRIVER", "disk"), output("SDL_DISKAUDIOFILE", mix.string()),
        delay("SDL_DISKAUDIODELAY", "1");
    // The music at the stored level (full), then at half the track; each time switched off and on,
    // so that both takes hear the same opening of the tune. Then, with the music off, the voice
    // at full (a tap on the thumb at the end) and at half (a tap on the middle of the track).
    const std::string script = std::string(OpenSettings) +
                               "+1 tap @Settings_Page/1.Checkbox\n"
                               "+1 tap @Settings_Page/1.Checkbox\n"
                               "+2 tap @Settings_Page/2.Slider/Track\n"
                               "+1 tap @Settings_Page/1.Checkbox\n"
                               "+1 tap @Settings_Page/1.Checkbox\n"
                               "+2 tap @Settings_Page/1.Checkbox\n"
                               "+1 tap @Settings_Page/3.Slider/Thumb\n"
                               "+3 tap @Settings_Page/3.Slider/Track\n";
    const std::string sample = std::string(SoundName::ComplementsPrefix) + "1";
    bool musicWas = true, voiceWas = false;
    const char* audioDriver = nullptr;
    Play(script, 24.0, "1280x800", [&](engine::Scene& scene) {
      MediaPlayer* player = Application::MediaPlayer.get();
      engine::SceneObject* o = scene.Find("UI Root/Application/Settings Page");
      SettingsPage* page = o && o->ActiveInHierarchy() ? o->GetComponent<SettingsPage>() : nullptr;
      if (!player || !page || !page->MusicVolumeControl() || !page->SoundsVolumeControl()) return;
      if (!audioDriver) audioDriver = SDL_GetCurrentAudioDriver();
      const bool musicOn = player->IsBackgroundMusicPlaying();
      if (musicOn && !musicWas) {
        // Past the tap's own sound, three seconds of the tune.
        const uintmax_t now = media_test::SizeOf(mix);
        Take t{page->MusicVolumeControl()->Value(), now + Bytes(0.5), now + Bytes(3.5)};
        if (media_test::WaitForBytes(mix, t.to)) music.push_back(t);
      }
      musicWas = musicOn;
      auto it = player->NameSoundMap.find(sample);
      engine::AudioSource* source = it == player->NameSoundMap.end() ? nullptr : it->second.Get();
      const bool voiceOn = source && source->IsPlaying();
      if (voiceOn && !voiceWas) {
        // The whole line, and some silence either side: the window holds it wherever the mix
        // started it.
        const uintmax_t now = media_test::SizeOf(mix);
        const double seconds = player->GetSoundDuration(source).TotalSeconds();
        Take t{page->SoundsVolumeControl()->Value(), now > Bytes(0.3) ? now - Bytes(0.3) : 0, now + Bytes(seconds + 0.6)};
        if (media_test::WaitForBytes(mix, t.to)) voice.push_back(t);
      }
      voiceWas = voiceOn;
    });
    if (!audioDriver || std::string(audioDriver) != "disk") GTEST_SKIP() << "the disk audio driver did not open";
  }  // the device closed with the game: the file is complete
  const std::vector<int16_t> samples = media_test::ReadSamples(mix);

  ASSERT_EQ(music.size(), 2u) << "the music started again at each setting";
  ASSERT_EQ(voice.size(), 2u) << "the sample voice played at each release";
  EXPECT_FLOAT_EQ(music[0].setting, 1.0f);
  EXPECT_NEAR(music[1].setting, 0.5f, 0.05f);
  EXPECT_NEAR(voice[0].setting, 1.0f, 0.05f);
  EXPECT_NEAR(voice[1].setting, 0.5f, 0.05f);

  const double loudMusic = RmsOf(samples, music[0]), softMusic = RmsOf(samples, music[1]);
  const double loudVoice = RmsOf(samples, voice[0]), softVoice = RmsOf(samples, voice[1]);
  RecordProperty("music_db", std::to_string(Db(softMusic / loudMusic)));
  RecordProperty("voice_db", std::to_string(Db(softVoice / loudVoice)));
  RecordProperty("recorded_seconds", std::to_string(double(media_test::SizeOf(mix)) / kBytesPerSecond));
  EXPECT_GT(softMusic, 100.0) << "the music at half is still heard";
  EXPECT_GT(softVoice, 100.0) << "the voice at half is still heard";
  EXPECT_NEAR(Db(softMusic / loudMusic), Db(music[1].setting / music[0].setting), 1.5)
      << "music RMS " << loudMusic << " at " << music[0].setting << ", " << softMusic << " at " << music[1].setting;
  EXPECT_NEAR(Db(softVoice / loudVoice), Db(voice[1].setting / voice[0].setting), 1.5)
      << "voice RMS " << loudVoice << " at " << voice[0].setting << ", " << softVoice << " at " << voice[1].setting;
}

}  // namespace
