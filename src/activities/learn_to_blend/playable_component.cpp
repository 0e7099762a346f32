/*
 * Gives the bridge's touchable objects shared access to their touch box, local transform and
 * storyboards. OnCreate looks the box up once and the interaction calls go through that handle, so
 * enabling an object whose box is missing or gone does nothing.
 */
#include "activities/learn_to_blend/playable_component.h"

#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/serialize/type_registry.h"
#include "timing/storyboard.h"

// A subclass that overrides this has to call it, as Turtle does, or _touchBox stays empty and the
// object counts as not touchable.
void PlayableComponent::OnCreate() {
  Component::OnCreate();
  _touchBox = Owner()->GetComponent<engine::TouchBox>();
}

bool PlayableComponent::IsUserInteractionEnabled() const {
  const engine::TouchBox* box = _touchBox.Get();
  return box && box->Enabled();
}

void PlayableComponent::SetIsUserInteractionEnabled(bool enabled) {
  if (engine::TouchBox* box = _touchBox.Get()) box->SetEnabled(enabled);
}

glm::vec3 PlayableComponent::Scale() const { return Owner()->LocalScale(); }
void PlayableComponent::SetScale(const glm::vec3& scale) { Owner()->SetLocalScale(scale); }
glm::vec3 PlayableComponent::Position() const { return Owner()->LocalPosition(); }
void PlayableComponent::SetPosition(const glm::vec3& position) { Owner()->SetLocalPosition(position); }

void PlayableComponent::StopAllAnimations() {
  engine::Scene* scene = GetScene();
  if (!scene) return;
  for (Storyboard* storyboard : Owner()->GetComponents<Storyboard>()) scene->Destroy(storyboard);
}

void PlayableComponent::RegisterType(engine::TypeRegistry& registry) {
  registry.RegisterComponent<PlayableComponent>("PlayableComponent");
}
