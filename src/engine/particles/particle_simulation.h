#pragma once
// Steps every particle emitter of a scene in the every-frame update (after the components'
// OnUpdate), on the scene's scaled clock, and lists them for the renderer.
#include <vector>

#include "engine/scene.h"

namespace engine {

class ParticleSystem;

class ParticleSimulation final : public SceneSystem {
 public:
  // The scene's simulation, created on first use.
  static ParticleSimulation& Of(Scene& scene);
  explicit ParticleSimulation(Scene& scene) : _scene(scene) {}

  // Every emitter created in the scene and not destroyed, in creation order (active or not).
  const std::vector<ParticleSystem*>& Emitters() const { return _emitters; }

  void OnUpdate() override;
  double NextFrameDue() const override;

 private:
  friend class ParticleSystem;
  void Register(ParticleSystem* emitter) { _emitters.push_back(emitter); }
  void Unregister(ParticleSystem* emitter);

  Scene& _scene;
  std::vector<ParticleSystem*> _emitters;
};

}  // namespace engine
