#pragma once
// Fireworks: while its particle system is playing with emission on, bursts of sparks go off at
// random points of a rectangle around the object's home, one every IntervalSeconds (give or take
// a third), each in a colour of its own. The system's own rate should be 0: the bursts are its
// only emission.
#include <vector>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/particles/particle_system.h"

namespace engine {
class TypeRegistry;
}

class FireworkBursts : public engine::Component {
 public:
  const char* TypeName() const override { return "FireworkBursts"; }

  float IntervalSeconds = 0.6f;
  int SparksPerBurst = 40;
  // Half the width and height of the rectangle the bursts go off in (local units of the parent).
  glm::vec2 Extent{500.0f, 250.0f};
  std::vector<glm::vec4> Colors;

  int BurstsCount() const { return _bursts; }

  static void RegisterType(engine::TypeRegistry& registry);

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  engine::Handle<engine::ParticleSystem> _system;
  glm::vec3 _home{0.0f};
  float _untilNext = 0.0f;
  int _bursts = 0;
};
