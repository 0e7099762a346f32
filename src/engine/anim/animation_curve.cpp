/*
 * Stores keys in parallel arrays and samples them. Values and tangents lie flat, width floats per
 * key, so key i starts at i * width. Evaluate picks the segment through KeyIndexAt and blends its
 * two keys by the mode of the earlier one. The binary search there relies on times that do not
 * decrease.
 */
#include "engine/anim/animation_curve.h"

#include <algorithm>

namespace engine {

AnimationCurve::AnimationCurve(int width) : _width(std::clamp(width, 1, kMaxWidth)) {}

void AnimationCurve::AddKey(float time, const float* value, Interpolation interp, const float* inTangent,
                            const float* outTangent) {
  _times.push_back(time);
  _interps.push_back(interp);
  for (int c = 0; c < _width; ++c) {
    _values.push_back(value[c]);
    _inTangents.push_back(inTangent ? inTangent[c] : 0.0f);
    _outTangents.push_back(outTangent ? outTangent[c] : 0.0f);
  }
}

size_t AnimationCurve::KeyIndexAt(float time) const {
  // Of several keys at one time the last is found: with times 0, 1, 1, 2 a time of 1 gives index
  // 2, so a doubled time makes a jump.
  auto it = std::upper_bound(_times.begin(), _times.end(), time);
  return it == _times.begin() ? 0 : static_cast<size_t>(it - _times.begin()) - 1;
}

void AnimationCurve::Evaluate(float time, float* out) const {
  const size_t n = _times.size();
  if (n == 0) {
    for (int c = 0; c < _width; ++c) out[c] = 0.0f;
    return;
  }
  const size_t a = KeyIndexAt(time);
  const float* va = &_values[a * _width];
  if (a + 1 >= n || time <= _times[a] || _interps[a] == Interpolation::Step) {
    for (int c = 0; c < _width; ++c) out[c] = va[c];
    return;
  }
  const size_t b = a + 1;
  const float* vb = &_values[b * _width];
  const float dt = _times[b] - _times[a];
  const float s = dt > 0.0f ? (time - _times[a]) / dt : 1.0f;
  if (_interps[a] == Interpolation::Linear) {
    for (int c = 0; c < _width; ++c) out[c] = va[c] + (vb[c] - va[c]) * s;
    return;
  }
  // Hermite basis: the same cubic as the bezier with control points at a third of the segment.
  const float s2 = s * s, s3 = s2 * s;
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  const float* ma = &_outTangents[a * _width];
  const float* mb = &_inTangents[b * _width];
  // The tangents are slopes per second while s runs from 0 to 1, hence the factor dt.
  for (int c = 0; c < _width; ++c) out[c] = h00 * va[c] + h10 * dt * ma[c] + h01 * vb[c] + h11 * dt * mb[c];
}

bool AnimationCurve::IsConstant() const {
  // The modulo picks the same component of the first key: at width 3, float 7 is compared with
  // float 1.
  for (size_t i = 0; i < _values.size(); ++i)
    if (_values[i] != _values[i % static_cast<size_t>(_width)]) return false;
  for (float t : _inTangents)
    if (t != 0.0f) return false;
  for (float t : _outTangents)
    if (t != 0.0f) return false;
  return true;
}

}  // namespace engine
