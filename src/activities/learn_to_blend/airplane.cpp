/*
 * Runs the picture plane as a small state machine: at the start, flying in, waiting, flying away.
 * Each flight is a coroutine that starts a storyboard along x and waits for it, and _flight holds
 * the one that is current. FlyIn loads the picture and opens the plane to touch once it has
 * arrived; a press in that state starts FlyOut, which drops the picture, returns the plane to its
 * start and calls HideCompleted. Reset cuts through all of this from any state.
 */
#include "activities/learn_to_blend/airplane.h"

#include "activities/learn_to_blend/learn_to_blend_services.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/serialize/type_registry.h"
#include "media/media_player.h"
#include "media/sound_name.h"
#include "resources/resources_loader_base.h"
#include "timing/double_animation.h"
#include "timing/storyboard.h"

void Airplane::OnCreate() {
  PlayableComponent::OnCreate();
  engine::Handle<Airplane> self(this);
  // The hint calls back through a handle, so a callback arriving after the plane has gone yields a
  // zero length instead of touching a dead object.
  _repeatHandHint = std::make_unique<RepeatHint>(Owner(), TimeSpan::FromSeconds(HintFirstSeconds),
                                                 TimeSpan::FromSeconds(HintRegularSeconds), HintMaxCount,
                                                 [self] { return self ? self->ShowHand() : TimeSpan::Zero(); });
}

void Airplane::OnEnable() {
  PlayableComponent::OnEnable();
  MoveToStartPosition();
}

void Airplane::MoveToStartPosition() {
  if (engine::SceneObject* start = InitialPoint.Get()) Owner()->SetLocalPosition(start->LocalPosition());
}

void Airplane::MoveToEndPosition() {
  if (engine::SceneObject* end = EndPoint.Get()) Owner()->SetLocalPosition(end->LocalPosition());
}

void Airplane::FlyToCenter(bool tutorialFinished) {
  // Stopping the previous routine keeps two flights from changing the state and the picture in
  // turn.
  StopRoutine(_flight);
  _flight = StartRoutine(FlyIn(tutorialFinished));
}

void Airplane::FlyAway() {
  StopRoutine(_flight);
  _flight = StartRoutine(FlyOut());
}

engine::Routine Airplane::FlyIn(bool tutorialFinished) {
  _state = State::FlyingIn;
  MediaPlayer* media = LearnToBlendServices::Media;
  if (media) media->PlaySoundEffect(SoundName::LearnToBlendPlaneEffect, false, true);
  // The previous word's picture is given back before _picture is overwritten, since that member is
  // what ReleasePicture unloads from.
  ReleasePicture();
  const std::string path = ImagePath + CurrentItemName;
  _picture = ResourcesLoaderBase::Current().Load<engine::Texture>(path);
  if (!_picture) engine::LogError("Airplane: missing picture " + path);
  if (engine::UiTexture* picture = AnswerTexture.Get()) picture->SetTexture(_picture);

  SetIsUserInteractionEnabled(false);
  // The routine can resume because the storyboard ended in some other way than by arriving. This
  // flag, set only by the Completed event, tells the two apart; it is shared so that it outlives
  // whichever of the routine and the event handler goes first.
  auto completed = std::make_shared<bool>(false);
  // Without a CenterPoint the flight goes from x to the same x: the plane stays in place, but the
  // word still follows after the usual duration.
  Storyboard* board = AnimateFlying(Owner()->LocalPosition().x,
                                    CenterPoint ? CenterPoint->LocalPosition().x : Owner()->LocalPosition().x, completed);
  co_await StoryboardCompleted(board);
  if (!*completed) co_return;
  if (media) media->PlaySound(SoundName::SharedWordsPrefix + CurrentItemName, true);
  StartHandHintFlyAway(TimeSpan::FromSeconds(tutorialFinished ? HintAfterTutorialSeconds : HintInTutorialSeconds));
  // Presses count only from here on, because OnPress checks for Waiting as well as relying on the
  // touch switch.
  _state = State::Waiting;
  SetIsUserInteractionEnabled(true);
}

engine::Routine Airplane::FlyOut() {
  _state = State::FlyingAway;
  // The hand would otherwise keep pointing at a plane that is leaving.
  StopHandHintFlyAway();
  MediaPlayer* media = LearnToBlendServices::Media;
  if (media) {
    media->StopSoundEffect(SoundName::LearnToBlendPlaneEffect);
    media->PlaySoundEffect(SoundName::LearnToBlendPlaneAwayEffect, false, false);
  }
  SetIsUserInteractionEnabled(false);
  auto completed = std::make_shared<bool>(false);
  Storyboard* board = AnimateFlying(Owner()->LocalPosition().x,
                                    EndPoint ? EndPoint->LocalPosition().x : Owner()->LocalPosition().x, completed);
  co_await StoryboardCompleted(board);
  if (!*completed) co_return;
  ReleasePicture();
  _state = State::AtStart;
  // Back at the start before the page goes on, so that the next word's plane flies in from there.
  MoveToStartPosition();
  SetIsUserInteractionEnabled(true);
  if (media) media->StopSoundEffect(SoundName::LearnToBlendPlaneAwayEffect);
  // Called last, when the state, the position and the picture are already those of a fresh plane,
  // so the callback may start the next step at once.
  if (HideCompleted) HideCompleted();
}

Storyboard* Airplane::AnimateFlying(float from, float to, std::shared_ptr<bool> completed) {
  // The touch box is given the widget's own size explicitly and no longer follows the widget.
  if (engine::TouchBox* box = TouchBox()) {
    if (const engine::Widget* widget = Owner()->GetComponent<engine::Widget>()) {
      box->SetFitWidget(false);
      box->SetSize(glm::vec2(static_cast<float>(widget->Width()), static_cast<float>(widget->Height())));
    }
  }
  // Only one storyboard may drive x; an old one left running would pull the plane back and forth.
  if (Storyboard* old = _storyboard.Get()) GetScene()->Destroy(old);
  auto flight = std::make_shared<DoubleAnimation>();
  flight->From = from;
  flight->To = to;
  flight->Duration = TimeSpan::FromMilliseconds(PlaneAnimationDuration);
  engine::Handle<engine::SceneObject> plane(Owner());
  flight->Tick += [plane](float x) {
    if (!plane) return;
    // Only x is replaced, so the height and depth set in the scene survive the flight.
    const glm::vec3 p = plane->LocalPosition();
    plane->SetLocalPosition(glm::vec3(x, p.y, p.z));
  };
  auto* board = Owner()->AddComponent<Storyboard>();
  board->Children.push_back(flight);
  board->Completed += [completed](engine::Component*) { *completed = true; };
  _storyboard = board;
  board->Begin();
  return board;
}

void Airplane::StartHandHintFlyAway(TimeSpan firstInterval) {
  if (_repeatHandHint) _repeatHandHint->StartWithFirstInterval(firstInterval);
}

void Airplane::StopHandHintFlyAway() {
  if (_repeatHandHint) _repeatHandHint->Stop();
  if (::TapHandHint* hand = TapHandHint.Get()) hand->Stop();
}

TimeSpan Airplane::ShowHand() {
  ::TapHandHint* hand = TapHandHint.Get();
  const engine::UiTexture* picture = AnswerTexture.Get();
  // With no hand or picture the usual length is still returned, which leaves the rhythm of the
  // hints unchanged.
  if (!hand || !picture) return TimeSpan::FromSeconds(HintLengthSeconds);
  const glm::vec2 to(picture->Owner()->Position());
  // The hand starts 0.2 units short of the picture on both axes and reaches it in half a second.
  hand->Init(to - glm::vec2(0.2f, 0.2f), to, TimeSpan::FromSeconds(0.5), false);
  hand->Play();
  return TimeSpan::FromSeconds(HintLengthSeconds);
}

void Airplane::ReleasePicture() {
  // The widget lets go of the texture before it is unloaded, so it is not left showing an unloaded
  // picture.
  if (engine::UiTexture* picture = AnswerTexture.Get()) picture->ClearTexture();
  if (_picture) ResourcesLoaderBase::Current().Unload(Asset(_picture));
  _picture.reset();
}

void Airplane::Reset() {
  // The routine is stopped before its storyboard, so that ending the animation cannot wake it to
  // carry on with the flight.
  StopRoutine(_flight);
  _flight = 0;
  StopAllAnimations();
  _storyboard.Reset();
  StopHandHintFlyAway();
  ReleasePicture();
  MoveToStartPosition();
  SetIsUserInteractionEnabled(false);
  _state = State::AtStart;
}

void Airplane::OnPress(bool pressed) {
  if (pressed && _state == State::Waiting) FlyAway();
}

void Airplane::RegisterType(engine::TypeRegistry& registry) {
  registry.RegisterComponent<Airplane, PlayableComponent>("Airplane")
      .Field("InitialPoint", &Airplane::InitialPoint)
      .Field("EndPoint", &Airplane::EndPoint)
      .Field("CenterPoint", &Airplane::CenterPoint)
      .Field("AnswerTexture", &Airplane::AnswerTexture)
      .Field("TapHandHint", &Airplane::TapHandHint);
}
