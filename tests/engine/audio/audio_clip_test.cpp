// Finding and measuring clip files: extension probing and header lengths.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_file_info.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/recording_backend.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "sound_fixtures.h"

using namespace engine;
using audio_test::TempDir;

namespace {

TEST(AudioFileInfoTest, LengthsFromHeaders) {
  TempDir dir;
  struct Case {
    const char* file;
    double seconds;
    int rate;
    int channels;
  };
  const std::vector<Case> cases = {
      {"mono.wav", 1.0, 22050, 1}, {"stereo.wav", 0.25, 44100, 2}, {"short.wav", 0.01, 8000, 1},
      {"voice.ogg", 2.5, 22050, 1}, {"long.ogg", 95.0, 44100, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string file = dir.File(c.file);
    if (std::string(c.file).ends_with(".wav")) {
      audio_test::WriteSineWav(file, c.seconds, c.rate, c.channels);
    } else {
      // The Ogg writer takes no channel count, so that column matters only for the WAV cases. The
      // duration sits solely in the last page's position: 2.5 s at 22050 Hz is frame 55125.
      audio_test::WriteOggHeaders(file, c.seconds, c.rate);
    }
    std::string error;
    auto length = ReadAudioFileLength(file, error);
    ASSERT_TRUE(length) << error;
    EXPECT_NEAR(*length, c.seconds, 1e-3);
  }
}

TEST(AudioFileInfoTest, RejectsWhatIsNotASound) {
  TempDir dir;
  {
    std::FILE* f = std::fopen(dir.File("text.wav").c_str(), "wb");
    std::fputs("not a sound at all", f);
    // Closing flushes the text; read any earlier, the file could still look empty.
    std::fclose(f);
  }
  std::string error;
  EXPECT_FALSE(ReadAudioFileLength(dir.File("text.wav"), error));
  EXPECT_EQ(error, "unknown sound format");
  // The same string is passed again, so the second failure has to replace the first message.
  EXPECT_FALSE(ReadAudioFileLength(dir.File("absent.wav"), error));
  EXPECT_EQ(error, kNoSuchAudioFile);
}

TEST(AudioClipTest, NameIsTheFileNameWithoutFoldersOrSoundExtension) {
  EXPECT_EQ(AudioClip::NameFromPath("Sounds/shared/words/word_cat"), "word_cat");
  EXPECT_EQ(AudioClip::NameFromPath("Sounds/act3/paper page.ogg"), "paper page");
  EXPECT_EQ(AudioClip::NameFromPath("click1.wav"), "click1");
  // Only a sound extension is cut; the ".2" here is part of the name.
  EXPECT_EQ(AudioClip::NameFromPath("v1.2"), "v1.2");
}

// The loader tries ".ogg", then ".wav", then the path as given, below the root folder.
TEST(AudioClipTest, LoaderProbesExtensionsInOrder) {
  struct Case {
    std::vector<std::string> files;
    std::string asked;
    std::string loads;  // empty: silent
  };
  const std::vector<Case> cases = {
      {{"a.ogg", "a.wav"}, "a", "a.ogg"},
      {{"a.wav"}, "a", "a.wav"},
      {{"a"}, "a", "a"},
      {{"a.wav"}, "a.wav", "a.wav"},
      {{"a.mp3"}, "a", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked + " -> " + c.loads);
    // A new folder, scene and audio system per case keep the files and cached clips of one case
    // from answering the next, since several ask for "a".
    TempDir dir;
    std::filesystem::create_directories(dir.File("Sounds"));
    for (const auto& f : c.files) {
      const std::string file = dir.File("Sounds/" + f);
      // Ogg files last 2.0 s and the rest 0.5 s, so the length tells which candidate was taken
      // when both exist. The bare "a" and "a.mp3" hold WAV data as well, so the silent case turns
      // on the name, not the contents.
      if (f.ends_with(".ogg")) {
        audio_test::WriteOggHeaders(file, 2.0);
      } else {
        audio_test::WriteSineWav(file, 0.5);
      }
    }
    Scene scene;
    auto* audio = scene.AddSystem<AudioSystem>(scene, std::make_shared<RecordingBackend>());
    audio->SetRootDirectory(dir.Path());
    LogCapture log;
    auto clip = audio->LoadClip("Sounds/" + c.asked);
    if (c.loads.empty()) {
      EXPECT_FALSE(clip->IsLoaded());
      // Three candidates fail but a single line is logged, for the request as a whole.
      EXPECT_EQ(log.Count("cannot load"), 1u);
    } else {
      EXPECT_EQ(clip->File(), dir.File("Sounds/" + c.loads));
      EXPECT_NEAR(clip->Length(), c.loads.ends_with(".ogg") ? 2.0 : 0.5, 1e-3);
      EXPECT_TRUE(log.Lines().empty());
    }
  }
}

TEST(AudioClipTest, AFileThatExistsButCannotBeReadIsNamedInTheLog) {
  TempDir dir;
  {
    std::FILE* f = std::fopen(dir.File("broken.ogg").c_str(), "wb");
    std::fputs("OggS but nothing else", f);
    std::fclose(f);
  }
  Scene scene;
  auto* audio = scene.AddSystem<AudioSystem>(scene, std::make_shared<RecordingBackend>());
  LogCapture log;
  // No root folder is set here, so the full path is given, without its extension so that probing
  // has to find the .ogg.
  auto clip = audio->LoadClip(dir.File("broken"));
  EXPECT_FALSE(clip->IsLoaded());
  // The one line must name the file that was found, extension included, which sets a damaged file
  // apart from an absent one.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("broken.ogg"), std::string::npos) << log.Lines()[0];
}

}  // namespace
