#pragma once
// The magic forest's cauldron: a poured pot's word rises in it and the soup takes the pot's
// colour (a controller swap of the soup's animation, one controller per pot type); after the
// fourth pot the soup stirs, and its clip's end (the event "StopSpin") raises SpinStopEvent; then
// the fireworks play.
//
// Only a stir this cauldron started ends one: a stir left half-way (the page was left) is
// forgotten by Reset, so a clip resumed later never starts the fireworks over a new round.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_event_listener.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "engine/particles/particle_system.h"
#include "engine/serialize/asset_path.h"
#include "engine/ui/ui_label.h"
#include "timing/dispatcher_timer.h"
#include "timing/storyboard.h"
#include "timing/time_span.h"

namespace engine {
class TypeRegistry;
}

class Cauldron : public engine::Component, public engine::AnimationEventListener {
 public:
  static constexpr const char* WordColor = "[0f0fff]";
  static constexpr int SpinControllersCount = 4;
  static constexpr double WordFadeSeconds = 0.7;
  static constexpr double OutlineFadeSeconds = 0.5;

  const char* TypeName() const override { return "Cauldron"; }

  // ---- scene settings
  engine::Handle<engine::UiLabel> WordLabel;
  // One soup controller per pot type (yellow, pink, blue, brown).
  std::vector<engine::AssetPath> SpinControllers;
  // The soup of a new round, before any pour; none: the last pour's colour stays.
  engine::AssetPath FreshController;
  // Used when the application has no fireworks of its own.
  std::vector<engine::Handle<engine::ParticleSystem>> Fireworks;

  engine::Event<> SpinStopEvent;

  // Four loadable soup controllers and an animator: the page refuses the activity otherwise.
  bool IsValid();
  // The application's fireworks when it has any, else Fireworks (before the first frame).
  void TakeFireworks();

  void AnimateShowWord(const std::string& word, std::function<void()> onComplete = {});
  void AnimateHideWord(const std::string& word);
  // After delay the soup takes controller `controllerIndex` and idles.
  void FillWithColor(int controllerIndex, TimeSpan delay);
  void StartSpin();
  // The stir's clip has ended.
  void StopSpin();
  bool IsSpinning() const { return _spinning; }
  // The next firework in turn (the turn is stored), emitting for `duration`. Without fireworks
  // nothing plays (logged once).
  void PlayFireworks(TimeSpan duration);
  void StopAllFireworks();
  void ClearAllFireworks();
  // A new round's cauldron: no fireworks, no word, the soup fresh and idle, no colour change
  // pending, no stir.
  void Reset();

  int FireworksCount() const { return static_cast<int>(_realFireworks.size()); }
  static int FireworksIndex() { return _fireworksIndex; }
  // Which soup controller is on (-1: the scene's own).
  int ControllerIndex() const { return _controllerIndex; }

  void OnAnimationEvent(const std::string& name, int argument) override;

  static void RegisterType(engine::TypeRegistry& registry);

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  void AnimateAlphaWord(const std::string& word, float from, float to, TimeSpan beginTimeForOutline,
                        std::function<void()> onComplete);
  void SetParam(const char* name, bool value);
  void LoadControllers();
  void DestroyTimer(engine::Handle<DispatcherTimer>& timer);

  static inline int _fireworksIndex = -1;
  std::vector<engine::Handle<engine::ParticleSystem>> _realFireworks;
  std::vector<std::shared_ptr<const engine::AnimatorController>> _controllers;
  std::shared_ptr<const engine::AnimatorController> _freshController;
  engine::Handle<engine::Animator> _soupAnimator;
  engine::Handle<Storyboard> _wordStoryboard;
  engine::Handle<DispatcherTimer> _fillTimer;
  engine::Handle<DispatcherTimer> _fireworksTimer;
  int _controllerIndex = -1;
  bool _spinning = false;
  bool _loggedNoFireworks = false;
};
