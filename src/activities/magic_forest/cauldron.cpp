/*
 * Drives the cauldron: the colour and spin of the soup, the word fading in and out, and fireworks
 * played in turn. A soup colour is an animator controller chosen by its index in SpinControllers,
 * and the bools StartSpin and BackToIdle move that animator between spinning and rest. Delayed
 * work runs on timers held in handles, and starting a new one destroys the one before it. Reset
 * cancels the timers and the word's storyboard and returns the soup to its fresh look.
 */
#include "activities/magic_forest/cauldron.h"

#include "activities/magic_forest/magic_forest_services.h"
#include "app/application.h"
#include "app/entry_point_base.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/serialize/type_registry.h"
#include "media/media_player.h"
#include "media/sound_name.h"
#include "storage/options_provider.h"
#include "timing/double_animation.h"

void Cauldron::OnCreate() {
  Component::OnCreate();
  if (engine::UiLabel* label = WordLabel.Get()) label->SetAlpha(0.0f);
  if (OptionsProvider* options = MagicForestServices::Options)
    _fireworksIndex = options->FireworkIndex();
  else if (_fireworksIndex < 0)
    _fireworksIndex = 0;
  _soupAnimator = Owner()->GetComponent<engine::Animator>();
  // The word's size follows the cauldron's own widget: a height of 400 gives a font size of 108.
  if (auto* widget = Owner()->GetComponent<engine::Widget>())
    if (engine::UiLabel* label = WordLabel.Get()) label->SetFontSize(static_cast<int>(static_cast<float>(widget->Height()) * 0.27f));
  LoadControllers();
}

void Cauldron::LoadControllers() {
  _controllers.clear();
  for (const engine::AssetPath& path : SpinControllers) {
    std::string error;
    auto controller = engine::AnimatorController::LoadFile(path.path, &error);
    if (!controller) engine::LogError("Cauldron: " + error);
    // A failed load is stored as null rather than skipped, so the indexes keep matching
    // SpinControllers and the size check in IsValid holds.
    _controllers.push_back(std::move(controller));
  }
  _freshController.reset();
  if (!FreshController.Empty()) {
    std::string error;
    _freshController = engine::AnimatorController::LoadFile(FreshController.path, &error);
    if (!_freshController) engine::LogError("Cauldron: " + error);
  }
  _soupAnimator = Owner()->GetComponent<engine::Animator>();
}

void Cauldron::OnStart() {
  Component::OnStart();
  TakeFireworks();
}

void Cauldron::TakeFireworks() {
  // The application's fireworks when it has any, else the scene's own.
  if (auto* app = dynamic_cast<Application*>(EntryPointBase::Current.Get()); app && !app->RealFireworks.empty())
    _realFireworks = app->RealFireworks;
  else
    _realFireworks = Fireworks;
}

// More than a query: it may load the controller files first. One controller that failed to load is
// enough to make the cauldron invalid. Paths replaced by the same number of others are not noticed
// here.
bool Cauldron::IsValid() {
  // Settings given after creation (code-built scenes) count too.
  if (_controllers.size() != SpinControllers.size() || !_soupAnimator) LoadControllers();
  if (!_soupAnimator || _controllers.size() < static_cast<size_t>(SpinControllersCount)) return false;
  for (const auto& controller : _controllers)
    if (!controller) return false;
  return true;
}

void Cauldron::SetParam(const char* name, bool value) {
  if (engine::Animator* animator = _soupAnimator.Get()) animator->SetBool(name, value);
}

// Resetting the handle also disarms a late tick, since the tick handlers compare their sender with
// it.
void Cauldron::DestroyTimer(engine::Handle<DispatcherTimer>& timer) {
  if (DispatcherTimer* live = timer.Get()) GetScene()->Destroy(live);
  timer.Reset();
}

void Cauldron::AnimateAlphaWord(const std::string& word, float from, float to, TimeSpan beginTimeForOutline,
                                std::function<void()> onComplete) {
  engine::UiLabel* label = WordLabel.Get();
  if (!label) {
    // Without a label there is nothing to fade, but the caller's next step still has to run.
    if (onComplete) onComplete();
    return;
  }
  label->SetText(std::string(WordColor) + word);
  // A fade still running would go on writing the same label's alpha, so it is removed before the
  // new one starts.
  if (Storyboard* old = _wordStoryboard.Get()) GetScene()->Destroy(old);
  _wordStoryboard.Reset();
  engine::Handle<engine::UiLabel> h(label);
  auto alpha = std::make_shared<DoubleAnimation>();
  alpha->From = from;
  alpha->To = to;
  alpha->Duration = TimeSpan::FromSeconds(WordFadeSeconds);
  alpha->Tick += [h](float v) {
    if (h) h->SetAlpha(v);
  };
  auto outline = std::make_shared<DoubleAnimation>();
  outline->From = from;
  outline->To = to;
  outline->Duration = TimeSpan::FromSeconds(OutlineFadeSeconds);
  // The outline has its own start time and length: AnimateShowWord delays it by
  // OutlineFadeSeconds, while AnimateHideWord starts it together with the letters.
  outline->BeginTime = beginTimeForOutline;
  outline->Tick += [h](float v) {
    if (h) h->SetEffectColor(glm::vec4(1.0f, 1.0f, 1.0f, v));
  };
  auto* board = Owner()->AddComponent<Storyboard>();
  board->Children = {alpha, outline};
  board->Completed += [onComplete = std::move(onComplete)](engine::Component*) {
    if (onComplete) onComplete();
  };
  _wordStoryboard = board;
  board->Begin();
}

void Cauldron::AnimateShowWord(const std::string& word, std::function<void()> onComplete) {
  AnimateAlphaWord(word, 0.0f, 1.0f, TimeSpan::FromSeconds(OutlineFadeSeconds), std::move(onComplete));
}

void Cauldron::AnimateHideWord(const std::string& word) { AnimateAlphaWord(word, 1.0f, 0.0f, TimeSpan::Zero(), {}); }

// Changes the soup after the delay. A second call before then replaces the first, so only the last
// colour asked for arrives.
void Cauldron::FillWithColor(int controllerIndex, TimeSpan delay) {
  DestroyTimer(_fillTimer);
  auto* timer = Owner()->AddComponent<DispatcherTimer>();
  timer->Interval = delay;
  engine::Handle<Cauldron> self(this);
  timer->Tick += [self, controllerIndex](engine::Component* sender) {
    if (!self || self->_fillTimer.Get() != sender) return;
    // Destroyed on its first tick, which makes the timer fire once.
    self->DestroyTimer(self->_fillTimer);
    engine::Animator* animator = self->_soupAnimator.Get();
    if (controllerIndex < 0 || controllerIndex >= static_cast<int>(self->_controllers.size()) || !animator) {
      engine::LogError("Cauldron: no soup controller " + std::to_string(controllerIndex));
      return;
    }
    // A controller that failed to load leaves the present soup in place, and the animator is still
    // sent to idle. _controllerIndex changes only on a real swap, because Reset reads it to see
    // whether a colour has to be undone.
    if (const auto& controller = self->_controllers[static_cast<size_t>(controllerIndex)]) {
      animator->SetController(controller);
      self->_controllerIndex = controllerIndex;
    }
    // Written after the swap so that the bools reach the controller now in use.
    self->SetParam("StartSpin", false);
    self->SetParam("BackToIdle", true);
  };
  _fillTimer = timer;
  timer->Begin();
}

void Cauldron::StartSpin() {
  if (MediaPlayer* media = MagicForestServices::Media)
    media->PlaySoundEffect(SoundName::MagicForestCauldronMixingEffect, true);
  _spinning = true;
  SetParam("StartSpin", true);
  SetParam("BackToIdle", false);
}

// The _spinning guard lets the animation event and a direct call both end a spin while
// SpinStopEvent is raised once. The flag is cleared before the event, so a listener may start the
// next spin.
void Cauldron::StopSpin() {
  if (!_spinning) return;
  _spinning = false;
  if (MediaPlayer* media = MagicForestServices::Media) media->StopSoundEffect(SoundName::MagicForestCauldronMixingEffect);
  SetParam("StartSpin", false);
  SetParam("BackToIdle", true);
  SpinStopEvent.Raise();
}

void Cauldron::OnAnimationEvent(const std::string& name, int) {
  // The name has to match the event set in the spin animation.
  if (name == "StopSpin") StopSpin();
}

void Cauldron::PlayFireworks(TimeSpan duration) {
  const int count = FireworksCount();
  if (count == 0) {
    if (!_loggedNoFireworks) engine::Log("Cauldron: no fireworks to play");
    _loggedNoFireworks = true;
    return;
  }
  // The stored turn (the options may have come after this cauldron), or a bad value: into range.
  if (OptionsProvider* options = MagicForestServices::Options) _fireworksIndex = options->FireworkIndex();
  // Wraps in both directions: with 3 fireworks a stored 3 gives 0, and a stored -1 gives (-1 + 3)
  // % 3 = 2. The next turn is stored as index + 1 without wrapping, so it can equal count until it
  // is read here.
  const int index = ((_fireworksIndex % count) + count) % count;
  if (engine::ParticleSystem* firework = _realFireworks[static_cast<size_t>(index)].Get()) {
    // StopAllFireworks leaves emission off, so it has to be turned on again before playing.
    firework->SetEmissionEnabled(true);
    firework->Play();
  }
  _fireworksIndex = index + 1;
  if (OptionsProvider* options = MagicForestServices::Options) options->SetFireworkIndex(_fireworksIndex);
  // A call during an earlier show replaces its timer, so both fireworks emit until the new
  // duration ends.
  DestroyTimer(_fireworksTimer);
  auto* timer = Owner()->AddComponent<DispatcherTimer>();
  timer->Interval = duration;
  engine::Handle<Cauldron> self(this);
  timer->Tick += [self](engine::Component* sender) {
    if (!self || self->_fireworksTimer.Get() != sender) return;
    self->DestroyTimer(self->_fireworksTimer);
    self->StopAllFireworks();
  };
  _fireworksTimer = timer;
  timer->Begin();
}

// Ends emission only; particles already in the air are left for ClearAllFireworks.
void Cauldron::StopAllFireworks() {
  for (const auto& firework : _realFireworks)
    if (engine::ParticleSystem* p = firework.Get()) p->SetEmissionEnabled(false);
}

void Cauldron::ClearAllFireworks() {
  for (const auto& firework : _realFireworks)
    if (engine::ParticleSystem* p = firework.Get()) p->Clear();
}

void Cauldron::Reset() {
  // The timer goes first so that it cannot fire into the reset state.
  DestroyTimer(_fireworksTimer);
  StopAllFireworks();
  ClearAllFireworks();
  if (Storyboard* board = _wordStoryboard.Get()) GetScene()->Destroy(board);
  _wordStoryboard.Reset();
  if (engine::UiLabel* label = WordLabel.Get()) label->SetAlpha(0.0f);
  DestroyTimer(_fillTimer);
  // Cleared without raising SpinStopEvent, so a StopSpin animation event that comes late does
  // nothing.
  _spinning = false;
  // The fresh controller is put back only if a colour was filled in since the last reset. The
  // bools follow below so that they land on it.
  if (engine::Animator* animator = _soupAnimator.Get(); animator && _freshController && _controllerIndex >= 0)
    animator->SetController(_freshController);
  _controllerIndex = -1;
  SetParam("StartSpin", false);
  SetParam("BackToIdle", true);
}

void Cauldron::RegisterType(engine::TypeRegistry& registry) {
  registry.RegisterComponent<Cauldron>("Cauldron")
      .Field("WordLabel", &Cauldron::WordLabel)
      .Field("SpinControllers", &Cauldron::SpinControllers)
      .Field("FreshController", &Cauldron::FreshController)
      .Field("Fireworks", &Cauldron::Fireworks);
}
