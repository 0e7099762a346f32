#pragma once
// A coloured pot of the magic forest, labelled " _" and the family ending. A right letter dropped
// on it completes the word (the beginning in blue), which grows and is spoken, and the pot bubbles.
// Once the four pots are full the child drags each over the cauldron, where it pours and goes home.
//
// The page moves a dragged pot (CallDrag); the pot's own touch handling only raises its events,
// keeps the class-wide claim (one pot dragged at a time, by the finger that took it) and its depth.
#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "activities/common/draggable_class.h"
#include "engine/anim/animator.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "engine/ui/ui_label.h"
#include "timing/dispatcher_timer.h"
#include "timing/time_span.h"

namespace engine {
class TypeRegistry;
}
class DragHandHint;
class Storyboard;

enum class PotStates { WaitingForLetter = 0, HasCorrectLetter = 1, ReadyToPouring = 2, PouringProcessing = 3, Returned = 4 };
// Yellow and pink pour from the left of the cauldron, blue and brown from the right; the type is
// also the cauldron's colour for the pot.
enum class PotType { Yellow = 0, Pink = 1, Blue = 2, Brown = 3 };

class Pot : public DraggableClass<Pot> {
 public:
  static constexpr int DragDepth = 30;
  static constexpr glm::vec4 LetterBlueColor{15.0f / 255.0f, 15.0f / 255.0f, 1.0f, 1.0f};
  static constexpr glm::vec4 LetterBlackColor{0.0f, 0.0f, 0.0f, 1.0f};
  static constexpr double PouringSoundDelaySeconds = 0.5;
  static constexpr double HandMovingSeconds = 4.0;
  static constexpr float HandCarry = 0.6f;
  // A pot let go away from the cauldron slides home: left anywhere it could end up behind a rock,
  // out of the child's reach, with the round waiting for it.
  static constexpr double SlideHomeSeconds = 0.5;

  const char* TypeName() const override { return "Pot"; }

  static bool EnableTouches() { return TouchesEnabled(); }
  static void SetEnableTouches(bool enabled) { SetTouchesEnabled(enabled); }

  // ---- scene settings
  engine::Handle<engine::Widget> LabelContainer;
  // Pivots: the first part's on its right, the second's on its left; they meet in the middle.
  engine::Handle<engine::UiLabel> FirstPartOfWord;
  engine::Handle<engine::UiLabel> SecondPartOfWord;
  PotType Type = PotType::Yellow;
  // Effects, relative to "Sounds/SoundEffects/".
  std::string BubbleSound;
  std::string PouringSound;

  // Set before the first frame.
  glm::vec2 InitialPosition{0.0f};

  // The toolkit's drag on the pot (screen pixels) and a rock dropped on it; the page handles both.
  engine::Event<Pot&, glm::vec2> Dragged;
  engine::Event<Pot&, engine::SceneObject*> Dropped;

  bool IsValid() const { return LabelContainer && FirstPartOfWord && SecondPartOfWord; }

  PotStates CurrentState() const { return _currentState; }
  void SetCurrentState(PotStates state);
  // The whole word once filled; empty before.
  const std::string& Word() const { return _word; }
  int LabelFontSize() const { return _labelFontSize; }

  void SetFirstAndSecondWordParts(const std::string& first, const std::string& second);
  void UpdateFirstAndSecondWordParts(const std::string& first, const std::string& second);
  void UnificateColorOfWord();
  // The ending swells, then the word; onComplete when it is back to size (about 2.2 s).
  void AnimateEnlargeWord(std::function<void()> onComplete);
  void AnimateHideLabel();
  void AnimateMovingToPoint(TimeSpan duration, TimeSpan timeOffset, glm::vec2 point, std::function<void()> onComplete);
  void ReturnToInitPositionImmediately(std::function<void()> onComplete = {});
  bool IsSlidingHome() const { return _slideHome.Get() != nullptr; }
  // Follows the finger (the page calls it while the pot is dragged).
  void CallDrag(glm::vec2 delta);
  void StartBubble();
  void StartPouring();
  void StartIdle();
  // The hand carries the pot most of the way towards `other`, after beginTime.
  void ShowHandHint(DragHandHint* hand, engine::SceneObject* other, TimeSpan beginTime);
  void StopHintHand();
  void CancelAllAnimations();
  void BringDepthDrag();
  void BringDepthNormal();
  // Holds the class's drag through the current finger (or takes it when free).
  bool ClaimDrag() { return TryClaimDrag(); }

  static void RegisterType(engine::TypeRegistry& registry);

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnPress(bool pressed) override;
  void OnDrag(glm::vec2 delta) override;
  void OnDrop(engine::SceneObject* dragged) override;

 private:
  void Reset();
  void EnsureInitialPosition();
  void LayoutLabels();
  void SetTouchBox(bool on);
  void SetParam(const char* name, bool value);
  void SlideHome();
  void StopSlidingHome();

  std::string _word;
  bool _hasInitialPosition = false;
  PotStates _currentState = PotStates::WaitingForLetter;
  int _labelFontSize = 40;
  float _containerScale = 1.0f;
  engine::Handle<engine::Animator> _animator;
  int _usualDepth = 0;
  engine::Handle<DragHandHint> _handHint;
  engine::Handle<DispatcherTimer> _hintHandDt;
  engine::Handle<Storyboard> _slideHome;
};
