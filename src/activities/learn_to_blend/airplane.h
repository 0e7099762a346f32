#pragma once
// The plane that brings the word's picture after the skateboard run: it flies in from
// InitialPoint to CenterPoint (1.5 s, untouchable), says the word and waits, the tap hand coming
// back now and then; tapped, it flies on to EndPoint and lets its picture go. It, its markers and
// its picture's frame move along its local x.
#include <functional>
#include <memory>
#include <string>

#include "activities/common/repeat_hint.h"
#include "activities/learn_to_blend/playable_component.h"
#include "engine/handle.h"
#include "engine/routine.h"
#include "engine/scene_object.h"
#include "engine/ui/ui_texture.h"
#include "timing/storyboard.h"
#include "ui_kit/tap_hand_hint.h"


class Airplane : public PlayableComponent {
 public:
  static constexpr int PlaneAnimationDuration = 1500;  // milliseconds
  static constexpr const char* ImagePath = "Images/Things/";
  // The tap hand: 3 s after the plane has stopped (or as asked), then 7 s after each hint, 3 times.
  static constexpr double HintFirstSeconds = 3.0;
  static constexpr double HintRegularSeconds = 7.0;
  static constexpr int HintMaxCount = 3;
  static constexpr double HintLengthSeconds = 1.5;
  static constexpr double HintAfterTutorialSeconds = 5.0;
  static constexpr double HintInTutorialSeconds = 1.5;

  enum class State { AtStart, FlyingIn, Waiting, FlyingAway };

  const char* TypeName() const override { return "Airplane"; }

  // ---- scene settings
  engine::Handle<engine::SceneObject> InitialPoint;
  engine::Handle<engine::SceneObject> EndPoint;
  engine::Handle<engine::SceneObject> CenterPoint;
  engine::Handle<engine::UiTexture> AnswerTexture;
  engine::Handle<::TapHandHint> TapHandHint;

  // ---- set by the page
  std::string CurrentItemName;
  // When the plane has left.
  std::function<void()> HideCompleted;

  // Flies in with CurrentItemName's picture; the first hand comes sooner while the child is still
  // in the tutorial (as it was before this word's skateboard run).
  void FlyToCenter(bool tutorialFinished);
  void FlyAway();
  void MoveToStartPosition();
  void MoveToEndPosition();
  void StartHandHintFlyAway(TimeSpan firstInterval);
  void StopHandHintFlyAway();
  // Stops every flight, hint and picture: the plane waits at its start, untouchable.
  void Reset();

  State CurrentState() const { return _state; }
  RepeatHint* HandHint() const { return _repeatHandHint.get(); }

  static void RegisterType(engine::TypeRegistry& registry);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnPress(bool pressed) override;

 private:
  engine::Routine FlyIn(bool tutorialFinished);
  engine::Routine FlyOut();
  // The flight along x to `to`; *completed turns true when it has arrived.
  Storyboard* AnimateFlying(float from, float to, std::shared_ptr<bool> completed);
  TimeSpan ShowHand();
  void ReleasePicture();

  std::unique_ptr<RepeatHint> _repeatHandHint;
  engine::Handle<Storyboard> _storyboard;
  engine::TexturePtr _picture;
  engine::RoutineId _flight = 0;
  State _state = State::AtStart;
};
