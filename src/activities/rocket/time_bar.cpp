/*
 * Runs the countdown and the colour pulses as two storyboards that meet in SetState. Call
 * InitTimer for a full gray bar, then StartTrackTime; each tick goes through OnCountdownStep,
 * which sets the fill, tells listeners and picks the colour, and a new colour holds the countdown
 * until its pulse is over. The two storyboard handles are the shared state: an empty one means
 * nothing is running, and a completion from a storyboard no longer held is ignored. The attempt
 * counts change the length, which is meant for the next countdown.
 */
#include "activities/rocket/time_bar.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "activities/rocket/rocket_services.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/serialize/type_registry.h"
#include "media/media_player.h"
#include "storage/options_provider.h"
#include "timing/double_animation.h"
#include "timing/easing_functions.h"
#include "timing/vector3_animation.h"

namespace {
// Below this the bar is empty to the eye and is hidden.
constexpr float kEmptyBar = 0.005f;
}  // namespace

void TimeBar::OnCreate() {
  Component::OnCreate();
  OptionsProvider* options = RocketServices::Options;
  if (!options) return;
  const int stored = options->CurrentTimeToCrumble();
  // A stored 60 becomes 45 and a stored 3 becomes 10. This also keeps the length above zero for
  // the divisions by it; the corrected value is not written back here.
  _currentTimeBeforeCrumble = std::clamp(stored, MinTimeBeforeCrumble, MaxTimeBeforeCrumble);
  if (stored != _currentTimeBeforeCrumble) {
    engine::LogWarning("TimeBar: the stored countdown length " + std::to_string(stored) + " s is outside " +
                       std::to_string(MinTimeBeforeCrumble) + ".." + std::to_string(MaxTimeBeforeCrumble) +
                       " s; using " + std::to_string(_currentTimeBeforeCrumble) + " s");
  }
}

void TimeBar::InitTimer() {
  DestroyStoryboard(_timeStoryboard);
  DestroyStoryboard(_pulseStoryboard);
  // A pulse dropped halfway leaves the object enlarged, so the scale is put back by hand.
  Owner()->SetLocalScale(glm::vec3(1.0f));
  if (ProgressBar) ProgressBar->SetFill(1.0f);
  SetBarShown(true);
  SetState(TimerState::Gray);
  // Already gray on the first round: the block still shows gray, whatever the scene gave it.
  if (BarSprite) BarSprite->SetSpriteName(SpriteNameOf(TimerState::Gray));
}

void TimeBar::StartTrackTime() {
  DestroyStoryboard(_timeStoryboard);
  _remainTimeBeforeCrumble = static_cast<float>(_currentTimeBeforeCrumble);

  auto animation = std::make_shared<DoubleAnimation>();
  animation->From = 1.0f;
  animation->To = 0.0f;
  animation->Duration = TimeSpan::FromSeconds(_currentTimeBeforeCrumble);
  Connect(animation->Tick, [this](float value) { OnCountdownStep(value); });
  auto* storyboard = Owner()->AddComponent<Storyboard>();
  storyboard->Children.push_back(animation);
  Connect(storyboard->Completed, [this](engine::Component* sender) {
    // Should a dropped or replaced countdown still complete, it must not report a timeout for the
    // current one.
    if (_timeStoryboard.Get() != sender) return;
    _timeStoryboard.Reset();  // pause and stop find no countdown from here on
    OnTimeIsOutEvent();
  });
  // Set before Begin, so that a handler running inside Begin already finds the countdown it
  // belongs to.
  _timeStoryboard = storyboard;
  storyboard->Begin();
}

// With a length of 25 s, a value of 0.4 means 10 s left and Orange. The length is read at each
// step while the animation's duration is fixed at the start, so changing the attempt counts in
// mid-countdown would make the reported seconds jump.
void TimeBar::OnCountdownStep(float value) {
  const float length = static_cast<float>(_currentTimeBeforeCrumble);
  _remainTimeBeforeCrumble = value * length;
  if (ProgressBar) ProgressBar->SetFill(value);
  OnNormalizedTimeChangedEvent(_remainTimeBeforeCrumble / length);
  // For 25 s this hides the bar during the last 0.125 s. It is only hidden here; InitTimer shows
  // it again.
  if (std::fabs(value) < kEmptyBar) SetBarShown(false);
  if (std::optional<TimerState> state = StateForBarValue(value)) SetState(*state);
}

void TimeBar::StopTrackTime() {
  if (!_timeStoryboard) return;
  _timeStoryboard->Stop();
  DestroyStoryboard(_timeStoryboard);
  if (MediaPlayer* media = RocketServices::Media; media && !TimerStopSound.empty())
    media->PlaySoundEffect(TimerStopSound, false);
  engine::Handle<TimeBar> self(this);
  // Replaces a colour pulse that may be running, together with its callback. The state keeps its
  // colour until this pulse ends, then turns Gray.
  ScaleAnimation([self] {
    if (self) self->SetState(TimerState::Gray);
  });
}

void TimeBar::PauseTrackTime(bool pause) {
  if (_timeStoryboard) _timeStoryboard->SetEnabled(!pause);
}

float TimeBar::NormalizedTimeBeforeCrumble() const {
  return _remainTimeBeforeCrumble / static_cast<float>(_currentTimeBeforeCrumble);
}

// Takes the new total, not a step: 1 and 2 are only stored, while 3 shortens the length and reads
// back as 0.
void TimeBar::SetSuccessAttempts(int value) {
  _successAttempts = value;
  AdaptTime();
  _unsuccessAttempts = 0;
}

void TimeBar::SetUnsuccessAttempts(int value) {
  _unsuccessAttempts = value;
  AdaptTime();
  _successAttempts = 0;
}

// From 25 s, two timeouts give 30 and three successes give 20. The count starts over even at a
// limit, where the length stays at 45 or 10.
void TimeBar::AdaptTime() {
  if (_unsuccessAttempts > 1) {
    _unsuccessAttempts = 0;
    _currentTimeBeforeCrumble = std::min(_currentTimeBeforeCrumble + TimeStep, MaxTimeBeforeCrumble);
    SaveTime();
  }
  if (_successAttempts > 2) {
    _successAttempts = 0;
    _currentTimeBeforeCrumble = std::max(_currentTimeBeforeCrumble - TimeStep, MinTimeBeforeCrumble);
    SaveTime();
  }
}

void TimeBar::SaveTime() {
  if (OptionsProvider* options = RocketServices::Options) options->SetCurrentTimeToCrumble(_currentTimeBeforeCrumble);
}

void TimeBar::SetState(TimerState value) {
  if (value == _state) return;
  // Looked up before anything changes, so a value outside the enumeration leaves state and sprite
  // alone. The name is a string literal, so the callback below can keep the bare pointer.
  const char* sprite = SpriteNameOf(value);
  if (!sprite) {
    engine::LogError("TimeBar::SetState: " + std::to_string(static_cast<int>(value)) + " is not a timer state");
    return;
  }
  // Set before the pulse, so State() gives the new colour at once while the block changes only
  // when the pulse ends. Asking for the same colour meanwhile returns above instead of restarting
  // the pulse.
  _state = value;
  if (value == TimerState::Gray) {
    // A colour still pulsing in must not show over the gray, nor keep the countdown paused.
    if (_pulseStoryboard) {
      DestroyStoryboard(_pulseStoryboard);
      PauseTrackTime(false);
    }
    if (BarSprite) BarSprite->SetSpriteName(sprite);
    return;
  }
  // Green, Orange and Red each hold the countdown for 0.6 s, so a full run of 25 s lasts about
  // 26.8 s.
  PauseTrackTime(true);
  engine::Handle<TimeBar> self(this);
  ScaleAnimation([self, sprite] {
    if (!self) return;
    if (self->BarSprite) self->BarSprite->SetSpriteName(sprite);
    self->PauseTrackTime(false);
  });
}

// The bounds belong to the lower colour: exactly 0.5 is Orange. At 0 there is no answer, so a
// finished countdown stays Red.
std::optional<TimerState> TimeBar::StateForBarValue(float value) {
  if (value > 0.5f) return TimerState::Green;
  if (value > 0.2f) return TimerState::Orange;
  if (value > 0.0f) return TimerState::Red;
  return std::nullopt;
}

// Null marks a value outside the enumeration; SetState relies on that to refuse it.
const char* TimeBar::SpriteNameOf(TimerState state) {
  switch (state) {
    case TimerState::Gray: return "timerBlockGray";
    case TimerState::Green: return "timerBlockGreen";
    case TimerState::Orange: return "timerBlockOrange";
    case TimerState::Red: return "timerBlockRed";
  }
  return nullptr;
}

// Dropping the earlier pulse also drops its onComplete, so whatever that was to do, such as
// resuming the countdown, must be covered by the new one or by the caller.
void TimeBar::ScaleAnimation(std::function<void()> onComplete) {
  DestroyStoryboard(_pulseStoryboard);
  auto animation = std::make_shared<Vector3Animation>();
  animation->From = glm::vec3(1.0f);
  animation->To = glm::vec3(PulseScale);
  animation->Duration = TimeSpan::FromSeconds(PulseHalfSeconds);
  // Up to 1.2 in 0.3 s and back in another 0.3 s, so a finished pulse leaves the scale at 1.
  animation->AutoReverse = true;
  animation->SetEasingFunction(std::make_shared<QuarticEase>());
  engine::Handle<engine::SceneObject> bar(Owner());
  animation->Tick += [bar](const glm::vec3& scale) {
    if (bar) bar->SetLocalScale(scale);
  };
  auto* storyboard = Owner()->AddComponent<Storyboard>();
  storyboard->Children.push_back(animation);
  Connect(storyboard->Completed, [this, onComplete = std::move(onComplete)](engine::Component* sender) {
    if (_pulseStoryboard.Get() != sender) return;
    // Emptied before the callback, which may call SetState(Gray): that must not take the finished
    // pulse for a running one.
    _pulseStoryboard.Reset();
    onComplete();
  });
  _pulseStoryboard = storyboard;
  storyboard->Begin();
}

void TimeBar::SetBarShown(bool shown) {
  if (!ProgressBar) return;
  engine::SceneObject* barObject = ProgressBar->Owner();
  // Deactivating an object that holds this component would pause the countdown with it.
  if (Owner()->IsChildOf(barObject)) {
    ProgressBar->SetEnabled(shown);
  } else {
    barObject->SetActive(shown);
  }
}

// Resetting the handle is what makes the Completed handlers ignore this storyboard. An empty
// handle is fine.
void TimeBar::DestroyStoryboard(engine::Handle<Storyboard>& storyboard) {
  if (Storyboard* live = storyboard.Get()) {
    if (engine::Scene* scene = live->GetScene()) scene->Destroy(live);
  }
  storyboard.Reset();
}

void TimeBar::OnNormalizedTimeChangedEvent(float value) { NormalizedTimeChangedEvent.Raise(value); }

void TimeBar::OnTimeIsOutEvent() { TimeIsOutEvent.Raise(); }

// Only what a scene sets is registered; the length comes from the options store and the attempt
// counts start at 0 with each new TimeBar.
void TimeBar::RegisterType(engine::TypeRegistry& registry) {
  registry.RegisterEnum<TimerState>("TimerState", {{"Gray", TimerState::Gray},
                                                   {"Green", TimerState::Green},
                                                   {"Orange", TimerState::Orange},
                                                   {"Red", TimerState::Red}});
  registry.RegisterComponent<TimeBar>("TimeBar")
      .Field("ProgressBar", &TimeBar::ProgressBar)
      .Field("BarSprite", &TimeBar::BarSprite)
      .Field("TimerStopSound", &TimeBar::TimerStopSound);
}
