/*
 * Drives the look of the engine flame from one size coefficient. SetSize turns the coefficient
 * into particle settings and a width, and AnimateSize calls it on each tick of a storyboard. At
 * most one size animation is tracked: starting another, or switching the flame on or off, destroys
 * the running one. The coefficient outlives a switch-off, so a later animation can start from the
 * last size.
 */
#include "activities/rocket/ignition.h"

#include <memory>

#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/serialize/type_registry.h"
#include "timing/double_animation.h"

void Ignition::OnCreate() {
  Component::OnCreate();
  if (!Particles()) engine::LogError("Ignition: '" + Owner()->Name() + "' has no particle system");
}

engine::ParticleSystem* Ignition::Particles() {
  if (!_particleSystem) _particleSystem = Owner()->GetComponent<engine::ParticleSystem>();
  return _particleSystem.Get();
}

void Ignition::SwitchOn() {
  Owner()->SetActive(true);
  DestroyStoryboard();
}

void Ignition::SwitchOff() {
  Owner()->SetActive(false);
  DestroyStoryboard();
}

// At 1.5 the start size is (0.14 + 0.11 * 1.5) * SizeUnit = 0.305 units, the rate 130, the
// lifetime 0.515 and the x scale 12.7. Without a particle system the width still changes.
void Ignition::SetSize(float sizeCoefficient) {
  _sizeCoefficient = sizeCoefficient;
  if (engine::ParticleSystem* particles = Particles()) {
    particles->SetStartSize((BaseStartSize + StartSizePerSize * sizeCoefficient) * SizeUnit);
    particles->SetRate(BaseRate + RatePerSize * sizeCoefficient);
    particles->SetStartLifetime(BaseStartLifetime + StartLifetimePerSize * sizeCoefficient);
  }
  glm::vec3 scale = Owner()->LocalScale();
  scale.x = BaseScaleX + ScaleXPerSize * sizeCoefficient;
  Owner()->SetLocalScale(scale);
}

void Ignition::SetPosition(int absoluteYPositionInBase) {
  const glm::vec3 position = Owner()->LocalPosition();
  // The depth is overwritten with FlameZ, whatever the scene had set.
  Owner()->SetLocalPosition(glm::vec3(position.x, static_cast<float>(absoluteYPositionInBase), FlameZ));
}

void Ignition::AnimateSize(float durationSeconds, float from, float to) {
  DestroyStoryboard();
  auto animation = std::make_shared<DoubleAnimation>();
  animation->From = from;
  animation->To = to;
  animation->Duration = TimeSpan::FromSeconds(durationSeconds);
  // Going through SetSize keeps _sizeCoefficient current, so an animation that interrupts this one
  // can begin at the size reached.
  Connect(animation->Tick, [this](float value) { SetSize(value); });
  auto* storyboard = Owner()->AddComponent<Storyboard>();
  storyboard->Children.push_back(animation);
  Connect(storyboard->Completed, [this, to](engine::Component* sender) {
    // A completion from a storyboard that has since been replaced or destroyed must not clear the
    // handle of the newer one.
    if (_storyboard.Get() != sender) return;
    _storyboard.Reset();
    _sizeCoefficient = to;
  });
  _storyboard = storyboard;
  storyboard->Begin();
}

void Ignition::DestroyStoryboard() {
  if (Storyboard* live = _storyboard.Get()) {
    if (engine::Scene* scene = live->GetScene()) scene->Destroy(live);
  }
  _storyboard.Reset();
}

void Ignition::RegisterType(engine::TypeRegistry& registry) {
  registry.RegisterComponent<Ignition>("Ignition").Field("SizeUnit", &Ignition::SizeUnit);
}
