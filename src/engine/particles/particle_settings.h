#pragma once
// The settings of a particle emitter, as authored in JSON:
//
//   { "rate": 120, "startLifetime": 0.4, "startSize": 0.14, "startSpeed": 1.5, "spread": 25,
//     "startColor": [1, 0.8, 0.3, 1], "gravity": [0, -1], "space": "world", "maxParticles": 300,
//     "sizeOverLifetime": { "start": 1, "end": 0 },
//     "colorOverLifetime": { "start": [1, 1, 1, 1], "end": [1, 1, 1, 0] },
//     "texture": "Images/Particles/flame" }
//
// Every key is optional (missing ones keep their defaults); an unknown key or a value of the
// wrong type or range is an error naming the key.
//
// Lengths are in the emitter's local units, so the emitter's scale scales sizes, speeds and the
// emission radius; angles are in degrees; particles leave along the emitter's +y, within a cone
// of `spread` degrees. Variations are fractions: 0.2 draws each value within ±20 %.
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

namespace engine {

enum class ParticleSpace {
  Local,  // particles move with the emitter (a flame under a rocket)
  World,  // particles stay where they were emitted (smoke left behind)
};

struct ParticleSettings {
  bool playOnAwake = true;
  bool looping = true;
  float duration = 5.0f;  // seconds of emission when not looping
  bool emission = true;   // emission on/off while playing
  float rate = 10.0f;     // particles per second

  float startLifetime = 1.0f;  // seconds
  float lifetimeVariation = 0.0f;
  float startSize = 0.1f;
  float sizeVariation = 0.0f;
  float startSpeed = 1.0f;
  float speedVariation = 0.0f;
  float spread = 0.0f;        // cone angle, degrees, centred on +y
  float emitRadius = 0.0f;    // particles start anywhere within this disc
  float startRotation = 0.0f;  // degrees
  float rotationVariation = 0.0f;  // ± degrees
  float rotationSpeed = 0.0f;      // degrees per second
  glm::vec4 startColor{1.0f};
  glm::vec2 gravity{0.0f};  // world units per second squared, in world directions

  // Linear over each particle's life, multiplying its start size and colour.
  float sizeStart = 1.0f, sizeEnd = 1.0f;
  glm::vec4 colorStart{1.0f}, colorEnd{1.0f};

  ParticleSpace space = ParticleSpace::Local;
  int maxParticles = 1000;
  std::string texture;

  // Reads `json` over the defaults into `out`; on error logs it, leaves `out` untouched and
  // returns false.
  static bool FromJson(const nlohmann::json& json, ParticleSettings& out);
  nlohmann::json ToJson() const;
};

}  // namespace engine
