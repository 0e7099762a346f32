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

// The first two formants of a vowel, in Hz, as the peaks of its LPC envelope: the samples are
// brought down to about 11 kHz (a vowel's first formants lie under 4 kHz), the envelope of each
// 25 ms frame is averaged in dB, and F1 and F2 are its first two peaks above 150 Hz.
struct Formants {
  double F1 = 0.0, F2 = 0.0;
};

inline Formants VowelFormants(const Clip& clip, size_t first, size_t count) {
  constexpr double kPi = 3.14159265358979323846;
  const int factor = std::max(1, clip.Rate / 11025);
  const double rate = double(clip.Rate) / factor;
  // Windowed-sinc low-pass at 4.5 kHz before keeping every factor-th sample.
  constexpr int kTaps = 63;
  std::vector<double> taps(kTaps);
  const double cutoff = 4500.0 / clip.Rate;
  for (int k = 0; k < kTaps; ++k) {
    const double m = k - (kTaps - 1) / 2.0;
    const double sinc = m == 0.0 ? 2.0 * cutoff : std::sin(2.0 * kPi * cutoff * m) / (kPi * m);
    taps[size_t(k)] = sinc * (0.54 - 0.46 * std::cos(2.0 * kPi * k / (kTaps - 1)));
  }
  std::vector<double> x;
  for (size_t i = first; i + kTaps <= first + count && i + kTaps <= clip.Samples.size(); i += size_t(factor)) {
    double v = 0.0;
    for (int k = 0; k < kTaps; ++k) v += taps[size_t(k)] * clip.Samples[i + size_t(k)];
    x.push_back(v);
  }
  for (size_t i = x.size(); i-- > 1;) x[i] -= 0.97 * x[i - 1];  // pre-emphasis: the formants, not the tilt
  constexpr int kOrder = 12;  // two poles a kHz of the band, and a few for the source
  const size_t frame = size_t(0.025 * rate), hop = size_t(0.01 * rate);
  constexpr double kStep = 10.0;
  std::vector<double> envelope(size_t(4000.0 / kStep), 0.0);
  int frames = 0;
  for (size_t at = 0; at + frame <= x.size(); at += hop, ++frames) {
    std::vector<double> w(frame);
    for (size_t i = 0; i < frame; ++i) w[i] = x[at + i] * (0.54 - 0.46 * std::cos(2.0 * kPi * double(i) / double(frame - 1)));
    std::vector<double> r(kOrder + 1, 0.0);
    for (int lag = 0; lag <= kOrder; ++lag)
      for (size_t i = size_t(lag); i < frame; ++i) r[size_t(lag)] += w[i] * w[i - size_t(lag)];
    if (r[0] <= 0.0) continue;
    r[0] *= 1.0 + 1e-9;
    // Levinson-Durbin: a[0..order] of the all-pole model.
    std::vector<double> a(kOrder + 1, 0.0), prev;
    a[0] = 1.0;
    double error = r[0];
    for (int i = 1; i <= kOrder; ++i) {
      double acc = r[size_t(i)];
      for (int j = 1; j < i; ++j) acc += a[size_t(j)] * r[size_t(i - j)];
      const double k = -acc / error;
      prev = a;
      for (int j = 1; j < i; ++j) a[size_t(j)] = prev[size_t(j)] + k * prev[size_t(i - j)];
      a[size_t(i)] = k;
      error *= 1.0 - k * k;
    }
    for (size_t b = 0; b < envelope.size(); ++b) {
      const double omega = 2.0 * kPi * double(b) * kStep / rate;
      double re = 0.0, im = 0.0;
      for (int j = 0; j <= kOrder; ++j) {
        re += a[size_t(j)] * std::cos(omega * j);
        im -= a[size_t(j)] * std::sin(omega * j);
      }
      envelope[b] -= 10.0 * std::log10(re * re + im * im + 1e-20);
    }
  }
  Formants f;
  if (frames == 0) return f;
  std::vector<double> peaks;
  for (size_t b = 1; b + 1 < envelope.size(); ++b)
    if (double(b) * kStep > 150.0 && envelope[b] > envelope[b - 1] && envelope[b] >= envelope[b + 1])
      peaks.push_back(double(b) * kStep);
  if (peaks.size() > 0) f.F1 = peaks[0];
  if (peaks.size() > 1) f.F2 = peaks[1];
  return f;
}

}  // namespace content_test
