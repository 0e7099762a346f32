#pragma once
// The voice player: one cached audio source per voice name (created on the root object the first
// time the name is used), plays that may stop every other voice first, delayed plays and sound
// lines. Voices interrupt each other only through StopAllSounds; there is no queue.
//
// A name whose clip cannot be loaded keeps one cache entry with a silent clip: its plays are
// silent, its duration is zero, and the next load retries into the same source.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/handle.h"
#include "engine/routine.h"
#include "engine/scene_object.h"
#include "timing/time_span.h"

namespace engine {
class AudioSystem;
}

class MediaPlayerBase {
 public:
  // A started line of voices; the same object identifies it to StopSoundsLine.
  using SoundsLine = std::shared_ptr<const std::vector<std::string>>;

  virtual ~MediaPlayerBase();
  MediaPlayerBase(const MediaPlayerBase&) = delete;
  MediaPlayerBase& operator=(const MediaPlayerBase&) = delete;

  // The voice cache.
  std::map<std::string, engine::Handle<engine::AudioSource>> NameSoundMap;
  // The default pause between the sounds of a line.
  TimeSpan OffsetTime = TimeSpan::FromMilliseconds(500);

  // The grown-ups' level of every voice and effect (0..1), applied to the sources there are and to
  // every source loaded later.
  float SoundsVolume() const { return _soundsVolume; }
  virtual void SetSoundsVolume(float volume);

  virtual bool IsMuted() const { return _isMuted; }
  // Muting stops every voice first; while muted, voice plays and delayed plays do nothing.
  virtual void SetIsMuted(bool muted);

  // The cached source when its clip loaded; else loads "Sounds/" + name into it (or into a new
  // source). Null only when there is no root object or audio system to play on.
  virtual engine::AudioSource* LoadSound(const std::string& soundFileName);
  // The same, keyed by the clip's own name.
  virtual engine::AudioSource* LoadSound(const std::shared_ptr<engine::AudioClip>& audioClip);

  virtual void StopSound(const std::string& soundFileName);
  virtual void StopSound(const std::shared_ptr<engine::AudioClip>& audioClip);

  // From the start (restarting it if it plays), unless muted.
  virtual void PlaySound(const std::shared_ptr<engine::AudioClip>& audioClip, bool isStopAllSounds = true,
                         bool isLooped = false);
  virtual void PlaySound(const std::string& soundFileName, bool isStopAllSounds = true, bool isLooped = false);

  // Stops every voice (effects and music go on), cancels their scheduled starts and forgets every
  // line.
  void StopAllSounds();

  // Stops the other voices at once when asked, and starts this one after the delay (not looped).
  void DeferredSoundPlay(const std::string& soundFileName, int milliseconds, bool isStopAllSounds = true);

  // For routines: `co_await player->SoundEnded(name);` resumes on a frame after that voice is
  // neither playing nor waiting for a delayed start, or at once when it has no source. It follows
  // the audio device's playback, not game time: a sequence timed on game time (a headless run)
  // waits for a completion callback instead (engine::Signal).
  engine::Until SoundEnded(const std::string& soundFileName);

  // The clip's length; zero when the name has no loaded clip.
  TimeSpan GetSoundDuration(const std::string& soundFileName);
  TimeSpan GetSoundDuration(const engine::AudioSource* audioSource) const;

  // Schedules every voice of the line at once, none looped and none stopping the others: the
  // first after startTimeOffset, each next one `offset` after the end of the one before.
  SoundsLine PlaySoundsLine(const std::vector<std::string>& sounds);
  SoundsLine PlaySoundsLine(TimeSpan startTimeOffset, const std::vector<std::string>& sounds);
  SoundsLine PlaySoundsLine(TimeSpan startTimeOffset, TimeSpan offset, const std::vector<std::string>& sounds);
  // Stops the line's voices; nothing when the line was already stopped or forgotten.
  void StopSoundsLine(const SoundsLine& soundsLine);

  // Destroys every voice source, forgets the lines, empties the cache and frees the clips nothing
  // else holds.
  virtual void Clear();
  void Finalize() { Clear(); }

  engine::SceneObject* Root() const { return _root.Get(); }

 protected:
  MediaPlayerBase(engine::SceneObject* root, std::string soundsPath);

  virtual std::shared_ptr<engine::AudioClip> LoadAudioClip(const std::string& path);
  // Puts the clip on the name's cached source (reused when there is one, so a retried load never
  // adds a source) or on a new source on the root.
  virtual engine::AudioSource* CacheAudioClip(const std::shared_ptr<engine::AudioClip>& audioClip,
                                              const std::string& soundFileName);
  // Our sources are always flat; panLevel 0 centres the pan.
  virtual void TuneAudioSource(engine::AudioSource* audioSource, float volume, bool autoPlay, bool isLooped,
                               float panLevel);
  virtual void PlaySound(engine::AudioSource* audioSource);
  virtual void InnerPlay(engine::AudioSource* audioSource);
  virtual void DeferredSoundPlay(engine::AudioSource* audioSource, TimeSpan timeSpan, bool isStopAllSounds);

  using SourceMap = std::map<std::string, engine::Handle<engine::AudioSource>>;
  engine::AudioSystem* Audio() const;
  // The live source of the name, whether or not its clip loaded.
  static engine::AudioSource* Cached(const SourceMap& cache, const std::string& soundFileName);
  static bool HasLoadedClip(const engine::AudioSource* audioSource);
  // Shared by the voice and effect caches: the clip goes on the entry's live source, or on a new
  // source on the root that replaces the entry.
  engine::AudioSource* CacheInto(SourceMap& cache, const std::shared_ptr<engine::AudioClip>& audioClip,
                                 const std::string& soundFileName);
  static void DestroySources(SourceMap& cache);

  engine::Handle<engine::SceneObject> _root;
  bool _isMuted = false;
  float _soundsVolume = 1.0f;
  std::vector<SoundsLine> _soundLines;
  std::string _soundsPath;
};
