#pragma once
// A media player on the entry-point object of a scene with the recording backend: clips of known
// lengths exist only in the backend, the options live in a store file of a fresh folder, and time
// moves only by stepping frames.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/recording_backend.h"
#include "engine/prefs/preferences.h"
#include "engine/scene.h"
#include "media/media_player.h"
#include "storage/options_provider.h"

namespace media_test {

using Kind = engine::AudioRecord::Kind;

// Frames as long as the fixed step: every frame runs exactly one timer step.
constexpr float kFrame = 0.02f;
// Voice clips (relative to "Sounds/") and their lengths; the backend names a clip by its file name.
inline constexpr const char* kOne = "test/one";            // 1 s
inline constexpr const char* kTwo = "test/two";            // 2 s
inline constexpr const char* kOneHalf = "test/one_half";   // 1.5 s
inline constexpr const char* kMissing = "test/missing";    // no file
inline constexpr const char* kClick = "click1";            // effect, 0.2 s
inline constexpr const char* kEngine = "test/engine_hum";  // effect, 3 s

class MediaPlayerFixture : public ::testing::Test {
 protected:
  MediaPlayerFixture() : _folder(NewFolder()) {
    AddVoice(kOne, 1.0);
    AddVoice(kTwo, 2.0);
    AddVoice(kOneHalf, 1.5);
    for (int i = 0; i < 6; ++i) AddVoice("Unsuccess/try_again_" + std::to_string(i), 0.5);
    for (int i = 1; i <= 3; ++i) AddVoice("Complements/correct" + std::to_string(i), 0.25 * i);
    AddEffect(kClick, 0.2);
    AddEffect(kEngine, 3.0);
    rec->AddClip(MediaPlayer::BackroundMusicFullFileName, 30.0);
    audio = scene.AddSystem<engine::AudioSystem>(scene, rec);
    root = scene.CreateObject("EntryPoint");
    prefs = std::make_unique<engine::Preferences>((_folder / engine::Preferences::FileName).string());
    options = std::make_unique<OptionsProvider>(*prefs);
  }
  ~MediaPlayerFixture() override {
    player.reset();
    std::error_code ignored;
    std::filesystem::remove_all(_folder, ignored);
  }

  MediaPlayer& Player() {
    if (!player) player = std::make_unique<MediaPlayer>(root, options.get());
    return *player;
  }

  void AddVoice(const std::string& name, double seconds) { rec->AddClip("Sounds/" + name, seconds); }
  void AddEffect(const std::string& name, double seconds) { rec->AddClip("Sounds/SoundEffects/" + name, seconds); }

  double Now() const { return scene.Time().time; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Tick(kFrame);
  }
  // Steps until game time reaches t (within a rounding of one frame).
  void RunUntil(double t) {
    while (Now() + kFrame * 0.5 < t) scene.Tick(kFrame);
  }

  static std::string ClipName(const std::string& soundName) { return engine::AudioClip::NameFromPath(soundName); }
  std::vector<double> TimesOf(Kind kind, const std::string& soundName) const {
    std::vector<double> out;
    for (const auto& r : rec->RecordsOf(kind, ClipName(soundName))) out.push_back(r.time);
    return out;
  }
  bool Playing(const std::string& soundName) const {
    for (const auto& clip : rec->PlayingClips())
      if (clip == ClipName(soundName)) return true;
    return false;
  }
  size_t SourcesOnRoot() const { return root->GetComponents<engine::AudioSource>().size(); }

  engine::Scene scene;
  std::shared_ptr<engine::RecordingBackend> rec = std::make_shared<engine::RecordingBackend>();
  engine::AudioSystem* audio = nullptr;
  engine::SceneObject* root = nullptr;
  std::unique_ptr<engine::Preferences> prefs;
  std::unique_ptr<OptionsProvider> options;
  std::unique_ptr<MediaPlayer> player;

 private:
  static std::filesystem::path NewFolder() {
    static std::atomic<int> counter{0};
    auto folder = std::filesystem::temp_directory_path() /
                  ("media_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(folder);
    return folder;
  }
  std::filesystem::path _folder;
};

}  // namespace media_test
