#pragma once
// A particle emitter on a scene object, simulated on the scene clock (scaled time) in the every-
// frame step by ParticleSimulation, after the components' OnUpdate: settings changed in OnUpdate
// or earlier apply to the same frame, changes made later apply from the next.
//
//  - Play starts emitting (from the start of `duration` when not looping); Stop stops emitting
//    and lets live particles finish; Clear removes the live particles; emission on/off gates
//    emission while playing; Emit(n) bursts n at once.
//  - Start values (size, lifetime, colour, speed, rotation) are taken when a particle is born, so
//    changing them every frame shapes the stream (a growing flame) without touching live ones.
//  - Deactivating the object clears its particles; activating it plays again when playOnAwake.
//  - Random draws come from engine::Random, so a re-seeded run is the same run.
//
// Drawing: Views() gives each live particle's world position, size, rotation and colour, oldest
// first (so newer ones draw on top), for textured quads with the settings' texture.
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/component.h"
#include "engine/particles/particle_settings.h"

namespace engine {

struct ParticleView {
  glm::vec3 position;  // world
  glm::vec2 size;      // world units (the emitter's x and y scale apply)
  float rotation;      // degrees about z, world
  glm::vec4 color;     // straight (not premultiplied) RGBA
};

class ParticleSystem : public Component {
 public:
  const char* TypeName() const override { return "ParticleSystem"; }

  const ParticleSettings& Settings() const { return _settings; }
  // The settings may be edited in place every frame.
  ParticleSettings& MutableSettings() { return _settings; }
  void SetSettings(const ParticleSettings& settings) { _settings = settings; }
  // Reads settings from JSON (see ParticleSettings); on error keeps the current ones.
  bool LoadJson(const nlohmann::json& json);

  // Shorthands for what changes at run time.
  void SetRate(float perSecond) { _settings.rate = perSecond < 0.0f ? 0.0f : perSecond; }
  void SetStartSize(float size) { _settings.startSize = size < 0.0f ? 0.0f : size; }
  void SetStartLifetime(float seconds) { _settings.startLifetime = seconds > 1e-4f ? seconds : 1e-4f; }
  void SetStartColor(const glm::vec4& color) { _settings.startColor = color; }
  void SetStartSpeed(float speed) { _settings.startSpeed = speed; }
  void SetEmissionEnabled(bool on) { _settings.emission = on; }
  bool EmissionEnabled() const { return _settings.emission; }

  void Play();
  void Stop();
  void Clear();
  void Emit(int count);
  bool IsPlaying() const { return _playing; }
  // Playing with emission on.
  bool IsEmitting() const { return _playing && _settings.emission; }
  // Playing, or particles still alive.
  bool IsAlive() const { return _playing || !_particles.empty(); }
  size_t ParticleCount() const { return _particles.size(); }

  // Fills `out` (cleared first) with the live particles as they should be drawn now.
  void Views(std::vector<ParticleView>& out) const;
  const std::string& Texture() const { return _settings.texture; }

  // Advances the simulation; ParticleSimulation calls it every frame with the scaled delta.
  void Simulate(float dt);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct Particle {
    glm::vec2 position;  // in the simulation space
    glm::vec2 velocity;
    glm::vec2 sizeScale;  // world space: the emitter's scale at birth; local: 1
    glm::vec4 color;
    float age;
    float lifetime;
    float size;
    float rotation;  // degrees; world space: the emitter's angle at birth included
    float rotationSpeed;
  };
  void Spawn(int count, float dt, const glm::mat4& emitter, const glm::vec3& previousOrigin);

  ParticleSettings _settings;
  std::vector<Particle> _particles;
  bool _playing = false;
  double _playTime = 0.0;
  double _emitCarry = 0.0;  // fractional particles owed
  glm::vec3 _lastOrigin{0.0f};
  bool _hasLastOrigin = false;
};

}  // namespace engine
