/*
 * The ease-in curves too long for the header; the modes in EasingFunctionBase derive the other
 * shapes from them.
 */
#include "timing/easing_functions.h"

#include <cmath>
#include <numbers>

float PowerEase::Function(float t) const { return std::pow(t, _power); }

float SineEase::Function(float t) const { return 1.0f - std::cos(t * (std::numbers::pi_v<float> / 2.0f)); }

// Needs t within -1..1; beyond that the root is NaN.
float CircleEase::Function(float t) const { return 1.0f - std::sqrt(1.0f - t * t); }

float ExponentialEase::Function(float t) const {
  // The formula alone would start at 2^-10, about 0.001.
  if (t == 0.0f) return 0.0f;
  return std::pow(2.0f, 10.0f * (t - 1.0f));
}

// Negative for t below Amplitude / (Amplitude + 1), about 0.63 by default.
float BackEase::Function(float t) const { return t * t * ((Amplitude + 1.0f) * t - Amplitude); }

float ElasticEase::Function(float t) const {
  if (t == 1.0f) return 1.0f;
  constexpr float period = 0.3f;
  constexpr float shift = 0.075f;
  const float u = t - 1.0f;
  return -(std::pow(2.0f, 10.0f * u) * std::sin((u - shift) * (2.0f * std::numbers::pi_v<float>) / period));
}

// Computes the bounce-out at 1 - t and mirrors it: t = 0.5 takes the second arc, b = 0.765625,
// result 0.234375.
float BounceEase::Function(float t) const {
  const float d = 1.0f - t;
  float b;
  if (d < 1.0f / 2.75f) {
    b = 7.5625f * d * d;
  } else if (d < 2.0f / 2.75f) {
    const float x = d - 1.5f / 2.75f;
    b = 7.5625f * x * x + 0.75f;
  } else if (d < 2.5f / 2.75f) {
    const float x = d - 2.25f / 2.75f;
    b = 7.5625f * x * x + 0.9375f;
  } else {
    const float x = d - 2.625f / 2.75f;
    b = 7.5625f * x * x + 0.984375f;
  }
  return 1.0f - b;
}
