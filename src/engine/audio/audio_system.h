#pragma once
// The scene's audio service: owns the backend, loads and caches clips, runs scheduled starts in game
// time and issues the frame's starts. Add it once per scene:
//
//   auto* audio = scene.AddSystem<AudioSystem>(scene, CreateAudioBackend());
//   audio->SetRootDirectory(resourcesDir);
//   source->SetClip(audio->LoadClip("Sounds/common/click1"));
//
// Frame points: OnInput hands the frame's game time to the backend (and lets it take in what the
// audio thread reported); OnFrameEnd starts the sources whose scheduled time has come, then issues
// every start requested during the frame, once per source.
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/music_player.h"
#include "engine/handle.h"
#include "engine/scene.h"

namespace engine {

class AudioSource;

class AudioSystem final : public SceneSystem {
 public:
  // Called for every start (clips and music) with the clip's name and the game time.
  using TraceHook = std::function<void(const std::string& clipName, double gameTime)>;

  AudioSystem(Scene& scene, std::shared_ptr<AudioBackend> backend);
  ~AudioSystem() override;

  AudioBackend& Backend() const { return *_backend; }
  template <class T>
  T* BackendAs() const {
    return dynamic_cast<T*>(_backend.get());
  }
  Scene& GetScene() const { return _scene; }
  double Now() const { return _scene.Time().time; }

  // ---- clips
  // Relative paths are looked up below this folder (empty: as given).
  void SetRootDirectory(std::string directory) { _root = std::move(directory); }
  const std::string& RootDirectory() const { return _root; }
  // The cached clip for path, or a newly loaded one: tries path + ".ogg", path + ".wav", then path
  // as given. Never null: a clip that fails to load is silent with length 0 (logged once per path).
  std::shared_ptr<AudioClip> LoadClip(const std::string& path);
  bool IsCached(const std::string& path) const { return _clips.contains(path); }
  size_t CachedClipCount() const { return _clips.size(); }
  // Starts decoding path's clip on a worker thread, so that the LoadClip that follows takes it in
  // at once instead of decoding on its frame (and several decode side by side). Nothing when it
  // is cached or already on its way; a backend that cannot decode ahead loads in LoadClip.
  void Prefetch(const std::string& path);
  size_t PrefetchingCount() const { return _ahead.size(); }
  // Drops the clip from the cache and frees its samples now, halting every channel playing it.
  void UnloadClip(const std::string& path);
  // Frees the cached clips that nothing but the cache holds; returns how many.
  size_t UnloadUnused();

  MusicPlayer& Music() { return _music; }

  // ---- trace
  void SetTraceHook(TraceHook hook) { _trace = std::move(hook); }
  // A hook that writes "play <clip name> at <game time>" to the platform log.
  static TraceHook LogTraceHook();

  // Issues the starts requested so far now rather than at the end of the frame.
  void Flush();

  // SceneSystem
  void OnInput() override;
  void OnFrameEnd() override;
  // Due when the first scheduled start comes; music and playing clips go on without frames.
  double NextFrameDue() const override;

 private:
  friend class AudioSource;
  friend class MusicPlayer;
  struct Found {
    std::string file;
    LoadedAudio data;
  };
  using Loader = std::optional<LoadedAudio> (AudioBackend::*)(const std::string&, std::string&);
  struct Ahead {
    std::string file;
    std::unique_ptr<AudioBackend::Decoded> decoded;
  };
  std::string BaseFile(const std::string& path) const;
  // Tries the path's candidate files with the loader; logs a failure once per path.
  std::optional<Found> Open(const std::string& path, Loader loader, const char* who);
  void QueueStart(AudioSource* source);
  void WatchSchedule(AudioSource* source);
  void Trace(const std::string& clipName);
  void RunDueSchedules();

  Scene& _scene;
  std::shared_ptr<AudioBackend> _backend;
  std::string _root;
  std::unordered_map<std::string, std::shared_ptr<AudioClip>> _clips;
  std::unordered_set<std::string> _reportedFailures;
  std::vector<Handle<AudioSource>> _startQueue;
  std::vector<Handle<AudioSource>> _scheduled;
  TraceHook _trace;
  MusicPlayer _music;
  // Decodes under way or done and not yet asked for, by path; after the backend, so they end first.
  std::unordered_map<std::string, std::future<Ahead>> _ahead;
};

}  // namespace engine
