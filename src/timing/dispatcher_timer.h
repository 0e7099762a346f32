#pragma once
// The one timer of the game: a component that counts down in the fixed-rate step (scaled game
// time) and raises Tick once (one-shot) or at every interval (looped).
//
//   auto* timer = obj->AddComponent<DispatcherTimer>();
//   timer->Interval = TimeSpan::FromMilliseconds(150);
//   timer->Tick += [](engine::Component* sender) { ... };
//   timer->Begin();
//
// It counts only while the component is enabled and its object active. The overshoot of the step
// that crosses zero is dropped, so a looped timer's period is a whole number of fixed steps.
#include <cstdint>

#include "engine/component.h"
#include "engine/event.h"
#include "timing/time_span.h"

class DispatcherTimer : public engine::Component {
 public:
  const char* TypeName() const override { return "DispatcherTimer"; }

  // Used only when Interval is zero or negative at Begin.
  int IntervalMilliseconds = 0;
  TimeSpan Interval;
  bool IsEnabled = false;
  bool IsLooped = false;
  bool StopOnDisable = true;
  bool DestroyOnDisable = false;
  // Sender: this timer.
  engine::Event<engine::Component*> Tick;

  // Starts counting from the full interval (also when already running).
  void Begin();
  // Stops counting; the remaining time stays until the next Begin.
  void Stop() { IsEnabled = false; }

  // Seconds left until the next tick.
  float CurrectTimerState() const { return static_cast<float>(static_cast<double>(_currectTimerState) / 1e9); }

 protected:
  void OnFixedUpdate() override;
  void OnLateUpdate() override;
  void OnDisable() override;
  virtual void OnTick();

 private:
  void AskForTickFrame();
  // Time left until the next tick, in nanoseconds: counted in whole units, an interval of exactly
  // five fixed steps reaches zero on the fifth step instead of drifting below it in float.
  int64_t _currectTimerState = 0;
};
