/*
 * Runs one letter rock: dragging its label, sliding it home, turning the stone to swap the letter,
 * and the hand that demonstrates the drag. A press claims the class-wide drag and raises the
 * label, drags move it, and the holding finger's release starts the slide home. A turn is a looped
 * timer that steps through the frames and runs its callbacks at the middle and at the end. _slide
 * and _rotateAnimation hold the current storyboard and timer; their handlers ignore any other
 * sender, so a replaced one changes nothing.
 */
#include "activities/magic_forest/rock.h"

#include "activities/magic_forest/magic_forest_services.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/serialize/type_registry.h"
#include "media/media_player.h"
#include "media/sound_name.h"
#include "timing/vector3_animation.h"
#include "ui_kit/drag_hand_hint.h"
#include "ui_kit/scaler.h"

Rock::FontLayout Rock::FontFor(float scalerScale) {
  if (!(scalerScale > 0.0f)) scalerScale = 1.0f;
  const float a = scalerScale * 1.5f;
  const int size = static_cast<int>(a * static_cast<float>(BaseFontSize));
  const int outline = size < 62 ? 1 : (size <= 130 ? 2 : 3);
  return {size, 1.0f / a, outline};
}

void Rock::OnCreate() {
  DraggableClass::OnCreate();
  Bind();
}

// Takes the label's present depth as the resting one, so it must run while the letter is at rest:
// during a drag it would store DragDepth, and the label would stay raised afterwards.
void Rock::Bind() {
  _animationData = RocksAnimationData::GetData(Id - 1);
  _stoneImage = Owner()->GetComponent<engine::UiSprite>();
  if (engine::UiLabel* label = LetterLabel.Get()) _usualDepth = label->Depth();
}

bool Rock::IsValid() {
  // Settings given after creation (code-built scenes) count too.
  Bind();
  if (!_animationData) engine::LogError("Rock: Id " + std::to_string(Id) + " is not 1 to 4 (" + Owner()->Name() + ")");
  return _animationData && LetterLabel && _stoneImage;
}

void Rock::OnEnable() {
  DraggableClass::OnEnable();
  engine::Handle<Rock> self(this);
  // Each enabling builds a new repeater. Its callback skips the hand while the rock turns or has
  // no letter, but still reports the full hint length. The label is put back at its origin first,
  // so each showing starts from the stone.
  _repeatHandHint = std::make_unique<RepeatHint>(
      Owner(), TimeSpan::FromSeconds(HintFirstSeconds), TimeSpan::FromSeconds(HintRegularSeconds), HintMaxCount,
      [self] {
        if (!self) return TimeSpan::Zero();
        DragHandHint* hand = self->_hintHand.Get();
        engine::UiLabel* label = self->LetterLabel.Get();
        if (hand && label && !self->IsTurning() && !self->_letter.empty()) {
          label->Owner()->SetLocalPosition(glm::vec3(0.0f));
          self->BringLabelDepth(DragDepth);
          hand->Play();
        }
        return TimeSpan::FromSeconds(HintLengthSeconds);
      });
}

void Rock::OnUpdate() {
  DraggableClass::OnUpdate();
  // The font is worked out again on the first update, so a scaler scale set after SetLetter still
  // counts.
  if (_firstUpdate) {
    _firstUpdate = false;
    UpdateFontSize();
  }
}

void Rock::UpdateFontSize() {
  engine::UiLabel* label = LetterLabel.Get();
  if (!label) return;
  const Scaler* scaler = Owner()->GetComponentInParent<Scaler>();
  const FontLayout font = FontFor(scaler ? scaler->Owner()->LocalScale().x : 1.0f);
  label->SetFontSize(font.fontSize);
  label->Owner()->SetLocalScale(glm::vec3(font.labelScale));
  label->SetEffectDistance(glm::vec2(static_cast<float>(font.outline)));
}

void Rock::SetLetter(const std::string& letter) {
  _letter = letter;
  if (engine::UiLabel* label = LetterLabel.Get()) label->SetText(letter);
  UpdateFontSize();
}

void Rock::OnPress(bool pressed) {
  if (!TouchesEnabled()) return;
  DraggableClass::OnPress(pressed);
  if (!pressed) {
    // Only the finger that holds the rock lets it go.
    if (ReleaseDrag()) {
      _letGo = true;
      _letGoFrame = engine::Time().frameCount;
      AnimateLetterToInitPosition();
    }
    return;
  }
  // Another rock is in the child's hand, or this one is turning: nothing moves, nothing sounds.
  if (DraggingObject() || IsTurning() || _letter.empty()) return;
  // A letter caught on its way home must lose its slide first; otherwise the storyboard would keep
  // pulling it from the finger and lower its depth on completion.
  StopSlide();
  BringLabelDepth(DragDepth);
  TryClaimDrag();
  if (MediaPlayer* media = MagicForestServices::Media) media->PlaySound(LetterSoundPrefix + OnPressSoundName);
}

// _letGo is needed beside the frame number, which starts at 0 and would otherwise match frame 0
// with no release at all.
bool Rock::LetGoThisFrame() const {
  const engine::Scene* scene = engine::Scene::Current();
  return _letGo && scene && _letGoFrame == scene->Time().frameCount;
}

void Rock::OnDrag(glm::vec2 delta) {
  if (!TouchesEnabled() || !HoldsDrag()) return;
  DraggableClass::OnDrag(delta);
  engine::UiLabel* label = LetterLabel.Get();
  if (label) label->Owner()->SetPosition(CorrectedPositionWithBorderControl(delta, label->Owner()));
}

// Stops the letter where it is and leaves its depth alone; callers set the depth themselves.
void Rock::StopSlide() {
  if (Storyboard* live = _slide.Get()) GetScene()->Destroy(live);
  _slide.Reset();
}

void Rock::BringLabelDepth(int depth) {
  if (engine::UiLabel* label = LetterLabel.Get()) label->SetDepth(depth);
}

void Rock::AnimateLetterToInitPosition() {
  engine::UiLabel* label = LetterLabel.Get();
  if (!label) return;
  StopSlide();
  auto* board = Owner()->AddComponent<Storyboard>();
  board->Children.push_back(Vector3Animation::MoveLocalPosition(label->Owner(), glm::vec3(0.0f),
                                                                TimeSpan::FromSeconds(SlideHomeSeconds)));
  engine::Handle<Rock> self(this);
  // The label keeps its raised depth until it is home. A board that StopSlide has dropped fails
  // the sender test and cannot lower a letter that was picked up again.
  board->Completed += [self](engine::Component* sender) {
    if (!self || self->_slide.Get() != sender) return;
    self->_slide.Reset();
    self->BringLabelDepth(self->_usualDepth);
  };
  // Stored before Begin, so the Completed handler recognises its board however soon it is raised.
  _slide = board;
  board->Begin();
}

// Snaps the letter and the stone to the resting pose without animation. A turn in progress is not
// stopped here, and its next tick poses both again.
void Rock::SetLetterAndRockToInitPose() {
  StopSlide();
  if (engine::UiLabel* label = LetterLabel.Get()) {
    label->Owner()->SetLocalPosition(glm::vec3(0.0f));
    label->Owner()->SetLocalEulerAngles(glm::vec3(0.0f));
  }
  if (_animationData)
    if (engine::UiSprite* stone = _stoneImage.Get()) stone->SetSpriteName(_animationData->Sprites[0]);
  BringLabelDepth(_usualDepth);
}

void Rock::RotateAndSetLetter(std::function<void()> update, std::function<void()> onComplete) {
  RotatePerformingAction(std::move(update), std::move(onComplete));
}

void Rock::RotateAndRemoveLetter(std::function<void()> onComplete) {
  engine::Handle<Rock> self(this);
  RotatePerformingAction(
      [self] {
        if (self) self->RemoveLetter();
      },
      std::move(onComplete));
}

// Shared by both kinds of turn. Starting a turn while another runs drops the earlier one, and its
// remaining callbacks are never called.
void Rock::RotatePerformingAction(std::function<void()> onMiddle, std::function<void()> onComplete) {
  if (DispatcherTimer* running = _rotateAnimation.Get()) GetScene()->Destroy(running);
  _rotateAnimation.Reset();
  if (!_animationData) {
    // Nothing to show: the letter changes at once and the turn is over.
    if (onMiddle) onMiddle();
    if (onComplete) onComplete();
    return;
  }
  // The child may be holding the letter: it goes home before the stone turns.
  if (DraggingObject() == this) ClearDraggingObject();
  // An interrupted slide no longer restores the depth, so that is done here. The label's position
  // is then set by the first ShowFrame.
  StopSlide();
  BringLabelDepth(_usualDepth);
  _frame = 0;
  auto* timer = Owner()->AddComponent<DispatcherTimer>();
  timer->Interval = TimeSpan::FromMilliseconds(FrameMilliseconds);
  timer->IsLooped = true;
  if (MediaPlayer* media = MagicForestServices::Media)
    media->DeferredSoundPlay(SoundName::MagicForestStonesRotatingEffect, TurningSoundDelayMs, false);
  engine::Handle<Rock> self(this);
  timer->Tick += [self, onMiddle = std::move(onMiddle), onComplete = std::move(onComplete)](engine::Component* sender) {
    if (!self || self->_rotateAnimation.Get() != sender) return;
    // Frames count from 1, so the first tick shows frame 1. The frame is posed before onMiddle
    // runs, which means the letter changes with the label already at its middle angle.
    const int k = ++self->_frame;
    self->ShowFrame(k);
    if (k == RocksAnimationData::MiddleFrame && onMiddle) onMiddle();
    if (k < RocksAnimationData::FramesCount) return;
    self->GetScene()->Destroy(sender);
    // Cleared before onComplete, so IsTurning() is already false there and the callback can start
    // another turn without its new timer being forgotten.
    self->_rotateAnimation.Reset();
    if (onComplete) {
      if (MediaPlayer* media = MagicForestServices::Media) media->StopSound(SoundName::MagicForestStonesRotatingEffect);
      onComplete();
    }
  };
  _rotateAnimation = timer;
  timer->Begin();
}

// k runs from 1 to FramesCount and indexes the tables at k - 1; frame 1 uses Sprites[0], the same
// picture as the resting pose. _animationData must be set, which RotatePerformingAction checks
// before it starts the timer.
void Rock::ShowFrame(int k) {
  const auto i = static_cast<size_t>(k - 1);
  if (engine::UiLabel* label = LetterLabel.Get()) {
    label->Owner()->SetLocalPosition(glm::vec3(_animationData->LabelPositons[i], 0.0f, 0.0f));
    label->Owner()->SetLocalEulerAngles(glm::vec3(0.0f, static_cast<float>(_animationData->LabelAngles[i]), 0.0f));
  }
  if (engine::UiSprite* stone = _stoneImage.Get()) stone->SetSpriteName(_animationData->Sprites[i]);
}

void Rock::ShowHandHint(DragHandHint* hand, engine::SceneObject* destinationOfHand, TimeSpan beginTime) {
  _hintHand = hand;
  _hintDestination = destinationOfHand;
  engine::UiLabel* label = LetterLabel.Get();
  if (!hand || !destinationOfHand || !label) return;
  engine::Handle<Rock> self(this);
  hand->Unpressed = [self] {
    if (self) self->AnimateLetterToInitPosition();
  };
  // Both end points are read once, here; call this again if the rock or the destination has moved.
  // Init only prepares the hand, and the repeater's callback plays it.
  hand->Init(glm::vec2(Owner()->Position()), glm::vec2(destinationOfHand->Position()),
             TimeSpan::FromSeconds(HandMovingSeconds), label->Owner(), false, TimeSpan::Zero(), false);
  if (_repeatHandHint) _repeatHandHint->StartWithFirstInterval(beginTime);
}

void Rock::StopHandHint() {
  if (DragHandHint* hand = _hintHand.Get()) hand->Stop();
  if (_repeatHandHint) _repeatHandHint->Stop();
}

// Cancelled work does not finish: a turn's onComplete is not called, and the label keeps the pose
// and depth it had. SetLetterAndRockToInitPose restores those.
void Rock::CancelAllAnimations() {
  engine::Scene* scene = GetScene();
  for (DispatcherTimer* timer : Owner()->GetComponents<DispatcherTimer>()) scene->Destroy(timer);
  for (Storyboard* board : Owner()->GetComponents<Storyboard>()) scene->Destroy(board);
  _rotateAnimation.Reset();
  _slide.Reset();
}

void Rock::RegisterType(engine::TypeRegistry& registry) {
  registry.RegisterComponent<Rock, DraggableObject>("Rock")
      .Field("Id", &Rock::Id)
      .Field("LetterLabel", &Rock::LetterLabel);
}
