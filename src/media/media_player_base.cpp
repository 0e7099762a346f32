/*
 * Loads, caches and plays voices, each name having one audio source on the root object. A play by
 * name or clip goes through LoadSound, may stop the other voices, and ends in the virtual
 * InnerPlay or DeferredSoundPlay, where a subclass can step in. Lines of voices are scheduled up
 * front, each start computed from the lengths of the voices before it. The cache, the list of
 * lines, the mute flag and the volume are the shared state; Clear empties the first two and leaves
 * the others.
 */
#include "media/media_player_base.h"

#include <algorithm>

#include "engine/audio/audio_system.h"
#include "engine/log.h"
#include "engine/routine_waits.h"
#include "engine/scene.h"

MediaPlayerBase::MediaPlayerBase(engine::SceneObject* root, std::string soundsPath)
    : _root(root), _soundsPath(std::move(soundsPath)) {
  if (!root) engine::LogError("MediaPlayerBase: no root object; every sound is silent");
}

MediaPlayerBase::~MediaPlayerBase() = default;

// Looked up through the root on each call, so the result is null once the root is gone or has no
// scene.
engine::AudioSystem* MediaPlayerBase::Audio() const {
  engine::SceneObject* root = _root.Get();
  engine::Scene* scene = root ? root->GetScene() : nullptr;
  return scene ? scene->GetSystem<engine::AudioSystem>() : nullptr;
}

engine::AudioSource* MediaPlayerBase::Cached(const SourceMap& cache, const std::string& soundFileName) {
  auto it = cache.find(soundFileName);
  return it == cache.end() ? nullptr : it->second.Get();
}

// A source can hold a clip that failed to load. Such a source does not pass here, which is what
// makes the Load methods try again.
bool MediaPlayerBase::HasLoadedClip(const engine::AudioSource* audioSource) {
  return audioSource && audioSource->Clip() && audioSource->Clip()->IsLoaded();
}

void MediaPlayerBase::SetIsMuted(bool muted) {
  // Muting cuts off the voices that are playing. Unmuting does not bring them back; it only lets
  // later plays through.
  if (muted) StopAllSounds();
  _isMuted = muted;
}

std::shared_ptr<engine::AudioClip> MediaPlayerBase::LoadAudioClip(const std::string& path) {
  engine::AudioSystem* audio = Audio();
  if (!audio) {
    engine::LogError("MediaPlayerBase.LoadAudioClip: no audio system for '" + path + "'");
    return nullptr;
  }
  // The audio system keeps a failed clip cached as silent; dropping it makes this a real retry.
  if (audio->IsCached(path) && !audio->LoadClip(path)->IsLoaded()) audio->UnloadClip(path);
  return audio->LoadClip(path);
}

engine::AudioSource* MediaPlayerBase::CacheInto(SourceMap& cache, const std::shared_ptr<engine::AudioClip>& audioClip,
                                                const std::string& soundFileName) {
  engine::AudioSource* source = Cached(cache, soundFileName);
  // A live source under this name is reused and just gets the new clip. If its component has been
  // destroyed the handle yields null, and a new source takes over the entry.
  if (!source) {
    engine::SceneObject* root = _root.Get();
    if (!root) {
      engine::LogError("MediaPlayerBase.CacheAudioClip: no root object for '" + soundFileName + "'");
      return nullptr;
    }
    source = root->AddComponent<engine::AudioSource>();
    cache[soundFileName] = source;
  }
  source->SetClip(audioClip);
  return source;
}

engine::AudioSource* MediaPlayerBase::CacheAudioClip(const std::shared_ptr<engine::AudioClip>& audioClip,
                                                     const std::string& soundFileName) {
  return CacheInto(NameSoundMap, audioClip, soundFileName);
}

void MediaPlayerBase::TuneAudioSource(engine::AudioSource* audioSource, float volume, bool autoPlay, bool isLooped,
                                      float panLevel) {
  // The given volume is relative to the general one: 1 at a sounds volume of 0.8 gives 0.8.
  // SetSoundsVolume writes the general volume alone, which matches only as long as sources are
  // tuned with 1.
  audioSource->SetVolume(volume * _soundsVolume);
  audioSource->SetPlayOnEnable(autoPlay);
  audioSource->SetLoop(isLooped);
  audioSource->SetPan(panLevel);
}

void MediaPlayerBase::SetSoundsVolume(float volume) {
  _soundsVolume = std::clamp(volume, 0.0f, 1.0f);
  for (auto& [name, source] : NameSoundMap)
    if (engine::AudioSource* s = source.Get()) s->SetVolume(_soundsVolume);
}

engine::AudioSource* MediaPlayerBase::LoadSound(const std::string& soundFileName) {
  if (engine::AudioSource* cached = Cached(NameSoundMap, soundFileName); HasLoadedClip(cached)) return cached;
  auto clip = LoadAudioClip(_soundsPath + soundFileName);
  if (!clip) return nullptr;
  engine::AudioSource* source = CacheAudioClip(clip, soundFileName);
  if (source) TuneAudioSource(source, 1.0f, false, false, 0.0f);
  return source;
}

engine::AudioSource* MediaPlayerBase::LoadSound(const std::shared_ptr<engine::AudioClip>& audioClip) {
  if (!audioClip) {
    engine::LogError("MediaPlayerBase.LoadSound: no clip given");
    return nullptr;
  }
  // The clip's name is the key: if a loaded clip is already cached under it, that source is
  // returned and the clip passed in is not used.
  if (engine::AudioSource* cached = Cached(NameSoundMap, audioClip->Name()); HasLoadedClip(cached)) return cached;
  engine::AudioSource* source = CacheAudioClip(audioClip, audioClip->Name());
  if (source) TuneAudioSource(source, 1.0f, false, false, 0.0f);
  return source;
}

void MediaPlayerBase::StopSound(const std::string& soundFileName) {
  if (engine::AudioSource* source = Cached(NameSoundMap, soundFileName)) source->Stop();
}

void MediaPlayerBase::StopSound(const std::shared_ptr<engine::AudioClip>& audioClip) {
  if (audioClip) StopSound(audioClip->Name());
}

void MediaPlayerBase::PlaySound(const std::shared_ptr<engine::AudioClip>& audioClip, bool isStopAllSounds,
                                bool isLooped) {
  engine::AudioSource* source = LoadSound(audioClip);
  if (!source) return;
  // Done after loading, so that a voice without a source leaves the others playing, and before
  // Play, so that the new voice is not stopped itself.
  if (isStopAllSounds) StopAllSounds();
  source->SetLoop(isLooped);
  PlaySound(source);
}

void MediaPlayerBase::PlaySound(const std::string& soundFileName, bool isStopAllSounds, bool isLooped) {
  engine::AudioSource* source = LoadSound(soundFileName);
  if (!source) return;
  if (isStopAllSounds) StopAllSounds();
  // Set on each play, since the source is shared by all plays of this name and would keep the flag
  // of the last one.
  source->SetLoop(isLooped);
  PlaySound(source);
}

void MediaPlayerBase::PlaySound(engine::AudioSource* audioSource) {
  // The mute check sits here, before the InnerPlay hook, so overrides of InnerPlay run only for
  // voices that are really played.
  if (!_isMuted) InnerPlay(audioSource);
}

void MediaPlayerBase::InnerPlay(engine::AudioSource* audioSource) { audioSource->Play(); }

void MediaPlayerBase::StopAllSounds() {
  for (auto& [name, handle] : NameSoundMap)
    if (engine::AudioSource* source = handle.Get()) source->Stop();
  // Lines are forgotten along with their voices, so a later StopSoundsLine on one of them does
  // nothing. The cached sources stay ready for the next play.
  _soundLines.clear();
}

void MediaPlayerBase::DeferredSoundPlay(const std::string& soundFileName, int milliseconds, bool isStopAllSounds) {
  engine::AudioSource* source = LoadSound(soundFileName);
  if (!source) return;
  DeferredSoundPlay(source, TimeSpan::FromMilliseconds(milliseconds), isStopAllSounds);
}

void MediaPlayerBase::DeferredSoundPlay(engine::AudioSource* audioSource, TimeSpan timeSpan, bool isStopAllSounds) {
  // Comes before the mute check: even a muted call stops the other voices when asked to.
  if (isStopAllSounds) StopAllSounds();
  if (_isMuted) return;
  // A source looped by an earlier play would otherwise loop this delayed start too.
  audioSource->SetLoop(false);
  audioSource->PlayDelayed(timeSpan.TotalSeconds());
}

engine::Until MediaPlayerBase::SoundEnded(const std::string& soundFileName) {
  auto it = NameSoundMap.find(soundFileName);
  return engine::SoundEnded(it == NameSoundMap.end() ? nullptr : it->second.Get());
}

TimeSpan MediaPlayerBase::GetSoundDuration(const std::string& soundFileName) {
  // Loads the voice if needed, as the length comes from its clip. With no source or clip the
  // result is zero.
  LoadSound(soundFileName);
  return GetSoundDuration(Cached(NameSoundMap, soundFileName));
}

TimeSpan MediaPlayerBase::GetSoundDuration(const engine::AudioSource* audioSource) const {
  if (!audioSource || !audioSource->Clip()) return TimeSpan::Zero();
  return TimeSpan::FromSeconds(audioSource->Clip()->Length());
}

MediaPlayerBase::SoundsLine MediaPlayerBase::PlaySoundsLine(const std::vector<std::string>& sounds) {
  return PlaySoundsLine(TimeSpan::Zero(), OffsetTime, sounds);
}

MediaPlayerBase::SoundsLine MediaPlayerBase::PlaySoundsLine(TimeSpan startTimeOffset,
                                                            const std::vector<std::string>& sounds) {
  return PlaySoundsLine(startTimeOffset, OffsetTime, sounds);
}

MediaPlayerBase::SoundsLine MediaPlayerBase::PlaySoundsLine(TimeSpan startTimeOffset, TimeSpan offset,
                                                            const std::vector<std::string>& sounds) {
  // The shared copy is also the line's identity: StopSoundsLine compares pointers, so two lines
  // with the same names remain distinct.
  auto line = std::make_shared<const std::vector<std::string>>(sounds);
  _soundLines.push_back(line);
  if (engine::AudioSystem* audio = Audio()) {
    // All clips still missing are requested before the loop below loads them one by one.
    for (const std::string& name : *line)
      if (!HasLoadedClip(Cached(NameSoundMap, name))) audio->Prefetch(_soundsPath + name);
  }
  // The delay of the next voice, counted from now. With a start offset of 0.2 s, a pause of 0.1 s
  // and voices of 0.5 and 0.4 s, the starts fall at 0.2 and 0.8 s.
  float t = static_cast<float>(startTimeOffset.TotalSeconds());
  const float offsetSec = static_cast<float>(offset.TotalSeconds());
  for (const std::string& name : *line) {
    engine::AudioSource* source = LoadSound(name);
    // Passes false, because stopping all sounds here would cancel the voices of the line scheduled
    // just before.
    if (source) DeferredSoundPlay(source, TimeSpan::FromSeconds(t), false);
    // A silent or missing voice takes no time: the line goes on as if it had length 0.
    t += static_cast<float>(GetSoundDuration(source).TotalSeconds()) + offsetSec;
  }
  return line;
}

void MediaPlayerBase::StopSoundsLine(const SoundsLine& soundsLine) {
  auto it = std::find(_soundLines.begin(), _soundLines.end(), soundsLine);
  // A null line, or one that was already stopped or cleared, is ignored.
  if (!soundsLine || it == _soundLines.end()) return;
  // Stops by name, so the same voice started outside the line stops as well.
  for (const std::string& name : *soundsLine) StopSound(name);
  _soundLines.erase(it);
}

// Serves the voice cache here and the effect cache in MediaPlayer. Entries whose source is already
// gone are skipped, and the map is emptied at the end.
void MediaPlayerBase::DestroySources(SourceMap& cache) {
  for (auto& [name, handle] : cache) {
    engine::AudioSource* source = handle.Get();
    if (!source) continue;
    source->Stop();
    // Dropped now rather than when the component is freed at the end of the frame, so that the
    // unused-clip sweep right after can free it.
    source->SetClip(nullptr);
    if (engine::Scene* scene = source->GetScene()) scene->Destroy(source);
  }
  cache.clear();
}

void MediaPlayerBase::Clear() {
  DestroySources(NameSoundMap);
  _soundLines.clear();
  // The sweep comes last, when the sources have let go of their clips; run earlier, it would still
  // find them in use.
  if (engine::AudioSystem* audio = Audio()) audio->UnloadUnused();
}
