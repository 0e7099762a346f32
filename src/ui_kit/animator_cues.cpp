/*
 * Runs a timed routine that feeds state names and triggers to an animator. Enabling starts the
 * routine and disabling stops it, so a re-enabled component waits the start delay again and begins
 * at the first trigger, while the count of cues given carries on.
 */
#include "ui_kit/animator_cues.h"

#include "engine/anim/animator.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/serialize/type_registry.h"

void AnimatorCues::OnEnable() {
  Component::OnEnable();
  _routine = StartRoutine(Run());
}

void AnimatorCues::OnDisable() {
  Component::OnDisable();
  StopRoutine(_routine);
}

void AnimatorCues::Cue(engine::Animator& animator, const std::string& trigger) {
  if (!EnterState.empty()) animator.Play(EnterState);
  if (!trigger.empty()) animator.SetTrigger(trigger);
  ++_cuesGiven;
}

engine::Routine AnimatorCues::Run() {
  co_await engine::WaitSeconds(StartDelaySeconds);
  if (Triggers.empty() && EnterState.empty()) co_return;
  // Without triggers one round is a single cue, so EnterState alone is replayed at each interval
  // when Loop is on.
  const size_t count = Triggers.empty() ? 1 : Triggers.size();
  for (size_t i = 0;; ++i) {
    // Reached after the wait: two triggers with Loop off fire at 0.5 s and 4.5 s by default, and
    // the routine ends at 8.5 s.
    if (i == count) {
      if (!Loop) co_return;
      i = 0;
    }
    // Looked up anew for each cue, since the animator may have gone during the wait.
    engine::Animator* animator = Target.Get();
    if (!animator) animator = Owner()->GetComponentInChildren<engine::Animator>();
    if (!animator) {
      engine::LogError("AnimatorCues: no animator to drive on '" + Owner()->Name() + "'");
      co_return;
    }
    Cue(*animator, Triggers.empty() ? std::string() : Triggers[i]);
    co_await engine::WaitSeconds(IntervalSeconds);
  }
}

void AnimatorCues::RegisterType(engine::TypeRegistry& registry) {
  registry.RegisterComponent<AnimatorCues>("AnimatorCues")
      .Field("Target", &AnimatorCues::Target)
      .Field("EnterState", &AnimatorCues::EnterState)
      .Field("Triggers", &AnimatorCues::Triggers)
      .Field("StartDelaySeconds", &AnimatorCues::StartDelaySeconds)
      .Field("IntervalSeconds", &AnimatorCues::IntervalSeconds)
      .Field("Loop", &AnimatorCues::Loop);
}
