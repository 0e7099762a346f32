#pragma once
// Stepped routines: C++20 coroutines owned by a component and resumed by the scene each frame.
//
//   Routine Blink(Widget* w) {
//     co_await WaitSeconds(0.5f);   // game (scaled) time; a zero wait still resumes next frame
//     co_await NextFrame();
//     co_await EndOfFrame();        // after this frame has been rendered
//     co_await Until([&] { return ready; });
//     co_await OtherRoutine();      // runs it as a child and resumes when it ends
//   }
//
// A routine runs synchronously up to its first wait when started. It stops when its owner's
// object is deactivated or its owner is destroyed; stopping never resumes it again.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "engine/handle.h"

namespace engine {

class Component;
class RoutineScheduler;
using RoutineId = uint64_t;

class Routine {
 public:
  enum class Wait { None, Frame, Seconds, SecondsRealtime, Until, EndOfFrame, Child };

  struct promise_type {
    Wait wait = Wait::None;
    uint64_t suspendFrame = 0;
    double target = 0.0;
    std::function<bool()> predicate;
    std::coroutine_handle<promise_type> child;
    RoutineScheduler* scheduler = nullptr;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { throw; }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : _h(h) {}
  Routine(Routine&& o) noexcept : _h(o._h) { o._h = nullptr; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  Handle Release() {
    Handle h = _h;
    _h = nullptr;
    return h;
  }
  bool Valid() const { return static_cast<bool>(_h); }

  // Awaiting a routine from another one runs it as a child.
  bool await_ready() const noexcept { return !_h || _h.done(); }
  bool await_suspend(Handle parent);
  void await_resume() const noexcept {}

 private:
  Handle _h;
};

// ---- awaitables
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
struct WaitSeconds {
  explicit WaitSeconds(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
// Unscaled (real frame) time: keeps running while the time scale is 0.
struct WaitSecondsRealtime {
  explicit WaitSecondsRealtime(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
struct Until {
  explicit Until(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

class Scene;

class RoutineScheduler {
 public:
  explicit RoutineScheduler(Scene& scene) : _scene(scene) {}
  ~RoutineScheduler();

  RoutineId Start(Component* owner, Routine routine);
  void Stop(RoutineId id);
  void StopAllOwnedBy(const Component* owner);
  bool IsRunning(RoutineId id) const;
  size_t Count() const;

  // Called by the scene at its two routine points of the frame.
  void ResumeFrame();
  void ResumeEndOfFrame();

  // For the awaitables.
  uint64_t Frame() const;
  double Time() const;
  double RealTime() const;
  bool InEndOfFramePhase() const { return _inEndOfFrame; }
  // Real seconds until a routine is due again: 0 for one that waits a frame or polls a condition.
  double NextFrameDue() const;

 private:
  struct Entry {
    RoutineId id;
    Routine::Handle root;
    const Component* ownerRaw;
    engine::Handle<Component> owner;
    bool stopped = false;
    bool running = false;
  };
  void Resume(bool endOfFrame);
  bool Ready(Routine::promise_type& p, bool endOfFrame) const;
  // Steps the innermost routine of a chain while it is ready; returns true when the root is done.
  bool Step(Entry& e, bool endOfFrame);
  static void DestroyChain(Routine::Handle h);
  // Marks the routine stopped and destroys its frames, at once unless it is running.
  static void End(Entry& e);
  void Compact();

  Scene& _scene;
  std::vector<std::unique_ptr<Entry>> _entries;
  RoutineId _nextId = 0;
  bool _inEndOfFrame = false;
  int _depth = 0;
};

}  // namespace engine
