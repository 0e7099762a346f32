#pragma once
// Gusto in his wizard's hat: appears in a puff before the welcome and vanishes after it. The clips
// end in the events "HasAppeared" and "HasDisappeared", which run the callback last given.
//
// Hide (leaving the page) forgets the callbacks, so a clip resumed on the next visit cannot start
// the old visit's welcome again.
#include <functional>

#include "engine/anim/animation_event_listener.h"
#include "engine/anim/animator.h"
#include "engine/component.h"
#include "engine/handle.h"

namespace engine {
class TypeRegistry;
}

class Wizard : public engine::Component, public engine::AnimationEventListener {
 public:
  static constexpr const char* HiddenState = "Hidden";

  const char* TypeName() const override { return "Wizard"; }

  void Appear(std::function<void()> onComplete);
  void Disappear(std::function<void()> onComplete);
  // Called by the clips.
  void HasAppeared();
  void HasDisappeared();
  // Out of sight at once, no callback pending.
  void Hide();

  void OnAnimationEvent(const std::string& name, int argument) override;
  static void RegisterType(engine::TypeRegistry& registry);

 protected:
  void OnCreate() override;

 private:
  void SetParams(bool appear, bool disappear);

  engine::Handle<engine::Animator> _appearAnimator;
  std::function<void()> _appearingCompleteAction;
  std::function<void()> _disappearingCompleteAction;
};
