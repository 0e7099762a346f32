/*
 * Moves a component through its lifecycle, guided by whether it is alive, enabled and on an object
 * active in the hierarchy. Activate runs OnCreate the first time, then OnEnable, and queues the
 * component with its scene for its start; Deactivate undoes the running state, and DestroyNow ends
 * it for good. The flags are set before each handler is called, so a handler that calls back in
 * does not run the same step twice.
 */
#include "engine/component.h"

#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_object.h"

namespace engine {

Component::~Component() = default;

Scene* Component::GetScene() const { return _owner ? _owner->GetScene() : nullptr; }

bool Component::IsActiveAndEnabled() const {
  return IsAlive() && _enabled && _owner && _owner->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled || !IsAlive()) return;
  // Kept even while the object is inactive; Activate reads it when the object wakes.
  _enabled = enabled;
  if (!_owner || !_owner->ActiveInHierarchy()) return;
  if (enabled) {
    Activate();
  } else {
    Deactivate();
  }
}

void Component::Activate() {
  if (!IsAlive() || !_owner || !_owner->ActiveInHierarchy()) return;
  if (!_created) {
    _created = true;
    OnCreate();
    // OnCreate may have destroyed the component or deactivated its object, and then OnEnable must
    // not follow.
    if (!IsAlive() || !_owner->ActiveInHierarchy()) return;
  }
  if (_enabled && !_running) {
    _running = true;
    OnEnable();
    // OnEnable may have disabled or destroyed it; _startQueued keeps a second enabling from
    // queueing it again.
    if (IsAlive() && _running && !_started && !_startQueued) {
      _startQueued = true;
      if (Scene* s = GetScene()) s->QueueStart(this);
    }
  }
}

void Component::Deactivate() {
  if (!_running) return;
  _running = false;
  OnDisable();
}

void Component::DestroyNow() {
  if (_destroyCalled) return;
  _destroyCalled = true;
  Deactivate();
  if (Scene* s = GetScene()) s->Routines().StopAllOwnedBy(this);
  if (_created) OnDestroy();
  // Moved out first: a handler's captures going may call back into this component.
  auto connections = std::move(_connections);
  _connections.clear();
  connections.clear();
  // Comes last, so handles still resolve during OnDisable and OnDestroy.
  Invalidate();
}

void Component::Own(Connection connection) {
  if (!IsAlive()) return;  // dropped at once: a destroyed component keeps no handler
  // Those whose event went (a button destroyed with its popup) need no keeping.
  std::erase_if(_connections, [](const Connection& c) { return !c.Connected(); });
  _connections.push_back(std::move(connection));
}

RoutineId Component::StartRoutine(Routine routine) {
  Scene* s = GetScene();
  // A scene implies an owner, so _owner can be followed here.
  if (!s || !IsAlive() || !_owner->ActiveInHierarchy()) {
    LogError(std::string("StartRoutine: ") + TypeName() + " on '" + (_owner ? _owner->Name() : "?") +
             "' cannot start a routine while its object is inactive");
    return 0;
  }
  return s->Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
  if (Scene* s = GetScene()) s->Routines().Stop(id);
}

void Component::StopAllRoutines() {
  if (Scene* s = GetScene()) s->Routines().StopAllOwnedBy(this);
}

}  // namespace engine
