#pragma once
// Easing: an ease is an ease-in curve f over the time progress t (0..1); the mode composes it into
// ease-in, ease-out, in-out or out-in. Values are not clamped: back and elastic eases overshoot.
#include <functional>
#include <map>

enum class EasingMode : int {
  EaseIn = 0,
  EaseOut = 1,
  EaseInOut = 2,
  EaseOutIn = 3,
};

// The compositions of an ease-in curve f at time progress t.
struct EasingModes {
  using Function = std::function<float(float)>;
  static float EaseIn(float t, const Function& f);
  static float EaseOut(float t, const Function& f);
  static float EaseInOut(float t, const Function& f);
  static float EaseOutIn(float t, const Function& f);
};

class EasingFunctionBase {
 public:
  using ModeFunction = float (*)(float, const EasingModes::Function&);

  virtual ~EasingFunctionBase() = default;

  ::EasingMode EasingMode() const { return _easingMode; }
  void SetEasingMode(::EasingMode mode) { _easingMode = mode; }

  // The eased progress at timeProgress, in the current mode. This is what animations call.
  float FunctionAndMode(float timeProgress) const;

  // Mode → composition, filled on first use.
  static const std::map<::EasingMode, ModeFunction>& ModesMap();

 protected:
  // The ease-in curve.
  virtual float Function(float timeProgress) const = 0;

 private:
  ::EasingMode _easingMode = ::EasingMode::EaseIn;
};
