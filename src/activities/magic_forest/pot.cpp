/*
 * Runs one pot: its word labels, its dragging and its animations. The state set from outside
 * decides when the pot resets and whether a press may lift it, while drags and drops are only
 * passed on as events for a listener to act on. Movements, swells and fades are storyboards added
 * to the pot's own object, where the label layout can notice them and a cancel can find them.
 * Callbacks hold handles rather than raw pointers, because the pot or its labels may be gone when
 * they run. Labels are laid out again every frame.
 */
#include "activities/magic_forest/pot.h"

#include "activities/common/scene_object_extended_method.h"
#include "activities/magic_forest/magic_forest_services.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/serialize/type_registry.h"
#include "engine/ui/touch_box.h"
#include "engine/ui/ui_sprite.h"
#include "media/media_player.h"
#include "timing/double_animation.h"
#include "timing/storyboard.h"
#include "timing/vector3_animation.h"
#include "ui_kit/drag_hand_hint.h"
#include "ui_kit/scaler.h"

namespace {
constexpr double SwellSeconds = 0.5;
// The ending swells for 0.5 s and takes 0.5 s to return, so it is done at 1.0 s, before the whole
// word starts to grow.
constexpr double WordSwellStartSeconds = 1.2;
// Equals the start of the growth plus its length, 1.2 + 0.5. Change one of the three and the word
// jumps or pauses between growing and shrinking.
constexpr double WordShrinkStartSeconds = 1.7;
constexpr float Swell = 1.5f;
constexpr double HideLabelSeconds = 1.0;
constexpr double HideLabelStartSeconds = 0.2;

// Start delays are given to animations as a negative BeginTime: After(1.2) is -1.2 s.
TimeSpan After(double seconds) { return TimeSpan::FromSeconds(-seconds); }
}  // namespace

// The usual depth has to be read here, before a drag raises the pot, because BringDepthNormal
// returns to this value.
void Pot::OnCreate() {
  DraggableClass::OnCreate();
  EnsureInitialPosition();
  _animator = Owner()->GetComponent<engine::Animator>();
  if (auto* sprite = Owner()->GetComponentInChildren<engine::UiSprite>(true)) _usualDepth = sprite->Depth();
}

void Pot::OnStart() {
  DraggableClass::OnStart();
  EnsureInitialPosition();
}

// Every user of InitialPosition that moves the pot calls this first, so the earliest caller fixes
// the home position and later calls change nothing.
void Pot::EnsureInitialPosition() {
  // Taken once, before anything moves the pot: the page may reset the pots before their first frame.
  if (_hasInitialPosition) return;
  _hasInitialPosition = true;
  InitialPosition = glm::vec2(Owner()->LocalPosition());
}

void Pot::OnUpdate() {
  DraggableClass::OnUpdate();
  LayoutLabels();
}

// Sizes the font up and the container down by the same factor, so the word keeps its size while
// the glyphs are made larger. For a width of 200 under a Scaler of 2, the factor is 3, the font 3
// * 66 = 198 and the container scale 1/3, which nets 66 again. Does nothing unless the container
// and both labels exist.
void Pot::LayoutLabels() {
  engine::Widget* container = LabelContainer.Get();
  engine::UiLabel* first = FirstPartOfWord.Get();
  engine::UiLabel* second = SecondPartOfWord.Get();
  if (!container || !first || !second) return;
  const Scaler* scaler = Owner()->GetComponentInParent<Scaler>();
  float scale = scaler ? scaler->Owner()->LocalScale().x : 1.0f;
  // Written as a negated comparison so that NaN is caught along with zero and negative scales; the
  // factor is a divisor below.
  if (!(scale > 0.0f)) scale = 1.0f;
  const float a = scale * 1.5f;
  const int width = container->Width();
  _labelFontSize = static_cast<int>(a * static_cast<float>(static_cast<int>(static_cast<float>(width) * 0.33f)));
  _containerScale = 1.0f / a;
  // The swelling word owns the container's scale while it runs.
  if (!Owner()->GetComponent<Storyboard>()) container->Owner()->SetLocalScale(glm::vec3(_containerScale));
  first->SetFontSize(_labelFontSize);
  second->SetFontSize(_labelFontSize);
  const float fw = first->PrintedSize().x;
  const float sw = second->PrintedSize().x;
  // This is the seam between the two parts, placed so that the whole word is centred. With a width
  // of 200 and parts of 40 and 60, the margin is 50 and the seam 40 + 50 - 100 = -10. Both labels
  // get this same x, so the first has to extend left from it and the second right.
  const float x = fw + static_cast<float>(static_cast<int>((static_cast<float>(width) - fw - sw) * 0.5f)) -
                  static_cast<float>(width) * 0.5f;
  const float y = first->Owner()->LocalPosition().y;
  first->Owner()->SetLocalPosition(glm::vec3(x, y, 0.0f));
  second->Owner()->SetLocalPosition(glm::vec3(x, y, 0.0f));
}

void Pot::SetTouchBox(bool on) {
  if (auto* box = Owner()->GetComponent<engine::TouchBox>()) box->SetEnabled(on);
}

// Returned switches the touch box off, and WaitingForLetter restores the pot before switching it
// on. Any other state is only stored and leaves the touch box as it was.
void Pot::SetCurrentState(PotStates state) {
  _currentState = state;
  if (state == PotStates::Returned) SetTouchBox(false);
  if (state == PotStates::WaitingForLetter) {
    Reset();
    SetTouchBox(true);
  }
}

// Undoes what a round did to the pot: colours, the faded alpha, scales, the word, the bubbling and
// the position. Of the running storyboards only the slide home is stopped here; others keep
// writing scale or alpha until CancelAllAnimations removes them.
void Pot::Reset() {
  for (engine::UiLabel* label : {FirstPartOfWord.Get(), SecondPartOfWord.Get()}) {
    if (!label) continue;
    label->SetColor(LetterBlackColor);
    label->SetAlpha(1.0f);
    label->SetFontSize(_labelFontSize);
    label->Owner()->SetLocalScale(glm::vec3(1.0f));
  }
  _word.clear();
  if (engine::Widget* container = LabelContainer.Get()) {
    container->Owner()->SetActive(true);
    container->Owner()->SetLocalScale(glm::vec3(_containerScale));
  }
  if (MediaPlayer* media = MagicForestServices::Media; media && !BubbleSound.empty()) media->StopSoundEffect(BubbleSound);
  StartIdle();
  ReturnToInitPositionImmediately();
}

// Leaves the stored word alone, so a placeholder such as " _" never becomes part of Word().
void Pot::SetFirstAndSecondWordParts(const std::string& first, const std::string& second) {
  if (engine::UiLabel* label = FirstPartOfWord.Get()) {
    label->SetText(first);
    label->SetColor(LetterBlackColor);
  }
  if (engine::UiLabel* label = SecondPartOfWord.Get()) {
    label->SetText(second);
    label->SetColor(LetterBlackColor);
  }
}

// Blue must be set last, because setting the parts paints both black. The ending stays black until
// its swell in AnimateEnlargeWord has finished.
void Pot::UpdateFirstAndSecondWordParts(const std::string& first, const std::string& second) {
  _word = first + second;
  SetFirstAndSecondWordParts(first, second);
  if (engine::UiLabel* label = FirstPartOfWord.Get()) label->SetColor(LetterBlueColor);
}

void Pot::UnificateColorOfWord() {
  if (engine::UiLabel* label = FirstPartOfWord.Get()) label->SetColor(LetterBlueColor);
  if (engine::UiLabel* label = SecondPartOfWord.Get()) label->SetColor(LetterBlueColor);
}

// Plays two storyboards side by side: the ending swells first, then the container with the whole
// word. onComplete follows the second, about 2.2 s after the start (1.7 + 0.5).
void Pot::AnimateEnlargeWord(std::function<void()> onComplete) {
  engine::Handle<Pot> self(this);
  if (engine::UiLabel* ending = SecondPartOfWord.Get()) {
    auto swell = std::make_shared<DoubleAnimation>();
    swell->From = 1.0f;
    swell->To = Swell;
    swell->Duration = TimeSpan::FromSeconds(SwellSeconds);
    swell->AutoReverse = true;
    swell->Tick += [h = engine::Handle<engine::SceneObject>(ending->Owner())](float v) {
      if (h) h->SetLocalScale(glm::vec3(v, v, 1.0f));
    };
    // The board goes on the pot, not on the label, so that LayoutLabels and CancelAllAnimations
    // can see it.
    auto* board = Owner()->AddComponent<Storyboard>();
    board->Children.push_back(swell);
    board->Completed += [self](engine::Component*) {
      if (self) self->UnificateColorOfWord();
    };
    board->Begin();
  }
  engine::Widget* container = LabelContainer.Get();
  // Without a container there is nothing to wait for, so onComplete runs at once, even if the
  // ending is still swelling.
  if (!container) {
    if (onComplete) onComplete();
    return;
  }
  // Taken once, so growth and shrinkage share the same base: from a scale of 1/3 the word grows to
  // 0.5 and comes back.
  const float s = _containerScale;
  auto tick = [h = engine::Handle<engine::SceneObject>(container->Owner())](float v) {
    if (h) h->SetLocalScale(glm::vec3(v, v, 1.0f));
  };
  auto grow = std::make_shared<DoubleAnimation>();
  grow->From = s;
  grow->To = s * Swell;
  grow->Duration = TimeSpan::FromSeconds(SwellSeconds);
  grow->BeginTime = After(WordSwellStartSeconds);
  grow->Tick += tick;
  auto shrink = std::make_shared<DoubleAnimation>();
  shrink->From = s * Swell;
  shrink->To = s;
  shrink->Duration = TimeSpan::FromSeconds(SwellSeconds);
  shrink->BeginTime = After(WordShrinkStartSeconds);
  shrink->Tick += tick;
  auto* board = Owner()->AddComponent<Storyboard>();
  board->Children = {grow, shrink};
  // onComplete runs without a check that the pot still exists, so it has to guard whatever it
  // captures.
  board->Completed += [onComplete = std::move(onComplete)](engine::Component*) {
    if (onComplete) onComplete();
  };
  board->Begin();
}

// The labels are fully transparent after 1.2 s and stay so until Reset restores their alpha.
void Pot::AnimateHideLabel() {
  auto* board = Owner()->AddComponent<Storyboard>();
  for (engine::UiLabel* label : {FirstPartOfWord.Get(), SecondPartOfWord.Get()}) {
    if (!label) continue;
    auto fade = std::make_shared<DoubleAnimation>();
    fade->From = 1.0f;
    fade->To = 0.0f;
    fade->Duration = TimeSpan::FromSeconds(HideLabelSeconds);
    fade->BeginTime = After(HideLabelStartSeconds);
    fade->Tick += [h = engine::Handle<engine::UiLabel>(label)](float v) {
      if (h) h->SetAlpha(v);
    };
    board->Children.push_back(fade);
  }
  board->Begin();
}

// The point is in the parent's local coordinates, and a positive timeOffset delays the start.
// Depth returns to normal before onComplete, so the callback may raise the pot again.
void Pot::AnimateMovingToPoint(TimeSpan duration, TimeSpan timeOffset, glm::vec2 point, std::function<void()> onComplete) {
  auto move = Vector3Animation::MoveLocalPosition(Owner(), glm::vec3(point, 0.0f), duration);
  move->BeginTime = TimeSpan::FromSeconds(-timeOffset.TotalSeconds());
  auto* board = Owner()->AddComponent<Storyboard>();
  board->Children.push_back(move);
  engine::Handle<Pot> self(this);
  board->Completed += [self, onComplete = std::move(onComplete)](engine::Component*) {
    if (!self) return;
    self->BringDepthNormal();
    if (onComplete) onComplete();
  };
  board->Begin();
}

// The slide must be stopped first, or its storyboard would go on moving the pot after the jump.
// onComplete runs before this method returns.
void Pot::ReturnToInitPositionImmediately(std::function<void()> onComplete) {
  StopSlidingHome();
  EnsureInitialPosition();
  Owner()->SetLocalPosition(glm::vec3(InitialPosition, 0.0f));
  BringDepthNormal();
  if (onComplete) onComplete();
}

void Pot::OnPress(bool pressed) {
  if (!TouchesEnabled()) return;
  // Only in this state does a press lift the pot or a release send it home; the base class gets
  // the event in every state.
  if (_currentState == PotStates::ReadyToPouring) {
    if (pressed) {
      // A further press during a drag must not disturb the depth or the movement.
      if (!DraggingObject()) {
        // Caught on its way home: the finger takes it from where it is.
        StopSlidingHome();
        BringDepthDrag();
      }
    } else if (ReleaseDrag()) {
      SlideHome();
    }
  }
  DraggableClass::OnPress(pressed);
}

// Stopping an earlier slide first keeps two storyboards from moving the pot at once. The new one
// is remembered in _slideHome so that a press can catch the pot midway.
void Pot::SlideHome() {
  StopSlidingHome();
  EnsureInitialPosition();
  // Above the rocks all the way; the normal depth once home.
  auto move = Vector3Animation::MoveLocalPosition(Owner(), glm::vec3(InitialPosition, 0.0f), TimeSpan::FromSeconds(SlideHomeSeconds));
  auto* board = Owner()->AddComponent<Storyboard>();
  board->Children.push_back(move);
  engine::Handle<Pot> self(this);
  board->Completed += [self](engine::Component*) {
    if (!self) return;
    // Clears the handle so that a later StopSlidingHome does not destroy a finished board.
    self->_slideHome.Reset();
    self->BringDepthNormal();
  };
  _slideHome = board;
  board->Begin();
}

// Removes this one storyboard and leaves a swelling word running. The pot stays where it is at its
// current depth, so the caller sets both as needed.
void Pot::StopSlidingHome() {
  if (Storyboard* board = _slideHome.Get()) board->GetScene()->Destroy(board);
  _slideHome.Reset();
}

// The pot does not move by itself: a listener to Dragged decides, and CallDrag carries out the
// move.
void Pot::OnDrag(glm::vec2 delta) {
  if (!TouchesEnabled()) return;
  Dragged.Raise(*this, delta);
}

void Pot::OnDrop(engine::SceneObject* dragged) { Dropped.Raise(*this, dragged); }

// The position is set after the base class has handled the delta, so the border-controlled one is
// what remains.
void Pot::CallDrag(glm::vec2 delta) {
  DraggableObject::OnDrag(delta);
  Owner()->SetPosition(CorrectedPositionWithBorderControl(delta));
}

void Pot::SetParam(const char* name, bool value) {
  if (engine::Animator* animator = _animator.Get()) animator->SetBool(name, value);
}

// This and the two methods below set all three flags together, so that exactly one is true and no
// earlier request lingers in the animator.
void Pot::StartIdle() {
  SetParam("StartBubble", false);
  SetParam("StartPouring", false);
  SetParam("BackToIdle", true);
}

// The sound is ended by StartPouring or by Reset, not here.
void Pot::StartBubble() {
  if (MediaPlayer* media = MagicForestServices::Media; media && !BubbleSound.empty())
    media->PlaySoundEffect(BubbleSound, false, true);
  SetParam("StartBubble", true);
  SetParam("StartPouring", false);
  SetParam("BackToIdle", false);
}

void Pot::StartPouring() {
  if (MediaPlayer* media = MagicForestServices::Media; media && !BubbleSound.empty()) media->StopSoundEffect(BubbleSound);
  if (!PouringSound.empty()) {
    // The name is copied so that the delayed call does not depend on the pot. The player is
    // likewise looked up again when the delay ends, as it may have been unset.
    const std::string sound = PouringSound;
    SceneObjectExtendedMethod::PerformAfterDelay(
        Owner(),
        [sound] {
          if (MediaPlayer* media = MagicForestServices::Media) media->PlaySoundEffect(sound, false);
        },
        TimeSpan::FromSeconds(PouringSoundDelaySeconds));
  }
  SetParam("StartBubble", false);
  SetParam("StartPouring", true);
  SetParam("BackToIdle", false);
}

// Replaces any earlier hint, then waits beginTime before the hand appears. A null hand or target
// just leaves the earlier hint stopped.
void Pot::ShowHandHint(DragHandHint* hand, engine::SceneObject* other, TimeSpan beginTime) {
  StopHintHand();
  _handHint = hand;
  if (!hand || !other) return;
  auto* timer = Owner()->AddComponent<DispatcherTimer>();
  timer->Interval = beginTime;
  engine::Handle<Pot> self(this);
  engine::Handle<engine::SceneObject> target(other);
  timer->Tick += [self, target](engine::Component* sender) {
    if (!self) return;
    // Destroying the timer on its first tick makes it fire once; the handle is cleared with it so
    // StopHintHand has nothing left to destroy.
    sender->GetScene()->Destroy(sender);
    self->_hintHandDt.Reset();
    DragHandHint* h = self->_handHint.Get();
    // Touches stay as the page has them: another pot may be pouring.
    if (!h || !target || self->_currentState != PotStates::ReadyToPouring) return;
    // Positions are read when the hand starts, not when the hint was requested, so a pot moved
    // meanwhile is still met. HandCarry is the share of the way covered: at 0.5, a pot at x 100
    // and a target at 300 would end the move at 200.
    const glm::vec2 from(self->Owner()->Position());
    const glm::vec2 to = from + (glm::vec2(target->Position()) - from) * HandCarry;
    // The hint is given the pot's object to work with, so the pot is put back home when the hand
    // lets go.
    h->Unpressed = [self] {
      if (self) self->ReturnToInitPositionImmediately();
    };
    h->Init(from, to, TimeSpan::FromSeconds(HandMovingSeconds), self->Owner(), false, TimeSpan::Zero(), false);
    h->Play();
  };
  _hintHandDt = timer;
  timer->Begin();
}

// Covers both stages of a hint: the hand already showing and the timer still waiting to show it.
void Pot::StopHintHand() {
  if (DragHandHint* hand = _handHint.Get()) hand->Stop();
  if (DispatcherTimer* timer = _hintHandDt.Get()) GetScene()->Destroy(timer);
  _hintHandDt.Reset();
}

// Destroys every timer and storyboard on the pot's object, whoever added them. Nothing is put
// back: scale, alpha and position stay as they were at that moment, and Reset restores them. A
// hand already showing is not stopped here; that takes StopHintHand.
void Pot::CancelAllAnimations() {
  engine::Scene* scene = GetScene();
  for (DispatcherTimer* timer : Owner()->GetComponents<DispatcherTimer>()) scene->Destroy(timer);
  for (Storyboard* board : Owner()->GetComponents<Storyboard>()) scene->Destroy(board);
  _hintHandDt.Reset();
  _slideHome.Reset();
}

void Pot::BringDepthDrag() { SceneObjectExtendedMethod::BringDepthToLevel(Owner(), DragDepth, true); }
void Pot::BringDepthNormal() { SceneObjectExtendedMethod::BringDepthToLevel(Owner(), _usualDepth, true); }

// The strings are the names scenes use for these fields and enum values, so renaming a member must
// leave its string as it is.
void Pot::RegisterType(engine::TypeRegistry& registry) {
  registry.RegisterEnum<PotType>("PotType", {{"Yellow", PotType::Yellow},
                                             {"Pink", PotType::Pink},
                                             {"Blue", PotType::Blue},
                                             {"Brown", PotType::Brown}});
  registry.RegisterComponent<Pot, DraggableObject>("Pot")
      .Field("LabelContainer", &Pot::LabelContainer)
      .Field("FirstPartOfWord", &Pot::FirstPartOfWord)
      .Field("SecondPartOfWord", &Pot::SecondPartOfWord)
      .Field("Type", &Pot::Type)
      .Field("BubbleSound", &Pot::BubbleSound)
      .Field("PouringSound", &Pot::PouringSound);
}
