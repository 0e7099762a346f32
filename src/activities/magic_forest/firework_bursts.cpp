/*
 * Drives a particle system on the same object by hand: while it emits, a countdown runs, and at
 * zero the object jumps to a random spot, takes a colour and emits.
 */
#include "activities/magic_forest/firework_bursts.h"

#include "engine/random.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/serialize/type_registry.h"

void FireworkBursts::OnStart() {
  Component::OnStart();
  _system = Owner()->GetComponent<engine::ParticleSystem>();
  _home = Owner()->LocalPosition();
}

void FireworkBursts::OnUpdate() {
  Component::OnUpdate();
  engine::ParticleSystem* system = _system.Get();
  if (!system || !system->IsEmitting()) {
    // A zero countdown makes the first burst go off in the first update after emission comes on.
    _untilNext = 0.0f;
    return;
  }
  _untilNext -= engine::Time().deltaTime;
  if (_untilNext > 0.0f) return;
  // An interval of 0.6 gives gaps of about 0.4 to 0.8 seconds.
  _untilNext = IntervalSeconds * engine::Random::Range(0.67f, 1.33f);
  // Measured from _home, not from the last burst, so the object cannot wander off.
  Owner()->SetLocalPosition(_home + glm::vec3(engine::Random::Range(-Extent.x, Extent.x),
                                              engine::Random::Range(-Extent.y, Extent.y), 0.0f));
  if (!Colors.empty())
    system->SetStartColor(Colors[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(Colors.size())))]);
  system->Emit(SparksPerBurst);
  ++_bursts;
}

void FireworkBursts::RegisterType(engine::TypeRegistry& registry) {
  registry.RegisterComponent<FireworkBursts>("FireworkBursts")
      .Field("IntervalSeconds", &FireworkBursts::IntervalSeconds)
      .Field("SparksPerBurst", &FireworkBursts::SparksPerBurst)
      .Field("Extent", &FireworkBursts::Extent)
      .Field("Colors", &FireworkBursts::Colors);
}
