#include "timing/storyboard.h"

#include "engine/scene.h"

void Storyboard::Begin() {
  IsEnabled = true;
  _completed = false;
  if (engine::Scene* scene = GetScene()) scene->RequestFrame();
  for (size_t i = 0; i < Children.size(); ++i) {
    std::shared_ptr<SimpleAnimationBase> child = Children[i];
    if (child) child->InitAnimation();
  }
}

void Storyboard::Stop() {
  IsEnabled = false;
  if (IsDestroyOnStop) {
    if (engine::Scene* scene = GetScene()) scene->Destroy(this);
  }
}

void Storyboard::OnUpdate() {
  Component::OnUpdate();
  if (!IsEnabled) return;
  engine::Scene* scene = GetScene();
  if (!scene) return;
  const float delta = scene->Time().deltaTime;
  bool allIdle = true;
  // By index: handlers may add children (stepped from this frame on) or clear the list.
  for (size_t i = 0; i < Children.size(); ++i) {
    std::shared_ptr<SimpleAnimationBase> child = Children[i];
    // Tested before the tick: a child ending in this frame still counts as running, so Completed
    // comes one frame after the last end value.
    if (!child || !child->IsEnabled) continue;
    allIdle = false;
    child->OnTick(delta);
    // A handler stopped us (or destroyed us): no more values, and no Completed.
    if (!IsAlive() || !IsEnabled) return;
  }
  if (!allIdle) {
    scene->RequestFrame();  // a still scene would not step us
    return;
  }
  IsEnabled = false;
  OnCompleted();
  scene->Destroy(this);
}

void Storyboard::OnCompleted() {
  _completed = true;
  Completed.Raise(this);
}

engine::Until StoryboardCompleted(Storyboard* storyboard) {
  return engine::Until([h = engine::Handle<Storyboard>(storyboard)] { return !h || h->HasCompleted(); });
}
