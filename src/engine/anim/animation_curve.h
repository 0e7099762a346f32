#pragma once
// A keyframed curve of one to four floats per key. Each key says how the segment that starts at it
// reaches the next key: held (step), straight (linear) or a cubic bezier.
//
// Bezier segments use the keys' tangents as slopes in value units per second: the segment from key
// a to key b is the cubic with control points a.value + a.out * dt / 3 and b.value - b.in * dt / 3
// (dt = b.time - a.time), that is, the cubic Hermite curve through a and b with slopes a.out, b.in.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

enum class Interpolation : uint8_t { Step, Linear, Bezier };

class AnimationCurve {
 public:
  static constexpr int kMaxWidth = 4;

  explicit AnimationCurve(int width = 1);

  int Width() const { return _width; }
  size_t KeyCount() const { return _times.size(); }
  float KeyTime(size_t i) const { return _times[i]; }
  Interpolation KeyInterpolation(size_t i) const { return _interps[i]; }
  const float* KeyValue(size_t i) const { return &_values[i * _width]; }

  // Appends a key; times must not decrease (the loader checks). Tangents (Width() floats each) may
  // be null for zero slopes; they matter only next to bezier segments.
  void AddKey(float time, const float* value, Interpolation interp, const float* inTangent = nullptr,
              const float* outTangent = nullptr);

  // Writes Width() floats. Before the first key the first value holds, after the last the last.
  void Evaluate(float time, float* out) const;
  float Evaluate1(float time) const {
    float v[kMaxWidth];
    Evaluate(time, v);
    return v[0];
  }
  // True when every key holds the same value with flat tangents: the curve never changes.
  bool IsConstant() const;
  // Index of the last key at or before time (0 before the first key).
  size_t KeyIndexAt(float time) const;

 private:
  int _width;
  std::vector<float> _times;
  std::vector<Interpolation> _interps;
  std::vector<float> _values;
  std::vector<float> _inTangents;
  std::vector<float> _outTangents;
};

}  // namespace engine
