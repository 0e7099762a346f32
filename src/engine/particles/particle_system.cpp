/*
 * Runs an emitter's particles: Simulate drops the expired ones, integrates the rest, then turns
 * elapsed time into a whole number of births for Spawn, and Views turns the result into
 * world-space quads. Births come after integration, so a new particle is moved in its first step
 * just by the age Spawn gives it. Positions are held in the emitter's frame or in world
 * coordinates depending on the space setting; Simulate, Spawn and Views branch on it and have to
 * agree.
 */
#include "engine/particles/particle_system.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/particles/particle_simulation.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/scene_object.h"

namespace engine {
namespace {
// A value of 10 with a variation of 0.2 comes out between 8 and 12. Without variation no random
// number is drawn, so switching one on shifts the draws that follow.
float Vary(float value, float variation) {
  return variation > 0.0f ? value * (1.0f + Random::Range(-variation, variation)) : value;
}
float AngleDegrees(const SceneObject& o) {
  const glm::vec3 x = o.Rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
  return glm::degrees(std::atan2(x.y, x.x));
}
glm::mat2 Linear2D(const glm::mat4& m) { return glm::mat2(glm::vec2(m[0]), glm::vec2(m[1])); }
}  // namespace

void ParticleSystem::OnCreate() {
  Component::OnCreate();
  if (Scene* s = GetScene()) ParticleSimulation::Of(*s).Register(this);
}

void ParticleSystem::OnEnable() {
  Component::OnEnable();
  if (_settings.playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  Component::OnDisable();
  _playing = false;
  Clear();
}

void ParticleSystem::OnDestroy() {
  Component::OnDestroy();
  if (Scene* s = GetScene())
    if (auto* sim = s->GetSystem<ParticleSimulation>()) sim->Unregister(this);
}

bool ParticleSystem::LoadJson(const nlohmann::json& json) {
  // Starts from defaults, so a key missing from the JSON resets that setting instead of keeping
  // the current one.
  ParticleSettings s;
  if (!ParticleSettings::FromJson(json, s)) {
    LogError(std::string("ParticleSystem::LoadJson: settings of '") + (Owner() ? Owner()->Name() : "?") +
             "' left unchanged");
    return false;
  }
  _settings = std::move(s);
  return true;
}

void ParticleSystem::Play() {
  if (_playing) return;
  _playing = true;
  _playTime = 0.0;
  _emitCarry = 0.0;
}

void ParticleSystem::Stop() { _playing = false; }

void ParticleSystem::Clear() { _particles.clear(); }

void ParticleSystem::Emit(int count) {
  if (!Owner() || count <= 0) return;
  const glm::mat4& m = Owner()->LocalToWorld();
  Spawn(count, 0.0f, m, glm::vec3(m[3]));
}

void ParticleSystem::Simulate(float dt) {
  if (!(dt > 0.0f) || !Owner()) return;
  const glm::mat4& m = Owner()->LocalToWorld();
  const glm::vec3 origin(m[3]);
  const glm::vec3 previousOrigin = _hasLastOrigin ? _lastOrigin : origin;

  // Age out, keeping birth order.
  size_t live = 0;
  for (size_t i = 0; i < _particles.size(); ++i) {
    Particle& p = _particles[i];
    p.age += dt;
    if (p.age < p.lifetime) _particles[live++] = p;
  }
  _particles.resize(live);

  glm::vec2 accel = _settings.gravity;
  if (_settings.space == ParticleSpace::Local && accel != glm::vec2(0.0f)) {
    // Gravity points down the world, whatever the emitter's rotation and scale.
    const glm::mat2 a = Linear2D(m);
    // At scale 2, a world gravity of -1 becomes -0.5 here and is doubled again when drawn. A
    // collapsed scale has no inverse, so gravity is dropped.
    accel = std::abs(glm::determinant(a)) > 1e-12f ? glm::inverse(a) * accel : glm::vec2(0.0f);
  }
  for (Particle& p : _particles) {
    p.velocity += accel * dt;
    p.position += p.velocity * dt;
    p.rotation += p.rotationSpeed * dt;
  }

  if (_playing) {
    double emitDt = dt;
    if (!_settings.looping) emitDt = std::clamp(static_cast<double>(_settings.duration) - _playTime, 0.0, emitDt);
    _playTime += dt;
    if (_settings.emission && _settings.rate > 0.0f && emitDt > 0.0) {
      // At rate 10 and dt 0.016 each step adds 0.16; the seventh reaches 1.12, emits one and keeps
      // 0.12. Births refused by the cap are not carried over.
      _emitCarry += _settings.rate * emitDt;
      const int n = static_cast<int>(std::floor(_emitCarry));
      _emitCarry -= n;
      Spawn(n, dt, m, previousOrigin);
    }
    if (!_settings.looping && _playTime >= _settings.duration) _playing = false;
  }
  // Updated while stopped too, so a later Play does not spread births back to where emission
  // ended.
  _lastOrigin = origin;
  _hasLastOrigin = true;
}

void ParticleSystem::Spawn(int count, float dt, const glm::mat4& m, const glm::vec3& previousOrigin) {
  // At the cap new births are dropped and older particles stay: with 300 allowed and 295 live, a
  // request for 10 yields 5.
  count = std::min(count, std::max(0, _settings.maxParticles) - static_cast<int>(_particles.size()));
  if (count <= 0) return;
  const ParticleSettings& s = _settings;
  const bool world = s.space == ParticleSpace::World;
  const glm::mat2 linear = Linear2D(m);
  const glm::vec2 origin(m[3]);
  const glm::vec2 sizeScale(glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])));
  const float emitterAngle = world ? AngleDegrees(*Owner()) : 0.0f;
  _particles.reserve(_particles.size() + static_cast<size_t>(count));
  for (int k = 0; k < count; ++k) {
    Particle p;
    // Births spread over the frame, the first one oldest, so a stream does not pulse with the
    // frame rate.
    const float age = dt * static_cast<float>(count - 1 - k) / static_cast<float>(count);
    p.lifetime = std::max(Vary(s.startLifetime, s.lifetimeVariation), 1e-4f);
    // Four births in 0.02 s get ages 0.015, 0.01, 0.005 and 0. Capping at half the lifetime lets
    // even a very short-lived particle be drawn once.
    p.age = std::min(age, 0.5f * p.lifetime);
    p.size = std::max(Vary(s.startSize, s.sizeVariation), 0.0f);
    const float speed = Vary(s.startSpeed, s.speedVariation);
    const float half = 0.5f * s.spread;
    const float a = glm::radians(half > 0.0f ? Random::Range(-half, half) : 0.0f);
    const glm::vec2 dir(-std::sin(a), std::cos(a));
    glm::vec2 start(0.0f);
    if (s.emitRadius > 0.0f) {
      // The square root spreads starts evenly over the area: a draw of 0.25 lands at half the
      // radius, which encloses a quarter of the disc.
      const float r = s.emitRadius * std::sqrt(Random::Value());
      const float t = Random::Range(0.0f, 6.2831853f);
      start = {r * std::cos(t), r * std::sin(t)};
    }
    p.rotation = s.startRotation + (s.rotationVariation > 0.0f ? Random::Range(-s.rotationVariation, s.rotationVariation) : 0.0f);
    p.rotationSpeed = s.rotationSpeed;
    p.color = s.startColor;
    p.velocity = dir * speed;
    if (world) {
      // A birth aged 0.015 in a step of 0.02 lies a quarter of the way from the previous origin to
      // the current one.
      const float along = dt > 0.0f ? 1.0f - p.age / dt : 1.0f;
      const glm::vec2 born = glm::mix(glm::vec2(previousOrigin), origin, along);
      p.velocity = linear * p.velocity;
      p.position = born + linear * start + p.velocity * p.age;
      p.sizeScale = sizeScale;
      p.rotation += emitterAngle;
    } else {
      p.position = start + p.velocity * p.age;
      p.sizeScale = glm::vec2(1.0f);
    }
    p.rotation += p.rotationSpeed * p.age;
    _particles.push_back(p);
  }
}

void ParticleSystem::Views(std::vector<ParticleView>& out) const {
  out.clear();
  if (!Owner() || _particles.empty()) return;
  out.reserve(_particles.size());
  const glm::mat4& m = Owner()->LocalToWorld();
  const bool world = _settings.space == ParticleSpace::World;
  const glm::vec2 scale(glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])));
  const float angle = world ? 0.0f : AngleDegrees(*Owner());
  const float z = m[3].z;
  for (const Particle& p : _particles) {
    // Below 1, since Simulate removes a particle once its age reaches its lifetime, and Spawn
    // keeps the lifetime above zero.
    const float t = p.age / p.lifetime;
    const float size = p.size * glm::mix(_settings.sizeStart, _settings.sizeEnd, t);
    ParticleView v;
    v.color = p.color * glm::mix(_settings.colorStart, _settings.colorEnd, t);
    if (world) {
      v.position = glm::vec3(p.position, z);
      v.size = size * p.sizeScale;
    } else {
      v.position = glm::vec3(m * glm::vec4(p.position, 0.0f, 1.0f));
      v.size = size * scale;
    }
    v.rotation = p.rotation + angle;
    out.push_back(v);
  }
}

}  // namespace engine
