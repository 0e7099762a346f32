#pragma once
// The rocket's countdown bar. StartTrackTime empties the bar over the current length; the bar's
// block turns green, orange and red as it empties, and the countdown stands still for the 0.6 s
// pulse of each colour change. When it reaches zero TimeIsOutEvent is raised.
//
// The length adapts to the child: three successes in a row shorten it by TimeStep, two timeouts
// in a row lengthen it by TimeStep, always within MinTimeBeforeCrumble..MaxTimeBeforeCrumble, and
// it is stored in the options ("CurrentTimeToCrumble") so that it carries over to the next launch.
//
// The countdown and the pulses are storyboards on this component's object (they outlive a
// destroyed TimeBar harmlessly: their handlers check it first); the emptied bar is
// hidden on its own (its object deactivated, or only the widget disabled when it shares this
// object or holds it), so hiding it never pauses the countdown that is still to complete.
#include <functional>
#include <optional>
#include <string>

#include "engine/event.h"
#include "engine/handle.h"
#include "engine/ui/ui_fill_bar.h"
#include "engine/ui/ui_sprite.h"
#include "timing/storyboard.h"

namespace engine {
class TypeRegistry;
}

enum class TimerState : int {
  Gray = 0,  // not counting
  Green = 1,
  Orange = 2,
  Red = 3,
};

class TimeBar : public engine::Component {
 public:
  static constexpr int MinTimeBeforeCrumble = 10;
  static constexpr int MaxTimeBeforeCrumble = 45;
  static constexpr int TimeStep = 5;
  static constexpr int DefaultTimeBeforeCrumble = 25;
  static constexpr float PulseScale = 1.2f;
  static constexpr float PulseHalfSeconds = 0.3f;

  const char* TypeName() const override { return "TimeBar"; }

  // The bar that empties as time runs out (fill 1 to 0).
  engine::Handle<engine::UiFillBar> ProgressBar;
  // The bar's coloured block; its sprite name follows the state. May be the fill bar itself.
  engine::Handle<engine::UiSprite> BarSprite;
  // Sound effect played when the countdown is stopped, relative to "Sounds/SoundEffects/".
  std::string TimerStopSound;

  // Remaining fraction, raised at every countdown step.
  engine::Event<float> NormalizedTimeChangedEvent;
  // The countdown reached zero.
  engine::Event<> TimeIsOutEvent;

  // Bar full and shown, state Gray with the gray block. A countdown still running is dropped
  // without a timeout.
  void InitTimer();
  void StartTrackTime();
  // Stops the countdown without a timeout: stop sound, a pulse, then Gray. The bar keeps its
  // value. Nothing without a running countdown.
  void StopTrackTime();
  // Nothing without a running countdown.
  void PauseTrackTime(bool pause);
  // A countdown was started and has neither completed nor been stopped.
  bool IsTracking() const { return static_cast<bool>(_timeStoryboard); }

  float RemainTimeBeforeCrumble() const { return _remainTimeBeforeCrumble; }
  float NormalizedTimeBeforeCrumble() const;
  // Length of the countdown, in whole seconds.
  int CurrentTimeBeforeCrumble() const { return _currentTimeBeforeCrumble; }

  // Setting either adapts the length and clears the other count.
  int SuccessAttempts() const { return _successAttempts; }
  void SetSuccessAttempts(int value);
  int UnsuccessAttempts() const { return _unsuccessAttempts; }
  void SetUnsuccessAttempts(int value);

  TimerState State() const { return _state; }
  // A new colour pauses the countdown for a pulse, then shows its block and resumes; Gray shows at
  // once; the current state again does nothing. A value outside the enumeration is logged and
  // ignored.
  void SetState(TimerState value);

  // The state a bar value shows: above 0.5 Green, above 0.2 Orange, above 0 Red; nothing (the
  // state stays) at 0 or below.
  static std::optional<TimerState> StateForBarValue(float value);
  static const char* SpriteNameOf(TimerState state);

  static void RegisterType(engine::TypeRegistry& registry);

 protected:
  void OnCreate() override;
  virtual void OnNormalizedTimeChangedEvent(float value);
  virtual void OnTimeIsOutEvent();

 private:
  void OnCountdownStep(float value);
  // A pulse of the bar's scale; a pulse still running is dropped first.
  void ScaleAnimation(std::function<void()> onComplete);
  void SetBarShown(bool shown);
  void AdaptTime();
  void SaveTime();
  static void DestroyStoryboard(engine::Handle<Storyboard>& storyboard);

  int _currentTimeBeforeCrumble = DefaultTimeBeforeCrumble;
  float _remainTimeBeforeCrumble = 0.0f;
  int _successAttempts = 0;
  int _unsuccessAttempts = 0;
  TimerState _state = TimerState::Gray;
  engine::Handle<Storyboard> _timeStoryboard;
  engine::Handle<Storyboard> _pulseStoryboard;
};
