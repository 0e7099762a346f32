/*
 * Drives the wizard's two animator flags and runs a stored callback when the matching clip reports
 * its end. Appear and Disappear each set the flags, store their own callback and drop the other
 * one, so one callback at most is pending. The animation event then takes that callback through
 * HasAppeared or HasDisappeared; with no animator they are called directly, and the caller is not
 * left waiting.
 */
#include "activities/magic_forest/wizard.h"

#include "activities/magic_forest/magic_forest_services.h"
#include "engine/scene_object.h"
#include "engine/serialize/type_registry.h"
#include "media/media_player.h"
#include "media/sound_name.h"

void Wizard::OnCreate() {
  Component::OnCreate();
  _appearAnimator = Owner()->GetComponent<engine::Animator>();
}

void Wizard::SetParams(bool appear, bool disappear) {
  if (engine::Animator* animator = _appearAnimator.Get()) {
    animator->SetBool("StartAppear", appear);
    animator->SetBool("StartDisappear", disappear);
  }
}

void Wizard::Appear(std::function<void()> onComplete) {
  if (MediaPlayer* media = MagicForestServices::Media)
    media->PlaySoundEffect(SoundName::MagicForestTurtleWizardEffect, false);
  SetParams(true, false);
  _appearingCompleteAction = std::move(onComplete);
  _disappearingCompleteAction = nullptr;
  // Without an animation there is nothing to wait for.
  if (!_appearAnimator) HasAppeared();
}

void Wizard::Disappear(std::function<void()> onComplete) {
  SetParams(false, true);
  _disappearingCompleteAction = std::move(onComplete);
  _appearingCompleteAction = nullptr;
  if (!_appearAnimator) HasDisappeared();
}

void Wizard::HasAppeared() {
  // The callback is moved out and the field cleared before the call, so a callback that calls
  // Appear again stores a new one that is not wiped afterwards.
  auto action = std::move(_appearingCompleteAction);
  _appearingCompleteAction = nullptr;
  if (action) action();
}

void Wizard::HasDisappeared() {
  auto action = std::move(_disappearingCompleteAction);
  _disappearingCompleteAction = nullptr;
  if (action) action();
}

void Wizard::Hide() {
  _appearingCompleteAction = nullptr;
  _disappearingCompleteAction = nullptr;
  SetParams(false, false);
  if (engine::Animator* animator = _appearAnimator.Get()) animator->Play(HiddenState);
}

void Wizard::OnAnimationEvent(const std::string& name, int) {
  if (name == "HasAppeared") HasAppeared();
  if (name == "HasDisappeared") HasDisappeared();
}

void Wizard::RegisterType(engine::TypeRegistry& registry) { registry.RegisterComponent<Wizard>("Wizard"); }
