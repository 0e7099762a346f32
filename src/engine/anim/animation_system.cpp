#include "engine/anim/animation_system.h"

#include <algorithm>

#include "engine/anim/animator.h"

namespace engine {

AnimationSystem& AnimationSystem::Of(Scene& scene) {
  if (auto* s = scene.GetSystem<AnimationSystem>()) return *s;
  return *scene.AddSystem<AnimationSystem>(scene);
}

void AnimationSystem::Add(Animator* animator) {
  for (auto& h : _animators)
    if (h == animator) return;
  _animators.emplace_back(animator);
}

void AnimationSystem::Remove(Animator* animator) {
  for (auto& h : _animators) {
    if (h == animator) {
      h.Reset();
      _hasHoles = true;
    }
  }
  if (!_iterating && _hasHoles) {
    std::erase_if(_animators, [](const Handle<Animator>& h) { return !h; });
    _hasHoles = false;
  }
}

size_t AnimationSystem::Count() const {
  return static_cast<size_t>(std::count_if(_animators.begin(), _animators.end(), [](auto& h) { return bool(h); }));
}

double AnimationSystem::NextFrameDue() const {
  for (const auto& h : _animators) {
    const Animator* a = h.Get();
    if (a && a->IsActiveAndEnabled() && (!a->IsStarted() || a->IsBusy())) return 0.0;
  }
  return kNoFrameDue;
}

void AnimationSystem::OnUpdate() {
  const FrameTime& time = _scene.Time();
  _iterating = true;
  // By index: animators enabled by an event handler are appended.
  for (size_t i = 0; i < _animators.size(); ++i) {
    Animator* a = _animators[i].Get();
    if (!a) {
      _hasHoles = true;
      continue;
    }
    if (!a->IsStarted() || !a->IsActiveAndEnabled()) continue;
    a->Evaluate(a->UsesUnscaledTime() ? time.unscaledDeltaTime : time.deltaTime);
  }
  _iterating = false;
  if (_hasHoles) {
    std::erase_if(_animators, [](const Handle<Animator>& h) { return !h; });
    _hasHoles = false;
  }
}

}  // namespace engine
