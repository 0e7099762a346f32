#pragma once
// The eases: ease-in curves with unit amplitude, in single precision. Compose them with a mode
// (EasingFunctionBase::SetEasingMode) for ease-out and the rest.
#include <functional>

#include "timing/easing_function_base.h"

class Linear : public EasingFunctionBase {
 protected:
  float Function(float t) const override { return t; }
};

class QuadraticEase : public EasingFunctionBase {
 protected:
  float Function(float t) const override { return t * t; }
};

class CubicEase : public EasingFunctionBase {
 protected:
  float Function(float t) const override { return t * t * t; }
};

class QuarticEase : public EasingFunctionBase {
 protected:
  float Function(float t) const override { return t * t * t * t; }
};

class QuinticEase : public EasingFunctionBase {
 protected:
  float Function(float t) const override { return t * t * t * t * t; }
};

// t to the Power; with the default Power 0 every t > 0 gives 1.
class PowerEase : public EasingFunctionBase {
 public:
  float Power() const { return _power; }
  void SetPower(float power) { _power = power; }

 protected:
  float Function(float t) const override;

 private:
  float _power = 0.0f;
};

class SineEase : public EasingFunctionBase {
 protected:
  float Function(float t) const override;
};

class CircleEase : public EasingFunctionBase {
 protected:
  float Function(float t) const override;
};

class ExponentialEase : public EasingFunctionBase {
 protected:
  float Function(float t) const override;
};

// Pulls back by Amplitude before going forward (and past the end in the out modes).
class BackEase : public EasingFunctionBase {
 public:
  float Amplitude = 1.70158f;

 protected:
  float Function(float t) const override;
};

// Period 0.3 and shift 0.075, fixed. Exactly 1 at t = 1; at t = 0 it is about -0.0005, not 0.
class ElasticEase : public EasingFunctionBase {
 protected:
  float Function(float t) const override;
};

class BounceEase : public EasingFunctionBase {
 protected:
  float Function(float t) const override;
};

// A configured curve over the time progress. An unset curve evaluates to 0, as an empty curve.
class CurveEase : public EasingFunctionBase {
 public:
  std::function<float(float)> Curve;

 protected:
  float Function(float t) const override { return Curve ? Curve(t) : 0.0f; }
};
