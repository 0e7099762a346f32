#pragma once
// Reads a sound file's length from its headers without decoding it or opening a device: what the
// recording backend needs to keep real clip lengths in headless runs.
#include <optional>
#include <string>

namespace engine {

// Length in seconds of a RIFF/WAVE or Ogg (Vorbis, Opus) file; nothing, with the reason in
// `error`, when the file is missing or not one of those.
std::optional<double> ReadAudioFileLength(const std::string& file, std::string& error);

}  // namespace engine
