#pragma once
// A sound decoded into memory, shared by every source that plays it (the audio system caches one per
// path). A clip whose file could not be loaded is still a valid clip: it is silent and has length 0.
#include <memory>
#include <string>

#include "engine/audio/audio_backend.h"

namespace engine {

class AudioClip {
 public:
  AudioClip(std::string path, std::string file, LoadedAudio data, std::weak_ptr<AudioBackend> backend);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // The file name without folders and extension: "Sounds/words/word_cat" is "word_cat".
  const std::string& Name() const { return _name; }
  const std::string& Path() const { return _path; }  // as it was asked for
  const std::string& File() const { return _file; }  // the file that loaded; empty when silent
  double Length() const { return _length; }          // seconds
  bool IsLoaded() const { return _id != 0; }
  ClipId BackendId() const { return _id; }

  // Halts every voice playing this clip, then frees its samples now; the clip is silent afterwards.
  void Release();

  static std::string NameFromPath(const std::string& path);

 private:
  std::string _name;
  std::string _path;
  std::string _file;
  ClipId _id = 0;
  double _length = 0.0;
  std::weak_ptr<AudioBackend> _backend;  // gone when the audio system went first
};

}  // namespace engine
