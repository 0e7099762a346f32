/*
 * Sets up and tears down everything an activity object needs to run in a test without a window or
 * a sound card. The constructor builds the parts in the order they depend on each other and
 * publishes the options and the media player last; the destructor withdraws those two first. In
 * between, a test adds clips and tiles, moves the simulated clock with TapOn and RunFor, and reads
 * the results back from the recording backend through Plays and Playing.
 */
#pragma once
// A 1280 x 800 scene for the bridge's objects: touch input, a resources folder of its own with the
// letter pictures (normal and lit in different colours), a headless render device, an audio
// system that records instead of playing, a media player and an options store, handed to the
// activity through LearnToBlendServices for the life of the fixture.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../../engine/input/touch_fixture.h"
#include "activities/learn_to_blend/learn_to_blend_services.h"
#include "activities/learn_to_blend/letter.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/recording_backend.h"
#include "engine/log.h"
#include "engine/prefs/preferences.h"
#include "engine/render/render_device.h"
#include "engine/resources.h"
#include "media/media_player.h"
#include "resources/resources_loader_base.h"
#include "storage/options_provider.h"

namespace blend_test {

using Kind = engine::AudioRecord::Kind;

class BlendFixture : public engine::touch_testing::TouchFixture {
 protected:
  // The folder is made in the initialiser list because the first lines of the body already hand
  // its path to the resource and render code.
  BlendFixture() : folder(NewFolder()) {
    engine::Resources::SetRoot(folder.string());
    device = engine::RenderDevice::CreateHeadless(W, H);
    engine::Screen::SetSize(W, H);
    device->SetResourcesRoot(folder.string());
    for (char c = 'a'; c <= 'z'; ++c) {
      const std::string l(1, c);
      WritePicture("Images/Letters/letter_" + l + "_al.png", {230, 230, 230, 255});
      WritePicture("Images/Letters/letter_" + l + "_hl_al.png", {250, 200, 40, 255});
      AddVoice("shared/sounds/sound_" + l, 0.4);
    }
    rec->AddClip(MediaPlayer::BackroundMusicFullFileName, 30.0);
    audio = scene.AddSystem<engine::AudioSystem>(scene, rec);
    entryPoint = scene.CreateObject("EntryPoint");
    prefs = std::make_unique<engine::Preferences>((folder / engine::Preferences::FileName).string());
    // The options are built on the preferences and the media player on the options, so the members
    // are declared in that order and would be destroyed in the reverse one.
    options = std::make_unique<OptionsProvider>(*prefs);
    media = std::make_unique<MediaPlayer>(entryPoint, options.get());
    LearnToBlendServices::Options = options.get();
    LearnToBlendServices::Media = media.get();
  }
  // The services hold plain pointers, so they are cleared before the media player goes. The folder
  // is removed last, and a failure to remove it is ignored rather than thrown from a destructor.
  ~BlendFixture() override {
    LearnToBlendServices::Options = nullptr;
    LearnToBlendServices::Media = nullptr;
    media.reset();
    ResourcesLoaderBase::SetCurrent(nullptr);
    engine::ResourceStore::UnloadUnused();
    device.reset();
    engine::Resources::SetRoot("");
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  // A clip here is only a name and a length in seconds; no sound file is written.
  void AddVoice(const std::string& name, double seconds) { rec->AddClip("Sounds/" + name, seconds); }
  void AddEffect(const std::string& name, double seconds) { rec->AddClip("Sounds/SoundEffects/" + name, seconds); }

  // A letter tile at pos (UI units) under parent: a 200 x 200 touch box fitted to its letter widget.
  Letter* Tile(const std::string& name, engine::SceneObject* parent, glm::vec2 pos, const std::string& letter) {
    engine::SceneObject* o = scene.CreateObject(name, parent ? parent : ui);
    o->SetLocalPosition({pos, 0.0f});
    auto* widget = o->AddComponent<engine::UiTexture>();
    widget->SetSize(200, 200);
    o->AddComponent<engine::TouchBox>()->SetFitWidget(true);
    auto* tile = o->AddComponent<Letter>();
    tile->LetterWidget = widget;
    tile->SetLetterName(letter);
    return tile;
  }
  // Frame numbers are absolute: at frame 100 the press comes at 101 and the release at 103. The
  // screen position is taken once, before the press, so a moving object is touched where it was at
  // the call.
  void TapOn(const engine::SceneObject* o) {
    engine::InputScript s;
    const uint64_t f = scene.Time().frameCount + 1;
    s.Press(F(f), At(ScreenOf(o)));
    s.Release(F(f + 2));
    Play(s);
  }

  double Now() const { return scene.Time().time; }
  void RunFor(double seconds) {
    // Ticking stops within half a step of the end, so rounding in the summed clock neither adds
    // nor drops a frame: with a step of 1/60 s, 0.5 s is 30 ticks.
    const double end = Now() + seconds;
    while (Now() + Dt * 0.5 < end) scene.Tick(Dt);
  }
  // Game times at which the clip of that sound started.
  std::vector<double> Plays(const std::string& sound) const {
    // Records are matched by the clip's bare name, so the folder in the given path makes no
    // difference.
    std::vector<double> out;
    for (const auto& r : rec->RecordsOf(Kind::Play, engine::AudioClip::NameFromPath(sound))) out.push_back(r.time);
    return out;
  }
  bool Playing(const std::string& sound) const {
    for (const auto& clip : rec->PlayingClips())
      if (clip == engine::AudioClip::NameFromPath(sound)) return true;
    return false;
  }
  // A borrowed pointer for comparing which picture a tile shows; it is null when the widget has no
  // texture.
  static const engine::Texture* Shown(const Letter* tile) { return tile->LetterWidget->GetTexture().get(); }

  engine::LogCapture logs;
  std::filesystem::path folder;
  std::unique_ptr<engine::RenderDevice> device;
  std::shared_ptr<engine::RecordingBackend> rec = std::make_shared<engine::RecordingBackend>();
  engine::AudioSystem* audio = nullptr;
  engine::SceneObject* entryPoint = nullptr;
  std::unique_ptr<engine::Preferences> prefs;
  std::unique_ptr<OptionsProvider> options;
  std::unique_ptr<MediaPlayer> media;

 private:
  void WritePicture(const std::string& relative, SDL_Color color) const {
    const auto path = folder / relative;
    std::filesystem::create_directories(path.parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, color.r, color.g, color.b, color.a));
    IMG_SavePNG(s, path.string().c_str());
    SDL_FreeSurface(s);
  }
  static std::filesystem::path NewFolder() {
    // The process id keeps parallel test processes apart and the counter keeps fixtures within one
    // process apart.
    static std::atomic<int> counter{0};
    auto f = std::filesystem::temp_directory_path() /
             ("blend_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(f);
    return f;
  }
};

}  // namespace blend_test
