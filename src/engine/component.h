#pragma once
// Components: behaviour attached to a scene object. A component runs only while it is enabled and
// its object is active in the hierarchy.
//
// Lifecycle (every override calls the base first):
//   OnCreate     once: inside AddComponent when the object is active, else at its first activation
//   OnEnable     every time it becomes enabled and active
//   OnStart      once, just before its first every-frame step
//   OnFixedUpdate / OnUpdate / OnLateUpdate   the frame's steps, in the order Scene::Tick gives
//   OnDisable    when disabled, when an ancestor is deactivated, and on destroy
//   OnDestroy    once, when it or its object is destroyed (after OnDisable)
//   OnApplicationFocus(bool)
#include <coroutine>
#include <cstdint>
#include <string>

#include <utility>
#include <vector>

#include "engine/event.h"
#include "engine/handle.h"
#include "engine/routine.h"

namespace engine {

class SceneObject;
class Scene;

class Component : public Entity {
 public:
  Component() = default;
  ~Component() override;

  SceneObject* Owner() const { return _owner; }
  Scene* GetScene() const;

  bool Enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  bool IsCreated() const { return _created; }
  bool IsStarted() const { return _started; }
  bool IsDestroyed() const { return !IsAlive(); }

  // Short type name for logs and the field registry; overridden by registered types.
  virtual const char* TypeName() const { return "Component"; }

  // ---- routines owned by this component
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // ---- connections owned by this component: dropped when it is destroyed, and until then its
  // handlers never run for a destroyed component, so none can be left subscribed.
  template <class... Args>
  void Connect(Event<Args...>& event, typename Event<Args...>::Handler handler) {
    Own(event.Connect(this, std::move(handler)));
  }
  void Own(Connection connection);

 protected:
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  virtual void OnFixedUpdate() {}
  virtual void OnUpdate() {}
  virtual void OnLateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 public:
  virtual void OnApplicationFocus(bool focused) {}

 private:
  friend class SceneObject;
  friend class Scene;
  // Runs OnCreate (once) and OnEnable as the object's activation requires.
  void Activate();
  void Deactivate();  // OnDisable if it was running
  void DestroyNow();  // OnDisable, OnDestroy, invalidate handles

  SceneObject* _owner = nullptr;
  bool _enabled = true;
  bool _created = false;
  bool _running = false;  // OnEnable ran and OnDisable did not yet
  bool _started = false;
  bool _startQueued = false;
  bool _destroyCalled = false;
  std::vector<Connection> _connections;
};

}  // namespace engine
