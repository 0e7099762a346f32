#pragma once
// The one streamed music track (decoded while it plays, so a long track costs little memory).
// Owned by the audio system: reach it with AudioSystem::Music().
#include <string>

#include "engine/audio/audio_backend.h"

namespace engine {

class AudioSystem;

class MusicPlayer {
 public:
  explicit MusicPlayer(AudioSystem& system) : _system(system) {}
  ~MusicPlayer();
  MusicPlayer(const MusicPlayer&) = delete;
  MusicPlayer& operator=(const MusicPlayer&) = delete;

  // Opens the track at path (tries ".ogg", ".wav", then the path as given), replacing and stopping
  // the current one. A failure is logged once per path and leaves no track: plays are then silent.
  bool Load(const std::string& path);
  void Unload();
  bool IsLoaded() const { return _id != 0; }
  const std::string& Name() const { return _name; }
  const std::string& Path() const { return _path; }
  double Length() const { return _length; }

  // From the start; looped unless told otherwise.
  void Play(bool loop = true);
  void Stop();
  bool IsPlaying() const;
  // 0..1, applied at once and kept for later plays.
  float Volume() const { return _volume; }
  void SetVolume(float volume);

 private:
  AudioSystem& _system;
  std::string _path;
  std::string _name;
  ClipId _id = 0;
  double _length = 0.0;
  float _volume = 1.0f;
};

}  // namespace engine
