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
  AskForTickFrame();
}

void DispatcherTimer::AskForTickFrame() {
  // A still scene is not ticked: it must know when this timer will fire (the step after zero; at
  // most one step late, as the time stepped since the last step is not counted here).
  engine::Scene* scene = GetScene();
  if (!scene || !IsEnabled) return;
  const engine::FrameTime& time = scene->Time();
  if (time.timeScale <= 0.0f) return;
  const double seconds = static_cast<double>(_currectTimerState) / 1e9 + static_cast<double>(time.fixedDeltaTime);
  scene->RequestFrameIn(seconds / static_cast<double>(time.timeScale));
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

void DispatcherTimer::OnLateUpdate() {
  Component::OnLateUpdate();
  AskForTickFrame();
}

void DispatcherTimer::OnTick() { Tick.Raise(this); }

void DispatcherTimer::OnDisable() {
  Component::OnDisable();
  if (StopOnDisable) IsEnabled = false;
  if (DestroyOnDisable) {
    if (engine::Scene* scene = GetScene()) scene->Destroy(this);
  }
}
