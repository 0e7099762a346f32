/*
 * Holds at most one music id and drives it through the AudioSystem's backend. Load unloads the old
 * track before it opens the new one, so a failed load leaves id and length at 0, while the path
 * stays for the warning in Play.
 */
#include "engine/audio/music_player.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/log.h"

namespace engine {

MusicPlayer::~MusicPlayer() { Unload(); }

bool MusicPlayer::Load(const std::string& path) {
  Unload();
  _path = path;
  _name = AudioClip::NameFromPath(path);
  auto found = _system.Open(path, &AudioBackend::LoadMusic, "MusicPlayer::Load");
  if (!found) return false;
  _id = found->data.id;
  _length = found->data.length;
  return true;
}

void MusicPlayer::Unload() {
  if (_id) _system.Backend().FreeMusic(_id);
  _id = 0;
  _length = 0.0;
}

void MusicPlayer::Play(bool loop) {
  if (!_id) {
    LogWarning("MusicPlayer::Play: no track loaded" + (_path.empty() ? std::string() : " ('" + _path + "')"));
    return;
  }
  // Traced only if the backend accepted the track, so a refused play is not reported as a start.
  if (_system.Backend().PlayMusic(_id, _name, loop, _volume)) _system.Trace(_name);
}

void MusicPlayer::Stop() { _system.Backend().StopMusic(); }

bool MusicPlayer::IsPlaying() const { return _id && _system.Backend().IsMusicPlaying(); }

void MusicPlayer::SetVolume(float volume) {
  _volume = std::clamp(std::isnan(volume) ? 0.0f : volume, 0.0f, 1.0f);
  _system.Backend().SetMusicVolume(_volume);
}

}  // namespace engine
