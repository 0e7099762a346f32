/*
 * Runs the frame in Tick and takes objects and components apart in two stages. Destroy runs the
 * callbacks, empties the handles and moves ownership into queues; FlushDestroyed frees the queues
 * at the end of the frame, so code further up the stack does not lose the object it is working on.
 * Components are stepped through _components by index, and only once RunStarts has marked them
 * started. Between frames, NextFrameDue gathers the waits of routines, systems and explicit
 * requests into one delay.
 */
#include "engine/scene.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"

namespace engine {
namespace {
Scene* g_current = nullptr;
// Frame times arrive as floats: 0.06f is 0.0599999987 s. Whole microseconds absorb that error, so
// ten such frames make the 30 steps of 0.6 s a caller expects.
int64_t ToMicros(double seconds) { return static_cast<int64_t>(std::llround(seconds * 1e6)); }
}  // namespace

Scene* Scene::Current() { return g_current; }

// The root has no parent to derive its active state from, so the flag is set directly. The former
// current scene is kept for the destructor to restore.
Scene::Scene() : _previousCurrent(g_current) {
  _routines = std::make_unique<RoutineScheduler>(*this);
  _root.reset(new SceneObject(this, "<root>"));
  _root->_activeInHierarchy = true;
  g_current = this;
}

// Destroy uses the scheduler and the systems, so both have to outlive the tree. This scene is
// current while the callbacks run; afterwards the pointer goes back to the previous scene if this
// one was current, else it stays as it was.
Scene::~Scene() {
  Scene* saved = g_current;
  g_current = this;
  // Tear down like a destroy of everything: OnDisable/OnDestroy run while the tree is intact.
  while (_root->ChildCount() > 0) Destroy(_root->Child(_root->ChildCount() - 1));
  FlushDestroyed();
  _root.reset();
  _routines.reset();
  _systems.clear();
  g_current = saved == this ? _previousCurrent : saved;
}

SceneObject* Scene::CreateObject(std::string name, SceneObject* parent) {
  if (!parent) parent = _root.get();
  if (parent->IsDestroyed()) {
    LogError("Scene::CreateObject: parent of '" + name + "' is destroyed");
    return nullptr;
  }
  std::unique_ptr<SceneObject> o(new SceneObject(this, std::move(name)));
  SceneObject* raw = o.get();
  raw->_layer = parent == _root.get() ? 0 : parent->_layer;
  // Starting inactive lets the update after adoption work out the flag from the new parent.
  raw->_activeInHierarchy = false;
  parent->AdoptChild(std::move(o), parent->ChildCount());
  raw->UpdateActiveInHierarchy(parent->ActiveInHierarchy());
  return raw;
}

// The whole subtree is marked before any callback, so a callback that destroys one of these
// objects again returns at once, and the active update yields false for each of them.
void Scene::Destroy(SceneObject* object) {
  if (!object || object == _root.get() || object->_destroying || object->IsDestroyed()) return;
  object->Visit([](SceneObject& o) {
    o._destroying = true;
    return true;
  });
  // OnDisable everywhere first, then OnDestroy, then handles go empty.
  object->UpdateActiveInHierarchy(false);
  object->Visit([this](SceneObject& o) {
    for (size_t i = 0; i < o._components.size(); ++i) {
      Component* c = o._components[i].get();
      c->DestroyNow();
      // Iterates over a copy, as a system may change _systemOrder from its callback.
      for (auto* s : std::vector<SceneSystem*>(_systemOrder)) s->OnComponentDestroyed(*c);
    }
    return true;
  });
  // A separate pass, so that during OnDestroy the handles to the other objects of the subtree
  // still work.
  object->Visit([this](SceneObject& o) {
    for (auto* s : std::vector<SceneSystem*>(_systemOrder)) s->OnObjectDestroyed(o);
    o.Invalidate();
    return true;
  });
  if (auto owned = object->DetachFromParent()) _destroyedObjects.push_back(std::move(owned));
}

void Scene::Destroy(Component* component) {
  if (!component || component->_destroyCalled) return;
  component->DestroyNow();
  for (auto* s : std::vector<SceneSystem*>(_systemOrder)) s->OnComponentDestroyed(*component);
  if (SceneObject* owner = component->Owner()) {
    if (auto owned = owner->DetachComponent(component)) _destroyedComponents.push_back(std::move(owned));
  }
}

void Scene::RegisterComponent(Component* c) { _components.emplace_back(c); }
void Scene::QueueStart(Component* c) { _startQueue.emplace_back(c); }

size_t Scene::LiveComponentCount() const {
  size_t n = 0;
  for (auto& h : _components)
    if (h) ++n;
  return n;
}

// A second system under the same type replaces the first in lookups, yet both stay in the step
// order.
void Scene::AddExternalSystem(SceneSystem* system, std::type_index type) {
  _systemsByType[type] = system;
  _systemOrder.push_back(system);
}

void Scene::RemoveExternalSystem(SceneSystem* system) {
  std::erase(_systemOrder, system);
  for (auto it = _systemsByType.begin(); it != _systemsByType.end();) {
    if (it->second == system) {
      it = _systemsByType.erase(it);
    } else {
      ++it;
    }
  }
}

void Scene::ForEachSystem(void (SceneSystem::*step)()) {
  if (_systemOrder.empty()) return;
  auto snapshot = _systemOrder;
  for (auto* s : snapshot) (s->*step)();
}

template <class Fn>
void Scene::ForEachRunning(Fn&& fn) {
  // By index: components added during the step are appended and wait for their OnStart.
  for (size_t i = 0; i < _components.size(); ++i) {
    Component* c = _components[i].Get();
    if (c && c->_running && c->_started) fn(c);
  }
}

// The queue is moved out first, so components enabled by an OnStart wait for the next frame. One
// that was disabled before its start is skipped here and has to be queued again.
void Scene::RunStarts() {
  if (_startQueue.empty()) return;
  auto queue = std::move(_startQueue);
  _startQueue.clear();
  for (auto& h : queue) {
    Component* c = h.Get();
    if (!c) continue;
    c->_startQueued = false;
    if (c->_running && !c->_started) {
      c->_started = true;
      c->OnStart();
    }
  }
}

// With steps of 0.02 s, a frame of 0.05 s runs two steps and carries 10000 microseconds over; the
// next such frame then has 60000 and runs three.
void Scene::RunFixedSteps() {
  const int64_t step = ToMicros(_time.fixedDeltaTime);
  _fixedAccumulatorUs += ToMicros(static_cast<double>(_time.deltaTime));
  int steps = 0;
  const float frameDelta = _time.deltaTime;
  while (_fixedAccumulatorUs >= step) {
    if (steps >= _time.maxFixedStepsPerFrame) {
      // A frame of 0.21 s with a cap of 8 leaves 50000 microseconds, of which 10000 are kept, so
      // the phase within a step survives.
      _fixedAccumulatorUs %= step;  // too far behind: drop the excess rather than spiral
      break;
    }
    _fixedAccumulatorUs -= step;
    ++steps;
    _time.inFixedStep = true;
    // Code inside a step reads the step length as deltaTime; the frame's own value is put back
    // after each step.
    _time.deltaTime = _time.fixedDeltaTime;
    ForEachRunning([](Component* c) { c->OnFixedUpdate(); });
    ForEachSystem(&SceneSystem::OnFixedStep);
    _time.inFixedStep = false;
    _time.deltaTime = frameDelta;
  }
  _fixedStepsThisFrame = steps;
}

void Scene::RequestFrameIn(double realSeconds) {
  // Written as a negation so that NaN also asks for the next frame.
  if (!(realSeconds > 0.0)) {
    _frameRequested = true;
    return;
  }
  _frameRequestedAt = std::min(_frameRequestedAt, _time.unscaledTime + realSeconds);
}

double Scene::NextFrameDue() const {
  if (_frameRequested || !_startQueue.empty() || _quitRequested) return 0.0;
  double due = _routines->NextFrameDue();
  // Without a request this is infinity and leaves due unchanged.
  due = std::min(due, std::max(_frameRequestedAt - _time.unscaledTime, 0.0));
  for (const SceneSystem* s : _systemOrder) {
    if (due <= 0.0) break;
    due = std::min(due, s->NextFrameDue());
  }
  return due;
}

void Scene::SetApplicationFocus(bool focused) {
  ForEachRunning([focused](Component* c) { c->OnApplicationFocus(focused); });
}

void Scene::Tick(float deltaSeconds) {
  Scene* saved = g_current;
  g_current = this;
  if (!(deltaSeconds >= 0.0f)) deltaSeconds = 0.0f;  // also rejects NaN

  // 1. clock
  _time.unscaledDeltaTime = deltaSeconds;
  _time.deltaTime = deltaSeconds * _time.timeScale;
  _time.time += _time.deltaTime;
  _time.unscaledTime += deltaSeconds;
  // Counted before anything runs, so waits from the previous frame can pass, while a NextFrame
  // begun in this frame's OnUpdate is not resumed by this frame's routine pass.
  ++_time.frameCount;
  // Requests last until the next frame: whoever still waits asks again during it.
  _frameRequested = false;
  _frameRequestedAt = kNoFrameDue;
  // 2. input
  ForEachSystem(&SceneSystem::OnInput);
  // 3. before-first-frame
  RunStarts();
  // 4. fixed steps
  RunFixedSteps();
  // 5. every-frame steps
  ForEachSystem(&SceneSystem::OnEarlyUpdate);
  ForEachRunning([](Component* c) { c->OnUpdate(); });
  ForEachSystem(&SceneSystem::OnUpdate);
  // 6. routines
  _routines->ResumeFrame();
  // 7. late update
  ForEachRunning([](Component* c) { c->OnLateUpdate(); });
  ForEachSystem(&SceneSystem::OnLateUpdate);
  // 8. render
  ForEachSystem(&SceneSystem::OnRender);
  ForEachSystem(&SceneSystem::OnRendered);
  // 9. end-of-frame routines
  _routines->ResumeEndOfFrame();
  // 10. deferred destruction
  ForEachSystem(&SceneSystem::OnFrameEnd);
  FlushDestroyed();
  g_current = saved ? saved : this;
}

// Freeing may run code that destroys more, which lands in the emptied queues; the loop goes on
// until nothing is added. Dead handles are erased only here, as ForEachRunning relies on stable
// indices.
void Scene::FlushDestroyed() {
  while (!_destroyedObjects.empty() || !_destroyedComponents.empty()) {
    auto objects = std::move(_destroyedObjects);
    auto comps = std::move(_destroyedComponents);
    _destroyedObjects.clear();
    _destroyedComponents.clear();
    comps.clear();
    objects.clear();
  }
  std::erase_if(_components, [](const engine::Handle<Component>& h) { return !h; });
}

}  // namespace engine
