/*
 * Runs coroutines as chains: each chain starts at a root held by an Entry, and promise.child leads
 * from there to the routine that runs innermost. An awaitable's await_suspend writes into the
 * promise what is waited for, and the two passes of a frame test that with Ready and resume the
 * innermost coroutine. Stopping may happen while a chain is on the call stack, so running and
 * _depth delay the destruction of frames and the erasing of entries until the calls have unwound.
 */
#include "engine/routine.h"

#include <algorithm>
#include <limits>

#include "engine/component.h"
#include "engine/log.h"
#include "engine/scene.h"

namespace engine {

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (_h) _h.destroy();
    _h = o._h;
    o._h = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (_h) _h.destroy();
}

// Release takes the frame away from the awaited Routine, since from here on either this method,
// Step or DestroyChain destroys it. A child that ends without waiting costs its parent no frame.
bool Routine::await_suspend(Handle parent) {
  Handle child = Release();
  // Set before the resume, because the child's first wait reads the clock through it.
  child.promise().scheduler = parent.promise().scheduler;
  child.resume();  // a child runs synchronously up to its first wait, as a started routine does
  if (child.done()) {
    child.destroy();
    return false;  // continue the parent at once
  }
  parent.promise().wait = Wait::Child;
  parent.promise().child = child;
  return true;
}

namespace {
// The recorded frame keeps a wait from ending in the frame it began: one begun in frame 10 can
// pass Ready in frame 11 at the earliest.
void Suspend(Routine::Handle h, Routine::Wait w) {
  auto& p = h.promise();
  p.wait = w;
  p.suspendFrame = p.scheduler ? p.scheduler->Frame() : 0;
}
}  // namespace

void NextFrame::await_suspend(Routine::Handle h) const { Suspend(h, Routine::Wait::Frame); }

// At scaled time 2.0 a wait of 0.5 gets the target 2.5, and the first later frame with Time() at
// or past that resumes it.
void WaitSeconds::await_suspend(Routine::Handle h) const {
  Suspend(h, Routine::Wait::Seconds);
  h.promise().target = (h.promise().scheduler ? h.promise().scheduler->Time() : 0.0) + seconds;
}

void WaitSecondsRealtime::await_suspend(Routine::Handle h) const {
  Suspend(h, Routine::Wait::SecondsRealtime);
  h.promise().target = (h.promise().scheduler ? h.promise().scheduler->RealTime() : 0.0) + seconds;
}

void EndOfFrame::await_suspend(Routine::Handle h) const {
  Suspend(h, Routine::Wait::EndOfFrame);
  // Waiting for the end of the frame from inside the end-of-frame phase means the next frame's.
  if (h.promise().scheduler && h.promise().scheduler->InEndOfFramePhase()) h.promise().suspendFrame += 1;
}

// The predicate moves into the promise, where Ready polls it once per frame pass.
void Until::await_suspend(Routine::Handle h) {
  Suspend(h, Routine::Wait::Until);
  h.promise().predicate = std::move(predicate);
}

RoutineScheduler::~RoutineScheduler() {
  for (auto& e : _entries) DestroyChain(e->root);
  _entries.clear();
}

uint64_t RoutineScheduler::Frame() const { return _scene.Time().frameCount; }
double RoutineScheduler::Time() const { return _scene.Time().time; }
double RoutineScheduler::RealTime() const { return _scene.Time().unscaledTime; }

// The link to the child lives inside the parent's frame, so it is read before that frame is
// destroyed.
void RoutineScheduler::DestroyChain(Routine::Handle h) {
  while (h) {
    Routine::Handle child = h.promise().child;
    h.destroy();
    h = child;
  }
}

// A coroutine may be destroyed only while suspended. One that stops itself is therefore just
// marked here, and Start or Resume calls End again after clearing running.
void RoutineScheduler::End(Entry& e) {
  e.stopped = true;
  if (e.running) return;  // its frames are destroyed once it is back from running
  DestroyChain(e.root);
  e.root = nullptr;
}

// Returns 0 for an empty routine; ids count up from 1. The entry is on the heap, so the pointer to
// it survives when the routine starts others and _entries reallocates.
RoutineId RoutineScheduler::Start(Component* owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return 0;
  auto entry = std::make_unique<Entry>();
  entry->id = ++_nextId;
  entry->root = h;
  entry->ownerRaw = owner;
  entry->owner = owner;
  h.promise().scheduler = this;
  Entry* e = entry.get();
  _entries.push_back(std::move(entry));
  // Run synchronously up to the first wait.
  e->running = true;
  ++_depth;
  h.resume();
  --_depth;
  e->running = false;
  // Read before Compact, which may free the entry.
  RoutineId id = e->id;
  if (h.done() || e->stopped) End(*e);
  if (_depth == 0) Compact();
  return id;
}

void RoutineScheduler::Stop(RoutineId id) {
  for (auto& e : _entries) {
    if (e->id == id && !e->stopped) {
      End(*e);
      return;
    }
  }
}

// Compares raw pointers, so it does not depend on the owner's handle still being set.
void RoutineScheduler::StopAllOwnedBy(const Component* owner) {
  for (auto& e : _entries) {
    if (e->ownerRaw == owner && !e->stopped) End(*e);
  }
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
  for (auto& e : _entries)
    if (e->id == id) return !e->stopped;
  return false;
}

size_t RoutineScheduler::Count() const {
  size_t n = 0;
  for (auto& e : _entries)
    if (!e->stopped) ++n;
  return n;
}

// The order of the tests matters for Until: its predicate is not called in the frame the wait
// began.
bool RoutineScheduler::Ready(Routine::promise_type& p, bool endOfFrame) const {
  const uint64_t frame = Frame();
  switch (p.wait) {
    case Routine::Wait::None:
      return !endOfFrame;
    case Routine::Wait::Frame:
      return !endOfFrame && frame > p.suspendFrame;
    case Routine::Wait::Seconds:
      return !endOfFrame && frame > p.suspendFrame && Time() >= p.target;
    case Routine::Wait::SecondsRealtime:
      return !endOfFrame && frame > p.suspendFrame && RealTime() >= p.target;
    case Routine::Wait::Until:
      return !endOfFrame && frame > p.suspendFrame && (!p.predicate || p.predicate());
    case Routine::Wait::EndOfFrame:
      return endOfFrame && frame >= p.suspendFrame;
    // Step clears the link when a child ends, so the parent goes on in the same pass, whichever of
    // the two it is.
    case Routine::Wait::Child:
      return !p.child;
  }
  return false;
}

// If A awaits B and B awaits C, the end of C lets B go on at once, and the end of B then lets A go
// on, all in one pass. A finished root is left for End to destroy.
bool RoutineScheduler::Step(Entry& e, bool endOfFrame) {
  // Resume the innermost routine of the chain; when it ends, its parent may go on at once.
  while (!e.stopped) {
    Routine::Handle parent = nullptr;
    Routine::Handle h = e.root;
    while (h.promise().child) {
      parent = h;
      h = h.promise().child;
    }
    if (!Ready(h.promise(), endOfFrame)) return false;
    h.promise().predicate = nullptr;
    h.promise().wait = Routine::Wait::None;
    h.resume();
    if (e.stopped) return true;
    if (!h.done()) return false;
    if (!parent) return true;
    h.destroy();
    parent.promise().child = nullptr;
  }
  return true;
}

void RoutineScheduler::Resume(bool endOfFrame) {
  _inEndOfFrame = endOfFrame;
  ++_depth;
  const size_t n = _entries.size();  // routines started during this pass wait for the next
  for (size_t i = 0; i < n && i < _entries.size(); ++i) {
    Entry& e = *_entries[i];
    if (e.stopped || !e.root) continue;
    if (!e.owner) {  // owner destroyed without stopping us (should not happen; be safe)
      End(e);
      continue;
    }
    e.running = true;
    bool finished = Step(e, endOfFrame);
    e.running = false;
    if (finished || e.stopped) End(e);
  }
  --_depth;
  _inEndOfFrame = false;
  if (_depth == 0) Compact();
}

double RoutineScheduler::NextFrameDue() const {
  double due = std::numeric_limits<double>::infinity();
  const float scale = _scene.Time().timeScale;
  for (const auto& e : _entries) {
    if (e->stopped || !e->root) continue;
    Routine::Handle h = e->root;
    while (h.promise().child) h = h.promise().child;
    const Routine::promise_type& p = h.promise();
    switch (p.wait) {
      case Routine::Wait::Seconds:
        if (scale > 0.0f) due = std::min(due, std::max(p.target - Time(), 0.0) / static_cast<double>(scale));
        break;
      case Routine::Wait::SecondsRealtime:
        due = std::min(due, std::max(p.target - RealTime(), 0.0));
        break;
      case Routine::Wait::Child:  // a child that has not started yet
      default:
        return 0.0;
    }
  }
  return due;
}

void RoutineScheduler::ResumeFrame() { Resume(false); }
void RoutineScheduler::ResumeEndOfFrame() { Resume(true); }

// Called only at depth 0, since erasing would shift the indices and free the entries that outer
// calls still use.
void RoutineScheduler::Compact() {
  std::erase_if(_entries, [](const std::unique_ptr<Entry>& e) { return e->stopped && !e->running; });
}

}  // namespace engine
