#pragma once
// Value animations: a change of one value from From to To over Duration along an ease. They know
// nothing of what they animate; Tick handlers apply each value. A Storyboard steps them.
//
// Local time starts at BeginTime (negative: a delay; positive: part-way) and advances by the frame
// delta. The first value after a start is at progress delta / duration; the end value To is
// delivered exactly, once per leg. Values are not clamped, so overshooting eases pass To.
#include <memory>
#include <utility>

#include "engine/event.h"
#include "timing/easing_function_base.h"
#include "timing/time_span.h"

class SimpleAnimationBase {
 public:
  SimpleAnimationBase();
  virtual ~SimpleAnimationBase() = default;
  SimpleAnimationBase(const SimpleAnimationBase&) = delete;
  SimpleAnimationBase& operator=(const SimpleAnimationBase&) = delete;

  // At the end, run back once from To to From.
  bool AutoReverse = false;
  TimeSpan BeginTime;
  TimeSpan Duration;
  // Running; set by InitAnimation, cleared at the end.
  bool IsEnabled = false;
  // With AutoReverse: reverse at every end, never finish. Alone: no effect.
  bool RepeatForever = false;

  // Linear unless replaced; never null.
  EasingFunctionBase& EasingFunction() const { return *_easingFunction; }
  void SetEasingFunction(std::shared_ptr<EasingFunctionBase> ease);

  // Resets the run to BeginTime.
  virtual void InitAnimation();
  // Advances local time by timeDelta seconds and raises Tick with the new value where due.
  void OnTick(float timeDelta);

  float DurationSec() const { return _durationSec; }
  float TimeStateSec() const { return _timeStateSec; }

 protected:
  virtual bool HasTickHandlers() const = 0;
  // Computes the current value (InternalTick) and raises Tick with it.
  virtual void RaiseTick() = 0;
  float Progress() const { return _timeStateSec / _durationSec; }

  float _durationSec = 0.0f;
  float _timeStateSec = 0.0f;

 private:
  std::shared_ptr<EasingFunctionBase> _easingFunction;
};

// The typed half: From, To and a Tick event carrying the value type.
template <class T>
class SimpleAnimation : public SimpleAnimationBase {
 public:
  using ValueType = T;
  using AnimationTickEventHandler = typename engine::Event<T>::Handler;

  T From;
  T To;
  engine::Event<T> Tick;

  void InitAnimation() override {
    SimpleAnimationBase::InitAnimation();
    PrepareRun();
    IsEnabled = _durationSec >= _timeStateSec;
  }

 protected:
  explicit SimpleAnimation(const T& zero) : From(zero), To(zero) {}

  // Called by InitAnimation after the base steps (the interpolations keep their delta here).
  virtual void PrepareRun() {}
  // The value at eased progress e.
  virtual T Interpolate(float e) const = 0;

  T InternalTick() {
    if (_durationSec <= _timeStateSec) {
      T result = To;
      if (AutoReverse) {
        std::swap(From, To);
        InitAnimation();  // back to BeginTime: the excess time of this frame is dropped
        if (!RepeatForever) AutoReverse = false;
      } else {
        IsEnabled = false;
        _timeStateSec = 0.0f;
      }
      return result;
    }
    return Interpolate(EasingFunction().FunctionAndMode(Progress()));
  }

  bool HasTickHandlers() const override { return !Tick.Empty(); }
  void RaiseTick() override {
    T value = InternalTick();
    Tick.Raise(value);
  }
};

// From + e · (To − From), component-wise.
template <class T>
class LinearValueAnimation : public SimpleAnimation<T> {
 protected:
  explicit LinearValueAnimation(const T& zero) : SimpleAnimation<T>(zero), _deltaValue(zero) {}
  void PrepareRun() override { _deltaValue = this->To - this->From; }
  T Interpolate(float e) const override { return this->From + e * _deltaValue; }

  T _deltaValue;
};
