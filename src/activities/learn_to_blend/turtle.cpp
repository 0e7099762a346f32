/*
 * Dresses Gusto for a mode, moves him along x over the bridge and lights the letter tiles on the
 * way. The PrepareFor methods set the animator bools, props, start place and size.
 * AnimateMovingAndSayWord then starts the Cross routine, whose storyboard calls FollowTiles on its
 * ticks. _storyboard marks a crossing in progress, and _currentCheckButton is the index of the
 * next tile to light. On arrival Cross clears the walk and stops the moving effect before it hands
 * control to the completion.
 */
#include "activities/learn_to_blend/turtle.h"

#include <memory>

#include "activities/learn_to_blend/learn_to_blend_services.h"
#include "activities/learn_to_blend/mode.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/serialize/type_registry.h"
#include "media/media_player.h"
#include "media/sound_name.h"
#include "timing/double_animation.h"
#include "timing/storyboard.h"
#include "ui_kit/rig_builder.h"

void Turtle::OnCreate() {
  PlayableComponent::OnCreate();
  // The rig's own animator wins; the search through the children is the fallback. EavesAnimator,
  // when the scene leaves it unset, shares the animator found here.
  if (engine::SceneObject* rig = Rig.Get()) _animator = rig->GetComponent<engine::Animator>();
  if (!_animator) _animator = Owner()->GetComponentInChildren<engine::Animator>(true);
  if (!EavesAnimator) EavesAnimator = _animator;
}

void Turtle::OnStart() {
  PlayableComponent::OnStart();
  SetBool(_animator.Get(), TurtleTutorialModeName, true);
  FastenProps();
}

void Turtle::FastenProps() {
  if (_propsFastened) return;
  engine::SceneObject* rigObject = Rig.Get();
  RigBuilder* rig = rigObject ? rigObject->GetComponent<RigBuilder>() : nullptr;
  if (!rig) return;
  // Set as soon as a RigBuilder is found, so a prop whose part is missing is logged once and not
  // tried again. Without a RigBuilder the flag stays false.
  _propsFastened = true;
  // The skateboard is not in this table, so it keeps its parent from the scene.
  const std::pair<engine::SceneObject*, const std::string*> props[] = {
      {Cane.Get(), &CanePart}, {SneakerLeft.Get(), &SneakerLeftPart}, {SneakerRight.Get(), &SneakerRightPart}};
  for (const auto& [prop, part] : props) {
    if (!prop || part->empty()) continue;
    engine::SceneObject* partObject = rig->PartObject(*part);
    if (!partObject) {
      engine::LogError("Turtle: the rig has no part " + *part + " for " + prop->Name());
      continue;
    }
    // The prop's place in the scene is its place relative to the part's joint.
    const glm::vec3 local = prop->LocalPosition();
    // The local position was read before the change of parent and is written back after it, so the
    // same numbers now count from the joint.
    prop->SetParent(partObject, false);
    prop->SetLocalPosition(local);
  }
}

// Skips a missing animator and a bool the animator does not have, so callers can send the whole
// set of bools without knowing which rig is in use.
void Turtle::SetBool(engine::Animator* animator, const char* name, bool value) {
  if (animator && animator->HasParameter(name)) animator->SetBool(name, value);
}

void Turtle::ClearMovingAnimations() {
  engine::Animator* animator = _animator.Get();
  SetBool(animator, TurtleSlowAnimationName, false);
  SetBool(animator, TurtleNormalAnimationName, false);
  SetBool(animator, TurtleFastAnimationName, false);
}

void Turtle::ShowProps(bool cane, bool sneakers, bool skateboard) {
  if (engine::SceneObject* o = Cane.Get()) o->SetActive(cane);
  if (engine::SceneObject* o = SneakerLeft.Get()) o->SetActive(sneakers);
  if (engine::SceneObject* o = SneakerRight.Get()) o->SetActive(sneakers);
  if (engine::SceneObject* o = Skateboard.Get()) o->SetActive(skateboard);
}

// Both Prepared bools off selects the cane; the other two modes turn one of them on. Each
// PrepareFor method writes both, so the bool of the previous mode does not linger.
void Turtle::PrepareForCane() {
  ClearMovingAnimations();
  SetBool(EavesAnimator.Get(), EyesCaneSneakersName, true);
  SetBool(EavesAnimator.Get(), EyesSkateName, false);
  SetBool(_animator.Get(), TurtlePrepareNormalName, false);
  SetBool(_animator.Get(), TurtlePrepareFastName, false);
  SetBool(_animator.Get(), TurtleTutorialModeName, true);
  ShowProps(true, false, false);
  MoveToInitialPosition();
  SetSize(false);
}

void Turtle::PrepareForSneakers() {
  ClearMovingAnimations();
  SetBool(EavesAnimator.Get(), EyesCaneSneakersName, true);
  SetBool(EavesAnimator.Get(), EyesSkateName, false);
  SetBool(_animator.Get(), TurtlePrepareNormalName, true);
  SetBool(_animator.Get(), TurtlePrepareFastName, false);
  ShowProps(false, true, false);
  MoveToInitialPosition();
  SetSize(false);
}

// He keeps the sneakers on while he rides, so two props are shown here.
void Turtle::PrepareForScate() {
  ClearMovingAnimations();
  SetBool(EavesAnimator.Get(), EyesCaneSneakersName, false);
  SetBool(EavesAnimator.Get(), EyesSkateName, true);
  SetBool(_animator.Get(), TurtlePrepareNormalName, false);
  SetBool(_animator.Get(), TurtlePrepareFastName, true);
  ShowProps(false, true, true);
  MoveToInitialPosition();
  SetSize(true);
}

// Does not stop a running crossing, whose next tick would write his x again; call
// StopAllAnimations first. Without a start marker he stays where he is but still counts as being
// at the start.
void Turtle::MoveToInitialPosition() {
  if (engine::SceneObject* start = InitialPositionPoint.Get()) Owner()->SetLocalPosition(start->LocalPosition());
  _atInitialPosition = true;
}

void Turtle::SetSize(bool onSkate) {
  _size = glm::vec2(glm::ivec2(onSkate ? SizeOnSkate : SizeWithCane));
  // His box stands on his feet (the object's origin).
  if (engine::TouchBox* box = TouchBox()) {
    box->SetFitWidget(false);
    box->SetSize(_size * RigScale);
    box->SetCenter(glm::vec3(0.0f, _size.y * RigScale * 0.5f, 0.0f));
  }
  if (engine::SceneObject* rig = Rig.Get()) {
    // Scales by width relative to the cane size: with RigScale 1 the skateboard gives 368 / 354,
    // about 1.04, and the cane gives exactly 1. The scale is computed afresh rather than
    // multiplied onto the old one, so repeated calls do not add up.
    const float scale = RigScale * _size.x / SizeWithCane.x;
    rig->SetLocalScale(glm::vec3(scale, scale, 1.0f));
    const glm::vec3 p = rig->LocalPosition();
    rig->SetLocalPosition(glm::vec3(p.x, onSkate ? SkateRise : 0.0f, p.z));
  }
}

// Joins in the order of Letters and skips tiles that are gone. Cross builds the name of the
// blended sound from the result, so the page must list the tiles in reading order.
std::string Turtle::ItemName() const {
  std::string word;
  for (const auto& letter : Letters)
    if (const Letter* l = letter.Get()) word += l->LetterName();
  return word;
}

void Turtle::AnimateMovingAndSayWord(int durationMilliseconds, bool sayLetterSeparated,
                                     std::function<void()> completion) {
  StartRoutine(Cross(durationMilliseconds, sayLetterSeparated, std::move(completion)));
}

engine::Routine Turtle::Cross(int durationMilliseconds, bool sayLetterSeparated, std::function<void()> completion) {
  const Mode* mode = Mode::CurrentMode();
  MediaPlayer* media = LearnToBlendServices::Media;
  _currentCheckButton = 0;
  _movingEffect = mode ? mode->SoundEffectOnMoving : std::string();
  // A non-empty _movingEffect implies that mode is not null, which makes reading IsAudioClipLooped
  // valid. The name is kept in a member so that the same effect is stopped on arrival even if the
  // current mode has changed by then.
  if (media && !_movingEffect.empty()) media->PlaySoundEffect(_movingEffect, false, mode->IsAudioClipLooped);

  // Two storyboards must not write his x at once, so a new crossing ends the one before it.
  if (Storyboard* old = _storyboard.Get()) GetScene()->Destroy(old);
  auto move = std::make_shared<DoubleAnimation>();
  move->From = Owner()->LocalPosition().x;
  // Without a target he stays in place, but the storyboard still runs its full time and the
  // completion follows.
  move->To = TargetPositionPoint ? TargetPositionPoint->LocalPosition().x : move->From;
  move->Duration = TimeSpan::FromMilliseconds(durationMilliseconds);
  engine::Handle<Turtle> self(this);
  move->Tick += [self, sayLetterSeparated](float x) {
    if (!self) return;
    const glm::vec3 p = self->Owner()->LocalPosition();
    self->Owner()->SetLocalPosition(glm::vec3(x, p.y, p.z));
    self->FollowTiles(x, sayLetterSeparated);
  };
  auto* board = Owner()->AddComponent<Storyboard>();
  board->Children.push_back(move);
  // Tells arrival from being stopped once the wait below ends. It is shared because the board's
  // handler holds it as well as this routine.
  auto completed = std::make_shared<bool>(false);
  board->Completed += [completed](engine::Component*) { *completed = true; };
  _storyboard = board;

  if (!sayLetterSeparated && media)
    media->DeferredSoundPlay(std::string(SoundName::LearnToBlendPrefix) + ItemName() + SoundName::LearnToBlendSkateSuffix,
                             SkateVoiceDelayMilliseconds, true);
  board->Begin();
  if (mode) SetBool(_animator.Get(), mode->AnimationName.c_str(), true);

  co_await StoryboardCompleted(board);
  // Stopped on the way (the page was left): whoever stopped it tidies up.
  if (!*completed) co_return;
  // Reset before the completion runs, so that IsMoving is already false there and the completion
  // may start another crossing.
  _storyboard.Reset();
  // Changes only on arrival: during a crossing IsTurtleAtInitialPosition still returns true, and
  // IsMoving tells the two states apart.
  _atInitialPosition = false;
  ClearMovingAnimations();
  if (media && !_movingEffect.empty()) media->StopSoundEffect(_movingEffect);
  if (completion) completion();
}

// Lights at most one tile per tick, in order, and only the first three of Letters. The index moves
// on only after a tile is lit, so a tile speaks once per crossing.
void Turtle::FollowTiles(float x, bool sayLetterSeparated) {
  const int count = static_cast<int>(Letters.size());
  if (_currentCheckButton <= 2 && _currentCheckButton < count) {
    if (Letter* tile = Letters[static_cast<size_t>(_currentCheckButton)].Get()) {
      const float width = tile->LetterWidget ? static_cast<float>(tile->LetterWidget->Width()) : 0.0f;
      // The factor 1.1 lights a tile a little before he reaches its left edge. With a tile at x
      // 200 and 100 wide the edge is at 150, and the tile lights once x passes about 136.4.
      if (x * 1.1f > tile->Position().x - 0.5f * width) {
        tile->HightlightLetterAndSay(sayLetterSeparated);
        ++_currentCheckButton;
      }
    }
  }
  // Looks at the tile lit last, which goes dark once he is a quarter of Letter::Frame.x past its
  // centre.
  if (_currentCheckButton >= 1 && _currentCheckButton - 1 < count) {
    Letter* passed = Letters[static_cast<size_t>(_currentCheckButton - 1)].Get();
    if (passed && passed->IsHightlighted() && x > passed->Position().x + 0.25f * Letter::Frame.x) passed->Dehightlight();
  }
}

void Turtle::OnPress(bool pressed) {
  if (pressed && Pressed) Pressed();
}

// Letters and Pressed are not registered, because the page sets them at run time.
void Turtle::RegisterType(engine::TypeRegistry& registry) {
  registry.RegisterComponent<Turtle, PlayableComponent>("Turtle")
      .Field("InitialPositionPoint", &Turtle::InitialPositionPoint)
      .Field("TargetPositionPoint", &Turtle::TargetPositionPoint)
      .Field("Rig", &Turtle::Rig)
      .Field("EavesAnimator", &Turtle::EavesAnimator)
      .Field("RigScale", &Turtle::RigScale)
      .Field("SkateRise", &Turtle::SkateRise)
      .Field("Cane", &Turtle::Cane)
      .Field("SneakerLeft", &Turtle::SneakerLeft)
      .Field("SneakerRight", &Turtle::SneakerRight)
      .Field("Skateboard", &Turtle::Skateboard)
      .Field("CanePart", &Turtle::CanePart)
      .Field("SneakerLeftPart", &Turtle::SneakerLeftPart)
      .Field("SneakerRightPart", &Turtle::SneakerRightPart);
}
