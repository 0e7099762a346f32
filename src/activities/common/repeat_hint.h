#pragma once
// Replays a hint a bounded number of times: the first after firstInterval, each next one
// regularInterval after the previous hint has ended. A plain object driving a DispatcherTimer on
// its parent object; the timer stops when that object is disabled and stays stopped until the
// next Start.
//
// Pages destroy their timers when left; the hint then builds a new timer on its next Start (and
// does nothing while it has none), so it never touches a destroyed timer.
#include <functional>

#include "engine/event.h"
#include "engine/handle.h"
#include "timing/dispatcher_timer.h"
#include "timing/time_span.h"

namespace engine {
class SceneObject;
}


class RepeatHint {
 public:
  // Plays the hint and returns how long it lasts.
  using ActionWithLength = std::function<TimeSpan()>;

  RepeatHint(engine::SceneObject* parentGo, TimeSpan firstInterval, TimeSpan regularInterval, int maxRepeatCount,
             ActionWithLength actionWithLength);
  ~RepeatHint();
  RepeatHint(const RepeatHint&) = delete;
  RepeatHint& operator=(const RepeatHint&) = delete;

  void Start();
  // Starts a fresh count whose first hint comes after firstInterval.
  void StartWithFirstInterval(TimeSpan firstInterval);
  void Stop();
  // A touch while the hint waits for the child (started, not stopped, even with its count used
  // up) starts a fresh count whose first hint comes after `wait`; otherwise nothing.
  void Rearm(TimeSpan wait);

  bool IsRunning() const;
  bool IsArmed() const { return _armed; }
  int CurrentRepeatCount() const { return _currentRepeatCount; }
  DispatcherTimer* Timer() const { return _dt.Get(); }

 private:
  // The timer, built again when it was destroyed; null (logged) once the parent is gone too.
  DispatcherTimer* EnsureTimer();
  void OnTick();

  engine::Handle<engine::SceneObject> _parentGo;
  TimeSpan _firstInterval;
  TimeSpan _regularInterval;
  ActionWithLength _actionWithLength;
  engine::Handle<DispatcherTimer> _dt;
  engine::Connection _tick;
  int _maxRepeatCount = 0;
  int _currentRepeatCount = 0;
  bool _armed = false;
};
