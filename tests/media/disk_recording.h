#pragma once
// Recording what the real mixer plays through SDL's disk audio driver: the driver writes the mix
// to a file on its own thread, faster than real time, so a test waits for bytes, not for time.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/sdl_mixer_backend.h"

namespace media_test {

constexpr int kBytesPerSecond = 44100 * 2 * 2;  // the backend's default: 16-bit stereo

// Sets an environment variable for the scope and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : _name(name) {
    if (const char* old = std::getenv(name)) _old = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (_old) setenv(_name, _old->c_str(), 1);
    else unsetenv(_name);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* _name;
  std::optional<std::string> _old;
};

// The real mixer writing what it plays to `file` through SDL's disk driver, for the scope.
struct DiskMixer {
  explicit DiskMixer(const std::filesystem::path& file)
      : driver("SDL_AUDIODRIVER", "disk"), output("SDL_DISKAUDIOFILE", file.string()), delay("SDL_DISKAUDIODELAY", "1"),
        backend(std::make_shared<engine::SdlMixerBackend>()) {}
  // False when the disk driver did not open (audio already open with another driver).
  bool Opened() const {
    const char* current = SDL_GetCurrentAudioDriver();
    return backend->IsOpen() && current && std::string(current) == "disk";
  }
  ScopedEnv driver, output, delay;
  std::shared_ptr<engine::SdlMixerBackend> backend;
};

inline uintmax_t SizeOf(const std::filesystem::path& file) {
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(file, ec);
  return ec ? 0 : size;
}

inline bool WaitForBytes(const std::filesystem::path& file, uintmax_t bytes) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (SizeOf(file) < bytes) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::yield();
  }
  return true;
}

inline std::vector<int16_t> ReadSamples(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<int16_t> samples(static_cast<size_t>(SizeOf(file) / 2));
  in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
  return samples;
}

// RMS of `seconds` of the recording from byte `fromByte`, in sample units.
inline double Rms(const std::vector<int16_t>& samples, uintmax_t fromByte, double seconds) {
  const size_t first = static_cast<size_t>(fromByte / 4) * 2;  // whole stereo frames
  const size_t count = static_cast<size_t>(seconds * kBytesPerSecond / 2);
  double sum = 0.0;
  size_t n = 0;
  for (size_t i = first; i < first + count && i < samples.size(); ++i, ++n) sum += double(samples[i]) * samples[i];
  return n ? std::sqrt(sum / double(n)) : 0.0;
}

}  // namespace media_test
