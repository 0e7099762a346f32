#pragma once
// The rocket's engine flame: a particle system whose start size, emission rate, start lifetime
// and width follow one size coefficient (0 = the smallest flame). The rocket grows it from 0 to
// 1.5 as the countdown runs out, blazes it up to 2.5 at launch and lets it die down to 0 at a crash.
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/particles/particle_system.h"
#include "timing/storyboard.h"

namespace engine {
class TypeRegistry;
}

class Ignition : public engine::Component {
 public:
  static constexpr float BaseStartSize = 0.14f;
  static constexpr float StartSizePerSize = 0.11f;
  static constexpr float BaseRate = 100.0f;
  static constexpr float RatePerSize = 20.0f;
  static constexpr float BaseStartLifetime = 0.17f;
  static constexpr float StartLifetimePerSize = 0.23f;
  static constexpr float BaseScaleX = 1.6f;
  static constexpr float ScaleXPerSize = 7.4f;
  // The flame's depth, in front of the rocket.
  static constexpr float FlameZ = -35.0f;

  const char* TypeName() const override { return "Ignition"; }

  // Local units per unit of the flame's start size: the sizes above are those of a flame in a
  // world of about one unit per rocket, the scene's units are far smaller.
  float SizeUnit = 1.0f;

  // Shows or hides the flame; a running size animation ends either way.
  void SwitchOn();
  void SwitchOff();
  void SetSize(float sizeCoefficient);
  // The flame's local height; its x stays.
  void SetPosition(int absoluteYPositionInBase);
  // From `from` to `to` over durationSeconds, linearly, replacing a running size animation.
  void AnimateSize(float durationSeconds, float from, float to);
  void AnimateGrowingUp() { AnimateSize(0.75f, _sizeCoefficient, 2.5f); }
  void AnimateGrowingDown() { AnimateSize(5.0f, _sizeCoefficient, 0.0f); }

  float SizeCoefficient() const { return _sizeCoefficient; }
  bool IsAnimating() const { return static_cast<bool>(_storyboard); }

  static void RegisterType(engine::TypeRegistry& registry);

 protected:
  void OnCreate() override;

 private:
  // Looked up again when the flame was built inactive and has not been created yet.
  engine::ParticleSystem* Particles();
  void DestroyStoryboard();

  engine::Handle<engine::ParticleSystem> _particleSystem;
  engine::Handle<Storyboard> _storyboard;
  float _sizeCoefficient = 0.0f;
};
