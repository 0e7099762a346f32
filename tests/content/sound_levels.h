#pragma once
// Measures of decoded clips for the content tests: levels in short windows, where the sound is,
// whether a stretch is voiced. A clip is decoded by the mixer the game plays it with, to mono.
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace content_test {

struct Clip {
  std::vector<float> Samples;  // mono, -1..1
  int Rate = 0;
  double Seconds() const { return Rate ? double(Samples.size()) / Rate : 0.0; }
};

// Needs the mixer opened with 16-bit samples.
inline std::optional<Clip> Decode(const std::filesystem::path& file) {
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (!Mix_QuerySpec(&rate, &format, &channels) || SDL_AUDIO_BITSIZE(format) != 16) return std::nullopt;
  Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
  if (!chunk) return std::nullopt;
  Clip clip;
  clip.Rate = rate;
  const auto* data = reinterpret_cast<const int16_t*>(chunk->abuf);
  const size_t frames = chunk->alen / 2 / size_t(channels);
  clip.Samples.resize(frames);
  for (size_t i = 0; i < frames; ++i) {
    float sum = 0.0f;
    for (int c = 0; c < channels; ++c) sum += data[i * size_t(channels) + size_t(c)];
    clip.Samples[i] = sum / float(channels) / 32768.0f;
  }
  Mix_FreeChunk(chunk);
  return clip;
}

inline double PowerDb(double meanSquare) { return 10.0 * std::log10(meanSquare + 1e-13); }

// RMS level in dB of samples [first, first + count).
inline double LevelDb(const Clip& clip, size_t first, size_t count) {
  double sum = 0.0;
  size_t n = 0;
  for (size_t i = first; i < first + count && i < clip.Samples.size(); ++i, ++n)
    sum += double(clip.Samples[i]) * clip.Samples[i];
  return n ? PowerDb(sum / double(n)) : -130.0;
}

// The level of each window of `seconds`.
inline std::vector<double> Levels(const Clip& clip, double seconds) {
  const size_t n = std::max<size_t>(1, size_t(seconds * clip.Rate));
  std::vector<double> out;
  for (size_t i = 0; i < clip.Samples.size(); i += n) out.push_back(LevelDb(clip, i, n));
  return out;
}

constexpr double kWindow = 0.005;
// Anything this far under the loudest window counts as silence.
constexpr double kSoundBelowPeakDb = 50.0;

// Windows (of kWindow) from the first to the last that is within kSoundBelowPeakDb of the peak.
struct Span {
  size_t First = 0, Last = 0;  // window indices, inclusive
  double PeakDb = -130.0;
  double Seconds() const { return double(Last - First + 1) * kWindow; }
};

inline Span SoundSpan(const std::vector<double>& levels) {
  Span span;
  if (levels.empty()) return span;
  span.PeakDb = *std::max_element(levels.begin(), levels.end());
  const double threshold = span.PeakDb - kSoundBelowPeakDb;
  bool found = false;
  for (size_t i = 0; i < levels.size(); ++i) {
    if (levels[i] <= threshold) continue;
    if (!found) span.First = i;
    span.Last = i;
    found = true;
  }
  return span;
}

// Whether the samples from `first` are periodic at a voice's pitch (90 to 400 Hz).
inline bool Voiced(const Clip& clip, size_t first, size_t count) {
  const size_t lo = size_t(clip.Rate / 400), hi = size_t(clip.Rate / 90);
  if (first + count + hi > clip.Samples.size()) return false;
  double energy = 0.0;
  for (size_t i = first; i < first + count; ++i) energy += double(clip.Samples[i]) * clip.Samples[i];
  if (energy <= 0.0) return false;
  double best = 0.0;
  for (size_t lag = lo; lag < hi; ++lag) {
    double c = 0.0, shifted = 0.0;
    for (size_t i = first; i < first + count; ++i) {
      c += double(clip.Samples[i]) * clip.Samples[i + lag];
      shifted += double(clip.Samples[i + lag]) * clip.Samples[i + lag];
    }
    best = std::max(best, c / std::sqrt(energy * shifted + 1e-20));
  }
  return best > 0.7;
}

// Zero crossings per second of the samples: a hiss (s, f, the s of x) crosses thousands of times.
inline double CrossingsPerSecond(const Clip& clip, size_t first, size_t count) {
  size_t crossings = 0;
  for (size_t i = first + 1; i < first + count && i < clip.Samples.size(); ++i)
    if ((clip.Samples[i - 1] < 0.0f) != (clip.Samples[i] < 0.0f)) ++crossings;
  return double(crossings) * clip.Rate / double(count);
}

}  // namespace content_test
