/*
 * Steps a scene's active, enabled emitters by the frame's scaled delta, in the order they
 * registered, and reports a frame due at once while one of them is still playing or has live
 * particles.
 */
#include "engine/particles/particle_simulation.h"

#include <algorithm>

#include "engine/particles/particle_system.h"

namespace engine {

ParticleSimulation& ParticleSimulation::Of(Scene& scene) {
  if (auto* s = scene.GetSystem<ParticleSimulation>()) return *s;
  return *scene.AddSystem<ParticleSimulation>(scene);
}

void ParticleSimulation::Unregister(ParticleSystem* emitter) { std::erase(_emitters, emitter); }

double ParticleSimulation::NextFrameDue() const {
  for (const ParticleSystem* e : _emitters)
    if (e->IsActiveAndEnabled() && e->IsAlive()) return 0.0;
  return kNoFrameDue;
}

void ParticleSimulation::OnUpdate() {
  const float dt = _scene.Time().deltaTime;
  for (ParticleSystem* e : _emitters)
    if (e->IsActiveAndEnabled()) e->Simulate(dt);
}

}  // namespace engine
