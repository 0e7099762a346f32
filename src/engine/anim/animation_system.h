#pragma once
// Runs the scene's animators once a frame, in the systems' update step (after components' OnUpdate,
// before routines resume), in the order they were enabled, on the scene's scaled clock (or the
// unscaled one for animators that ask for it). Animators added during a frame wait for their OnStart.
// A finger (or the mouse button) going down wakes every animator's resting loops.
#include <vector>

#include "engine/handle.h"
#include "engine/scene.h"

namespace engine {

class Animator;

class AnimationSystem : public SceneSystem {
 public:
  // The scene's animation system, added on first use.
  static AnimationSystem& Of(Scene& scene);
  explicit AnimationSystem(Scene& scene) : _scene(scene) {}

  void Add(Animator* animator);
  void Remove(Animator* animator);
  size_t Count() const;
  // Resting loops play again (a hint that wants the scene alive, say).
  void WakeAll();

  void OnUpdate() override;
  double NextFrameDue() const override;

 private:
  Scene& _scene;
  std::vector<Handle<Animator>> _animators;
  bool _iterating = false;
  bool _hasHoles = false;
};

}  // namespace engine
