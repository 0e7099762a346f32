/*
 * Keeps handles to the enabled animators, evaluates them at each update and reports how soon one
 * of them needs another frame. A removed animator leaves an empty handle behind, and such holes
 * are erased outside the update loop, because evaluating an animator can run handlers that enable
 * or disable others.
 */
#include "engine/anim/animation_system.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/input/input.h"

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
      // Erasing here during OnUpdate would shift the entries and make its index skip an animator.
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
  double due = kNoFrameDue;
  const float scale = _scene.Time().timeScale;
  for (const auto& h : _animators) {
    const Animator* a = h.Get();
    if (!a || !a->IsActiveAndEnabled()) continue;
    // An animator not started yet is passed over by OnUpdate, so a frame is wanted at once.
    if (!a->IsStarted()) return 0.0;
    double d = a->NextFrameDue();
    // Written as a negation so that NaN also asks for a frame.
    if (!(d > 0.0)) return 0.0;
    if (d >= kNoFrameDue) continue;
    // Seconds of the animator's clock in real seconds; a stopped game clock moves nothing.
    if (!a->UsesUnscaledTime()) {
      if (!(scale > 0.0f)) continue;
      // At a timeScale of 0.5, 0.2 seconds of game time take 0.4 real seconds.
      d /= static_cast<double>(scale);
    }
    due = std::min(due, d);
  }
  return due;
}

void AnimationSystem::WakeAll() {
  for (auto& h : _animators)
    if (Animator* a = h.Get()) a->Wake();
}

void AnimationSystem::OnUpdate() {
  const FrameTime& time = _scene.Time();
  // Waking comes before the loop, so resting animators move in this same frame.
  if (const Input* input = _scene.GetSystem<Input>()) {
    for (const Touch& t : input->Pointers()) {
      if (t.phase == TouchPhase::Began) {
        WakeAll();
        break;
      }
    }
  }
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
