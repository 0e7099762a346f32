/*
 * Turns play requests into backend voices. Play only flags the source and queues it with the
 * AudioSystem, which calls StartNow later to replace the old voice. PlayScheduled keeps a sorted
 * list of game times, and the system turns those that are due into a Play. _voice links the source
 * to its latest start, and volume and pan changes reach the backend only while it is set.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_object.h"

namespace engine {

AudioSystem* AudioSource::System() const {
  Scene* scene = GetScene();
  return scene ? scene->GetSystem<AudioSystem>() : nullptr;
}

bool AudioSource::CanPlay(const char* operation) const {
  const std::string where = std::string("AudioSource::") + operation + " on '" + (Owner() ? Owner()->Name() : "?") + "'";
  if (!IsActiveAndEnabled()) {
    LogWarning(where + ": the source is disabled or its object inactive");
    return false;
  }
  if (!_clip) {
    LogWarning(where + ": no clip");
    return false;
  }
  if (!System()) {
    LogError(where + ": the scene has no AudioSystem");
    return false;
  }
  return true;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  if (clip == _clip) return;
  StopSound();
  _clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
  // NaN is replaced first because clamp would let it through: its comparisons with NaN are all
  // false.
  _volume = std::clamp(std::isnan(volume) ? 0.0f : volume, 0.0f, 1.0f);
  if (!_voice) return;
  if (AudioSystem* system = System()) system->Backend().SetVolume(_voice, _volume);
}

void AudioSource::SetPan(float pan) {
  _pan = std::clamp(std::isnan(pan) ? 0.0f : pan, -1.0f, 1.0f);
  if (!_voice) return;
  if (AudioSystem* system = System()) system->Backend().SetPan(_voice, _pan);
}

void AudioSource::Play() {
  if (!CanPlay("Play")) return;
  // The flag decides whether a queued start happens: StopSound clears it and Flush then skips the
  // source. Play, Stop, Play queues two entries, but the first StartNow clears the flag, so one
  // sound starts.
  if (!_startQueued) {
    _startQueued = true;
    System()->QueueStart(this);
  }
}

void AudioSource::PlayDelayed(double delay) {
  // Without a system, CanPlay is called just to log why nothing plays.
  if (AudioSystem* system = System()) PlayScheduled(system->Now() + std::max(0.0, delay));
  else CanPlay("PlayDelayed");
}

void AudioSource::PlayScheduled(double gameTime) {
  if (!CanPlay("PlayScheduled")) return;
  AudioSystem* system = System();
  if (_scheduled.empty()) system->WatchSchedule(this);
  // Keeps the list ascending, as RunDueSchedules reads the front as the earliest: 2.0 goes between
  // 1.0 and 3.0.
  _scheduled.insert(std::upper_bound(_scheduled.begin(), _scheduled.end(), gameTime), gameTime);
  system->Backend().NoteScheduled(*_clip, gameTime);
}

void AudioSource::Stop() {
  StopSound();
  if (_scheduled.empty()) return;
  if (AudioSystem* system = System()) {
    if (_clip)
      for (double t : _scheduled) system->Backend().NoteScheduleCancelled(*_clip, t);
  }
  _scheduled.clear();
}

void AudioSource::StopSound() {
  _startQueued = false;
  if (!_voice) return;
  if (AudioSystem* system = System()) system->Backend().Stop(_voice);
  _voice = 0;
}

void AudioSource::StartNow(AudioSystem& system) {
  _startQueued = false;
  AudioBackend& backend = system.Backend();
  if (_voice) backend.Stop(_voice);
  _voice = 0;
  if (!_clip) return;
  // Kept apart from _loop, which may change while the sound runs; Time must wrap by the mode this
  // voice started with.
  _playingLoop = _loop;
  _startTime = system.Now();
  _voice = backend.Play(*_clip, VoiceParams{_volume, _pan, _loop});
  // A clip that failed to load plays silence: the trace must not read as if it were heard.
  system.Trace(_clip->IsLoaded() ? _clip->Name() : _clip->Name() + " (missing)");
}

bool AudioSource::IsPlaying() const {
  if (_startQueued) return true;
  if (!_voice) return false;
  AudioSystem* system = System();
  // _voice stays set when a sound ends by itself, so the backend has to be asked.
  return system && system->Backend().IsPlaying(_voice);
}

double AudioSource::Time() const {
  AudioSystem* system = System();
  if (!system || _startQueued || !IsPlaying()) return 0.0;
  const double elapsed = std::max(0.0, system->Now() - _startTime);
  const double length = _clip ? _clip->Length() : 0.0;
  // Five seconds into a 2-second loop the position is 1.0.
  if (_playingLoop && length > 0.0) return std::fmod(elapsed, length);
  return std::min(elapsed, length);
}

void AudioSource::OnEnable() {
  Component::OnEnable();
  if (_playOnEnable) Play();
}

void AudioSource::OnDisable() {
  Component::OnDisable();
  Stop();
}

}  // namespace engine
