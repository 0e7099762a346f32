#include "timing/simple_animation_base.h"

#include "engine/log.h"
#include "timing/easing_functions.h"

SimpleAnimationBase::SimpleAnimationBase() : _easingFunction(std::make_shared<Linear>()) {}

void SimpleAnimationBase::SetEasingFunction(std::shared_ptr<EasingFunctionBase> ease) {
  if (!ease) {
    engine::LogError("SimpleAnimationBase::SetEasingFunction: no ease given, using Linear");
    ease = std::make_shared<Linear>();
  }
  _easingFunction = std::move(ease);
}

void SimpleAnimationBase::InitAnimation() {
  _durationSec = static_cast<float>(Duration.TotalSeconds());
  _timeStateSec = static_cast<float>(BeginTime.TotalSeconds());
}

void SimpleAnimationBase::OnTick(float timeDelta) {
  _timeStateSec += timeDelta;
  if (_timeStateSec < 0.0f) return;  // a negative BeginTime has not yet elapsed
  // Without handlers nothing is computed, so the animation never reaches its end.
  if (!HasTickHandlers()) return;
  RaiseTick();
}
