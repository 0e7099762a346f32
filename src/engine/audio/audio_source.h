#pragma once
// A component that plays one clip, mixed with every other source (flat: no 3D position, an optional
// left/right pan). It needs the scene's AudioSystem; without one it stays silent.
//
// Starts are issued at the end of the frame, so starting a source several times in one frame is
// heard once. Stopping, disabling, deactivating or destroying it silences it and cancels every
// scheduled start.
#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/component.h"

namespace engine {

class AudioSystem;

class AudioSource : public Component {
 public:
  const char* TypeName() const override { return "AudioSource"; }

  const std::shared_ptr<AudioClip>& Clip() const { return _clip; }
  // Stops what the old clip was playing; scheduled starts stay and will play the new clip.
  void SetClip(std::shared_ptr<AudioClip> clip);

  float Volume() const { return _volume; }
  void SetVolume(float volume);  // 0..1, applied at once to a playing sound
  float Pan() const { return _pan; }
  void SetPan(float pan);  // -1 left .. 1 right, applied at once
  bool Loop() const { return _loop; }
  void SetLoop(bool loop) { _loop = loop; }  // takes effect at the next start
  // Plays whenever the source becomes enabled and active (off by default).
  bool PlayOnEnable() const { return _playOnEnable; }
  void SetPlayOnEnable(bool play) { _playOnEnable = play; }

  // Plays the clip from its start, restarting it if it plays.
  void Play();
  // Plays after `delay` seconds of game (scaled) time; several starts may be pending at once.
  void PlayDelayed(double delay);
  // Plays when the scene's game time reaches `gameTime`.
  void PlayScheduled(double gameTime);
  // Silences it and cancels every scheduled start.
  void Stop();

  // Audible now, or started this frame. A scheduled start does not count until it happens.
  bool IsPlaying() const;
  size_t ScheduledCount() const { return _scheduled.size(); }
  // Game seconds since the current start (within the clip for a loop); 0 when not playing.
  double Time() const;
  // The backend's voice of the current start (0 before the first or after a stop).
  VoiceId Voice() const { return _voice; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  AudioSystem* System() const;
  bool CanPlay(const char* operation) const;
  void StopSound();
  void StartNow(AudioSystem& system);  // the system issuing a queued start

  std::shared_ptr<AudioClip> _clip;
  float _volume = 1.0f;
  float _pan = 0.0f;
  bool _loop = false;
  bool _playOnEnable = false;
  bool _startQueued = false;
  bool _playingLoop = false;
  VoiceId _voice = 0;
  double _startTime = 0.0;
  std::vector<double> _scheduled;  // game times, ascending
};

}  // namespace engine
