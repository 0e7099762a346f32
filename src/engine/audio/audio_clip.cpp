/*
 * Holds one backend sample id from construction until Release gives it back, which the destructor
 * also does; a zero id means silence.
 */
#include "engine/audio/audio_clip.h"

namespace engine {

// Members initialise in declaration order, so _name reads path before _path moves it away.
AudioClip::AudioClip(std::string path, std::string file, LoadedAudio data, std::weak_ptr<AudioBackend> backend)
    : _name(NameFromPath(path)),
      _path(std::move(path)),
      _file(std::move(file)),
      _id(data.id),
      _length(data.id ? data.length : 0.0),
      _backend(std::move(backend)) {}

AudioClip::~AudioClip() { Release(); }

void AudioClip::Release() {
  if (_id == 0) return;
  if (auto backend = _backend.lock()) backend->FreeClip(_id);
  _id = 0;
  _length = 0.0;
}

std::string AudioClip::NameFromPath(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  // Only these endings are cut: "step.2" stays whole.
  if (dot != std::string::npos && dot > 0) {
    const std::string ext = name.substr(dot);
    if (ext == ".ogg" || ext == ".wav" || ext == ".opus" || ext == ".mp3" || ext == ".flac") name.resize(dot);
  }
  return name;
}

}  // namespace engine
