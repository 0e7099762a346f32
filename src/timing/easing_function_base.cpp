/*
 * Builds the four easing modes from one ease-in curve. FunctionAndMode looks up the composition
 * for the current mode and hands it the subclass's Function as the curve.
 */
#include "timing/easing_function_base.h"

float EasingModes::EaseIn(float t, const Function& f) { return f(t); }

// The curve turned by half a turn: with f = t * t, t = 0.25 gives 1 - 0.5625 = 0.4375.
float EasingModes::EaseOut(float t, const Function& f) { return 1.0f - f(1.0f - t); }

// Each half runs the curve over its full range at half height, so with f = t * t, t = 0.75 gives
// 0.75 * 0.5 + 0.5 = 0.875.
float EasingModes::EaseInOut(float t, const Function& f) {
  if (t < 0.5f) return EaseIn(2.0f * t, f) * 0.5f;
  return EaseOut((t - 0.5f) * 2.0f, f) * 0.5f + 0.5f;
}

float EasingModes::EaseOutIn(float t, const Function& f) {
  if (t < 0.5f) return EaseOut(2.0f * t, f) * 0.5f;
  return EaseIn((t - 0.5f) * 2.0f, f) * 0.5f + 0.5f;
}

const std::map<EasingMode, EasingFunctionBase::ModeFunction>& EasingFunctionBase::ModesMap() {
  static const std::map<::EasingMode, ModeFunction> modes = {
      {::EasingMode::EaseIn, &EasingModes::EaseIn},
      {::EasingMode::EaseOut, &EasingModes::EaseOut},
      {::EasingMode::EaseInOut, &EasingModes::EaseInOut},
      {::EasingMode::EaseOutIn, &EasingModes::EaseOutIn},
  };
  return modes;
}

float EasingFunctionBase::FunctionAndMode(float timeProgress) const {
  const auto& modes = ModesMap();
  auto it = modes.find(_easingMode);
  // A mode read from outside as a bare integer may be out of range: ease in, as the default mode.
  ModeFunction compose = it == modes.end() ? &EasingModes::EaseIn : it->second;
  return compose(timeProgress, [this](float t) { return Function(t); });
}
