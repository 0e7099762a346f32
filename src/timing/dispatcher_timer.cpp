#include "timing/dispatcher_timer.h"

#include <cmath>

#include "engine/scene.h"

namespace {
int64_t ToNanoseconds(double seconds) { return static_cast<int64_t>(std::llround(seconds * 1e9)); }
}  // namespace

void DispatcherTimer::Begin() {
  IsEnabled = true;
  if (Interval <= TimeSpan::Zero() && IntervalMilliseconds > 0) Interval = TimeSpan::FromMilliseconds(IntervalMilliseconds);
  _currectTimerState = ToNanoseconds(Interval.TotalSeconds());
}

void DispatcherTimer::OnFixedUpdate() {
  Component::OnFixedUpdate();
  if (!IsEnabled) return;
  engine::Scene* scene = GetScene();
  if (!scene) return;
  _currectTimerState -= ToNanoseconds(scene->Time().deltaTime);
  // Strictly below zero: an interval of five steps ticks on the sixth, not the fifth.
  if (_currectTimerState >= 0) return;
  _currectTimerState = ToNanoseconds(Interval.TotalSeconds());
  OnTick();
  // After the handlers: a one-shot timer restarted by its own handler still ends stopped.
  if (!IsLooped) IsEnabled = false;
}

void DispatcherTimer::OnTick() { Tick.Raise(this); }

void DispatcherTimer::OnDisable() {
  Component::OnDisable();
  if (StopOnDisable) IsEnabled = false;
  if (DestroyOnDisable) {
    if (engine::Scene* scene = GetScene()) scene->Destroy(this);
  }
}
