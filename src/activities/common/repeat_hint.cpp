/*
 * Plays a hint through a callback on a looping timer and counts the plays. Start zeroes the count
 * and sets the first wait; each OnTick then runs the action and begins the timer again with a wait
 * that includes the length the action returned. The timer belongs to the parent object, so each
 * method looks it up through its handle again and copes with null.
 */
#include "activities/common/repeat_hint.h"

#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "timing/dispatcher_timer.h"

RepeatHint::RepeatHint(engine::SceneObject* parentGo, TimeSpan firstInterval, TimeSpan regularInterval,
                       int maxRepeatCount, ActionWithLength actionWithLength)
    : _parentGo(parentGo),
      _firstInterval(firstInterval),
      _regularInterval(regularInterval),
      _actionWithLength(std::move(actionWithLength)),
      _maxRepeatCount(maxRepeatCount) {
  EnsureTimer();
}

RepeatHint::~RepeatHint() {
  // The timer may outlive this object (it belongs to the scene); _tick takes the handler off it.
  if (DispatcherTimer* timer = _dt.Get()) timer->Stop();
}

DispatcherTimer* RepeatHint::EnsureTimer() {
  if (DispatcherTimer* timer = _dt.Get()) return timer;
  engine::SceneObject* parent = _parentGo.Get();
  if (!parent) {
    engine::LogError("RepeatHint: no scene object for the timer");
    return nullptr;
  }
  auto* timer = parent->AddComponent<DispatcherTimer>();
  timer->Interval = _firstInterval;
  timer->DestroyOnDisable = false;
  timer->StopOnDisable = true;
  timer->IsLooped = true;
  _tick = timer->Tick.Connect([this](engine::Component*) { OnTick(); });
  _dt = timer;
  return timer;
}

void RepeatHint::Start() { StartWithFirstInterval(_firstInterval); }

void RepeatHint::StartWithFirstInterval(TimeSpan firstInterval) {
  DispatcherTimer* timer = EnsureTimer();
  _currentRepeatCount = 0;
  // Set before the null check, so a start that found no timer still counts as armed and a later
  // Rearm tries to build one again.
  _armed = true;
  if (!timer) return;
  timer->Interval = firstInterval;
  timer->Begin();
}

void RepeatHint::Stop() {
  _armed = false;
  if (DispatcherTimer* timer = _dt.Get()) timer->Stop();
}

void RepeatHint::Rearm(TimeSpan wait) {
  if (_armed) StartWithFirstInterval(wait);
}

bool RepeatHint::IsRunning() const {
  DispatcherTimer* timer = _dt.Get();
  return timer && timer->IsEnabled;
}

void RepeatHint::OnTick() {
  DispatcherTimer* timer = _dt.Get();
  if (!timer) return;
  ++_currentRepeatCount;
  // With a maximum of 2, ticks 1 and 2 play the hint and tick 3 only stops the timer. _armed stays
  // true, which lets Rearm begin a fresh count.
  if (_currentRepeatCount > _maxRepeatCount) {
    timer->Stop();
    return;
  }
  const TimeSpan length = _actionWithLength ? _actionWithLength() : TimeSpan::Zero();
  // The action may have stopped or destroyed the timer (the child acted, the page was left).
  timer = _dt.Get();
  if (!timer || !timer->IsEnabled) return;
  // The wait runs from the start of the hint: 5 s regular plus a 2 s hint gives 7 s.
  timer->Interval = _regularInterval + length;
  timer->Begin();
}
