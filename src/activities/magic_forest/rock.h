#pragma once
// A letter rock of the magic forest. The child drags its letter (the label, not the stone) onto a
// pot; on release the letter slides home unless the page took it. Between pots the rock turns
// over (nine frames of 150 ms) and shows a new letter, which changes while the label is edge-on.
//
// A turning rock ignores presses: a press never stops a turn, so no rock is left without its
// letter. Touches are class-wide (one rock dragged at a time, by one finger).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "activities/common/draggable_class.h"
#include "activities/common/repeat_hint.h"
#include "activities/magic_forest/magic_forest_data_manager.h"
#include "engine/handle.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_sprite.h"
#include "timing/dispatcher_timer.h"
#include "timing/storyboard.h"
#include "timing/time_span.h"

namespace engine {
class TypeRegistry;
}
class DragHandHint;

class Rock : public DraggableClass<Rock> {
 public:
  static constexpr int DragDepth = 30;
  static constexpr int FrameMilliseconds = 150;
  static constexpr int TurningSoundDelayMs = 500;
  static constexpr double SlideHomeSeconds = 0.5;
  static constexpr double HandMovingSeconds = 2.7;
  static constexpr double HintFirstSeconds = 2.0;
  static constexpr double HintRegularSeconds = 7.0;
  static constexpr double HintLengthSeconds = 5.0;
  static constexpr int HintMaxCount = 3;
  static constexpr int BaseFontSize = 125;
  static constexpr const char* LetterSoundPrefix = "shared/sounds/sound_";

  struct FontLayout {
    int fontSize;
    float labelScale;
    int outline;
  };
  // The letter's font for the parent scaler's x scale (none or 0: 1), drawn at 1.5 times that
  // and scaled back so the glyphs stay sharp; the outline grows with the size.
  static FontLayout FontFor(float scalerScale);

  const char* TypeName() const override { return "Rock"; }

  static bool EnableTouches() { return TouchesEnabled(); }
  static void SetEnableTouches(bool enabled) { SetTouchesEnabled(enabled); }

  // ---- scene settings
  // 1 to 4: which turning frames the stone uses.
  int Id = 1;
  engine::Handle<engine::UiLabel> LetterLabel;
  // The letter whose sound a press plays.
  std::string OnPressSoundName;

  // An Id outside 1 to 4, or no label or stone: the page refuses the activity.
  bool IsValid();

  const std::string& Letter() const { return _letter; }
  // Also shows it on the label.
  void SetLetter(const std::string& letter);
  void RemoveLetter() { SetLetter(""); }

  void SetLetterAndRockToInitPose();
  void AnimateLetterToInitPosition();
  // Turns over; update runs while the label is edge-on, onComplete at the end (which also stops
  // the turning sound; without it the sound plays to its end).
  void RotateAndSetLetter(std::function<void()> update, std::function<void()> onComplete);
  void RotateAndRemoveLetter(std::function<void()> onComplete);
  bool IsTurning() const { return static_cast<bool>(_rotateAnimation); }
  // The child let go of the letter in this frame (the finger that held it): a drop of this rock
  // on a pot counts only then, not for a rock pressed while another was in the hand.
  bool LetGoThisFrame() const;
  // The turning frame shown last (0 before the first).
  int TurningFrame() const { return _frame; }

  // The hand carries the letter to the destination, first after beginTime, then repeating.
  void ShowHandHint(DragHandHint* hand, engine::SceneObject* destinationOfHand, TimeSpan beginTime);
  void StopHandHint();
  RepeatHint* HandHintRepeat() const { return _repeatHandHint.get(); }
  // Every timer and storyboard on the rock (a turn too): for leaving the page.
  void CancelAllAnimations();

  static void RegisterType(engine::TypeRegistry& registry);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnUpdate() override;
  void OnPress(bool pressed) override;
  void OnDrag(glm::vec2 delta) override;

 private:
  void Bind();
  void UpdateFontSize();
  void RotatePerformingAction(std::function<void()> onMiddle, std::function<void()> onComplete);
  void ShowFrame(int k);
  void StopSlide();
  void BringLabelDepth(int depth);

  engine::Handle<engine::UiSprite> _stoneImage;
  int _usualDepth = 0;
  engine::Handle<DispatcherTimer> _rotateAnimation;
  engine::Handle<Storyboard> _slide;
  const RocksAnimationData* _animationData = nullptr;
  std::string _letter;
  bool _firstUpdate = true;
  uint64_t _letGoFrame = 0;
  bool _letGo = false;
  int _frame = 0;
  engine::Handle<DragHandHint> _hintHand;
  engine::Handle<engine::SceneObject> _hintDestination;
  std::unique_ptr<RepeatHint> _repeatHandHint;
};
