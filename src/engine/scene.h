#pragma once
// The scene: owns the object tree, keeps the clock and runs the frame.
//
// One frame, in this fixed order (Scene::Tick):
//   1. clock: frame delta (scaled and unscaled), frame count
//   2. input: systems read this frame's touches and keys
//   3. before-first-frame: OnStart of components enabled since the last frame
//   4. fixed steps: 0..n steps of FixedDeltaTime scaled seconds from an accumulator (timers, physics)
//   5. every-frame steps: systems' early update (touch dispatch), components' OnUpdate,
//      systems' update (animation players, particles)
//   6. routines resume (waits for seconds, frames, conditions)
//   7. late update: components' OnLateUpdate, systems' late update (layout)
//   8. render, then the "rendered" notifications
//   9. end-of-frame routines
//  10. deferred destruction: objects and components destroyed this frame are freed
#include <limits>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/routine.h"
#include "engine/scene_object.h"

namespace engine {

struct FrameTime {
  double time = 0.0;          // scaled seconds since the scene began
  double unscaledTime = 0.0;  // real frame seconds since the scene began
  float deltaTime = 0.0f;     // scaled delta of this frame (FixedDeltaTime inside a fixed step)
  float unscaledDeltaTime = 0.0f;
  float timeScale = 1.0f;
  float fixedDeltaTime = 0.02f;
  int maxFixedStepsPerFrame = 8;  // catch-up cap; excess accumulated time is dropped
  uint64_t frameCount = 0;
  bool inFixedStep = false;
};

// A still scene sleeps: "never" is the wait of a scene that only input can wake.
inline constexpr double kNoFrameDue = std::numeric_limits<double>::infinity();

// Engine services hooked into the frame (input, touch dispatch, physics, animation, render, ...).
class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  // Real seconds from the end of this frame until the system needs another one: 0 while it is
  // busy (something moves, a touch is down), kNoFrameDue while only input can change what it does.
  virtual double NextFrameDue() const { return kNoFrameDue; }
  virtual void OnInput() {}
  virtual void OnFixedStep() {}
  virtual void OnEarlyUpdate() {}
  virtual void OnUpdate() {}
  virtual void OnLateUpdate() {}
  virtual void OnRender() {}
  virtual void OnRendered() {}
  virtual void OnFrameEnd() {}
  virtual void OnObjectDestroyed(SceneObject& object) {}
  virtual void OnComponentDestroyed(Component& component) {}
};

class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The scene being ticked (the most recently created one that is still alive).
  static Scene* Current();

  // ---- objects
  // The invisible root; top-level objects are its children. It is always active.
  SceneObject* Root() const { return _root.get(); }
  // Creates an object under parent (the root when null), local zero, parent's layer.
  SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
  // Destroys the object and its subtree: OnDisable/OnDestroy now, handles empty now, detached now,
  // memory freed at the end of the frame.
  void Destroy(SceneObject* object);
  void Destroy(Component* component);
  SceneObject* Find(const std::string& path) const { return _root->Find(path); }

  // ---- frame
  void Tick(float deltaSeconds);
  const FrameTime& Time() const { return _time; }
  void SetTimeScale(float scale) { _time.timeScale = scale < 0.0f ? 0.0f : scale; }
  void SetFixedDeltaTime(float dt) { _time.fixedDeltaTime = dt > 0.0f ? dt : 0.02f; }
  int TargetFrameRate() const { return _targetFrameRate; }
  void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }
  int QualityLevel() const { return _qualityLevel; }
  void SetQualityLevel(int level) { _qualityLevel = level; }
  void RequestQuit() { _quitRequested = true; }
  bool QuitRequested() const { return _quitRequested; }
  void SetApplicationFocus(bool focused);

  RoutineScheduler& Routines() { return *_routines; }
  int FixedStepsThisFrame() const { return _fixedStepsThisFrame; }

  // ---- stillness
  // A scene whose next frame would change nothing is not ticked until input arrives or something
  // it waits for comes due. What the engine cannot see for itself (a component that moves things
  // on its own clock) asks for frames here, for the next one or for one this many real seconds
  // from now. A request lasts until the next frame: ask again in every frame while still waiting.
  void RequestFrame() { _frameRequested = true; }
  void RequestFrameIn(double realSeconds);
  // Real seconds from now until the scene needs its next frame: 0 at once, kNoFrameDue when only
  // input can change it. Meant for after a Tick.
  double NextFrameDue() const;

  // ---- systems
  template <class T, class... Args>
  T* AddSystem(Args&&... args) {
    auto s = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = s.get();
    _systemsByType[std::type_index(typeid(T))] = raw;
    _systemOrder.push_back(raw);
    _systems.push_back(std::move(s));
    return raw;
  }
  template <class T>
  T* GetSystem() const {
    auto it = _systemsByType.find(std::type_index(typeid(T)));
    return it == _systemsByType.end() ? nullptr : static_cast<T*>(it->second);
  }
  // Registers a system that another owner keeps alive (removed with RemoveExternalSystem).
  void AddExternalSystem(SceneSystem* system, std::type_index type);
  void RemoveExternalSystem(SceneSystem* system);

  // ---- bookkeeping used by SceneObject and Component
  void RegisterComponent(Component* c);
  void QueueStart(Component* c);
  size_t LiveComponentCount() const;

 private:
  friend class SceneObject;
  void RunStarts();
  void RunFixedSteps();
  template <class Fn>
  void ForEachRunning(Fn&& fn);
  void ForEachSystem(void (SceneSystem::*step)());
  void FlushDestroyed();
  void NotifyDestroyed(SceneObject& o);

  std::unique_ptr<SceneObject> _root;
  FrameTime _time;
  int64_t _fixedAccumulatorUs = 0;
  int _fixedStepsThisFrame = 0;
  int _targetFrameRate = 60;
  int _qualityLevel = 2;
  bool _quitRequested = false;
  bool _frameRequested = false;
  double _frameRequestedAt = kNoFrameDue;  // unscaled time
  std::unique_ptr<RoutineScheduler> _routines;

  std::vector<engine::Handle<Component>> _components;  // creation order: the order of every step
  std::vector<engine::Handle<Component>> _startQueue;
  std::vector<std::unique_ptr<SceneObject>> _destroyedObjects;
  std::vector<std::unique_ptr<Component>> _destroyedComponents;

  std::vector<std::unique_ptr<SceneSystem>> _systems;
  std::vector<SceneSystem*> _systemOrder;  // owned and external, in the order they were added
  std::unordered_map<std::type_index, SceneSystem*> _systemsByType;
  Scene* _previousCurrent = nullptr;
};

// Shorthands for the current scene's clock.
inline const FrameTime& Time() { return Scene::Current()->Time(); }

}  // namespace engine
