/*
 * Moves the batter about the field and drives his head, hand and legs animators. Init looks up the
 * animators, the arms and the bat's collider from the scene settings and works out the waiting
 * place, so it has to run before the operations that use them. A press goes through OnPress to
 * PlaceBat, while a hit goes through BeatBall, which leaves two actions with the arms for the
 * swing's clip to run. The walk is a storyboard on his own object, and the timed head changes
 * share one routine slot.
 */
#include "activities/baseball/baseball_gusto.h"

#include <iterator>
#include <memory>
#include <utility>

#include "activities/baseball/ball_2d.h"
#include "activities/baseball/baseball_gusto_arms.h"
#include "activities/baseball/baseball_services.h"
#include "engine/log.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/serialize/type_registry.h"
#include "engine/ui/widget.h"
#include "media/media_player.h"
#include "media/sound_name.h"
#include "timing/storyboard.h"
#include "timing/vector3_animation.h"

namespace {
constexpr const char* HeadParameters[] = {"StartSmile", "RotateToField", "StartBlink", "RotateToUs"};
constexpr const char* HandParameters[] = {"BatToShoulder", "HitBall", "ExtendBat"};
// How far beyond the screen's left edge he waits, in his own widths (the bat reaches out of it).
constexpr float WaitingWidths = 0.75f;

engine::Animator* AnimatorOn(const engine::Handle<engine::SceneObject>& object) {
  return object ? object->GetComponent<engine::Animator>() : nullptr;
}
}  // namespace

// Looks the parts up afresh instead of reading the handles Init fills, so the page can ask before
// Init has run. All lacking parts go into one log line: " head animator, arms," loses its last
// comma and reads "the batter has no head animator, arms".
bool BaseballGusto::IsReady() const {
  std::string missing;
  if (!AnimatorOn(Head)) missing += " head animator,";
  if (!AnimatorOn(Hand)) missing += " hand animator,";
  if (!AnimatorOn(Legs)) missing += " legs animator,";
  BaseballGustoArms* arms = Hand ? Hand->GetComponent<BaseballGustoArms>() : nullptr;
  if (!arms) missing += " arms,";
  if (arms && !arms->BatCollider()) missing += " bat collider,";
  if (missing.empty()) return true;
  missing.pop_back();
  engine::LogError("BaseballGusto: the batter has no" + missing);
  return false;
}

void BaseballGusto::Init() {
  float width = 0.0f;
  if (auto* widget = Owner()->GetComponent<engine::Widget>())
    width = static_cast<float>(widget->Width()) * Owner()->LossyScale().x;
  // A world position, with the screen's left edge at minus the aspect. At an aspect of 1.5 and a
  // scaled width of 0.8 he waits at -0.6 - 1.5 = -2.1.
  _initPosition = glm::vec2(-WaitingWidths * width - engine::Screen::Aspect(), 0.0f);
  _isTouchOnGusto = false;
  _headAnimator = AnimatorOn(Head);
  _handAnimator = AnimatorOn(Hand);
  _legsAnimator = AnimatorOn(Legs);
  _baseballGustoArms = Hand ? Hand->GetComponent<BaseballGustoArms>() : nullptr;
  _beatCollider = _baseballGustoArms ? _baseballGustoArms->BatCollider() : nullptr;
}

void BaseballGusto::SetToInitPlace() {
  // Only x: he keeps his height on the field.
  const glm::vec3 p = Owner()->Position();
  Owner()->SetPosition(glm::vec3(_initPosition.x, p.y, p.z));
  if (engine::BoxCollider2D* bat = _beatCollider.Get()) bat->SetEnabled(false);
}

// The target is in local coordinates, unlike the waiting place, and his local z ends at 0. The
// walk starts from wherever he stands.
void BaseballGusto::AnimateGoToPoint(glm::vec2 to, double durationSeconds, std::function<void()> onComplete) {
  if (MediaPlayer* media = BaseballServices::Media)
    media->PlaySoundEffect(SoundName::BaseballGustoWalksEffect, false, true);
  Run(true);
  _walking = true;
  auto walk = std::make_shared<Vector3Animation>();
  walk->From = Owner()->LocalPosition();
  walk->To = glm::vec3(to, 0.0f);
  walk->Duration = TimeSpan::FromSeconds(durationSeconds);
  walk->Tick += [self = engine::Handle<engine::SceneObject>(Owner())](const glm::vec3& p) {
    if (self) self->SetLocalPosition(p);
  };
  auto* board = Owner()->AddComponent<Storyboard>();
  board->Children.push_back(walk);
  // The sound, the legs and the flag are settled before the caller's action runs, so an action
  // that starts another walk does not have its state overwritten.
  board->Completed += [self = engine::Handle<BaseballGusto>(this), done = std::move(onComplete)](engine::Component*) {
    if (!self) return;
    self->StopWalkEffect();
    self->Run(false);
    self->_walking = false;
    if (done) done();
  };
  board->Begin();
}

void BaseballGusto::StopWalkEffect() {
  if (MediaPlayer* media = BaseballServices::Media) media->StopSoundEffect(SoundName::BaseballGustoWalksEffect);
}

void BaseballGusto::Run(bool value) {
  engine::Animator* legs = _legsAnimator.Get();
  if (!legs) return;
  legs->SetSpeed(1.0f);
  legs->SetBool("StartGo", value);
  // The two parameters are always set as opposites, so the legs are never told to go and to stand
  // at once.
  legs->SetBool("BackToStand", !value);
}

// Compares the names by their text. SetHead("StartSmile") sets that parameter to true and the
// other three to false; a name that is not in the list would clear them all.
void BaseballGusto::SetOnly(engine::Animator* animator, const char* const* names, size_t count, const char* on) {
  if (!animator) return;
  for (size_t i = 0; i < count; ++i) animator->SetBool(names[i], std::string(names[i]) == on);
}

void BaseballGusto::SetHead(const char* on) {
  SetOnly(_headAnimator.Get(), HeadParameters, std::size(HeadParameters), on);
}

void BaseballGusto::SetHand(const char* on) {
  SetOnly(_handAnimator.Get(), HandParameters, std::size(HandParameters), on);
}

void BaseballGusto::StartBlink() { SetHead("StartBlink"); }

void BaseballGusto::RotateToField() {
  SetHead("RotateToField");
  // Turning to the field is also what opens the batter to touches, whatever closed them before.
  _enableTouches = true;
}

void BaseballGusto::Smile() {
  SetHead("StartSmile");
  // Smile and RotateToUsAndBlink share this slot. Starting either one stops the other's pending
  // step, and a stopped turn never runs its onComplete.
  if (_headRoutine) StopRoutine(_headRoutine);
  _headRoutine = StartRoutine(SmileRoutine());
}

engine::Routine BaseballGusto::SmileRoutine() {
  co_await engine::WaitSeconds(SmileSeconds);
  // Clears this parameter alone, so another head state set in the meantime stays as it is.
  if (engine::Animator* head = _headAnimator.Get()) head->SetBool("StartSmile", false);
}

void BaseballGusto::RotateToUsAndBlink(std::function<void()> onComplete) {
  SetHead("RotateToUs");
  if (_headRoutine) StopRoutine(_headRoutine);
  _headRoutine = StartRoutine(AfterHeadClip(std::move(onComplete)));
}

engine::Routine BaseballGusto::AfterHeadClip(std::function<void()> onComplete) {
  // The head takes its turn on the next animation step; then its clip plays out.
  co_await engine::NextFrame();
  engine::Animator* head = _headAnimator.Get();
  // Without an animator the wait is zero seconds and onComplete still follows.
  co_await engine::WaitSeconds(head ? head->CurrentClipLength(0) : 0.0f);
  // This has to stay the last step: the page's action calls Smile, which stops the routine held in
  // _headRoutine and puts its own there.
  if (onComplete) onComplete();
}

void BaseballGusto::ExtendBat() { SetHand("ExtendBat"); }
void BaseballGusto::BatToShoulder() { SetHand("BatToShoulder"); }
void BaseballGusto::AnimateHit() { SetHand("HitBall"); }

void BaseballGusto::PlaceBat() {
  if (_isTouchOnGusto)
    ExtendBat();
  else
    BatToShoulder();
}

void BaseballGusto::OnPress(bool pressed) {
  // Recorded even while touches are off, because PlaceBat reads it at the end of a hit to follow a
  // finger that was pressed or lifted during the swing.
  _isTouchOnGusto = pressed;
  if (_enableTouches) PlaceBat();
}

void BaseballGusto::BeatBall(Ball2D& ball, bool fallDown) {
  AnimateHit();
  _enableTouches = false;
  BaseballGustoArms* arms = _baseballGustoArms.Get();
  if (!arms) return;
  // The actions run later, from the clip's events, when the ball or the batter may be gone.
  // Handles let them test for that, where the reference could not.
  engine::Handle<Ball2D> hitBall(&ball);
  engine::Handle<BaseballGusto> self(this);
  // The collider goes off as the ball is sent away, so the rest of the swing does not meet another
  // ball. This part is done even if the ball no longer exists.
  arms->OnHalfOfHit = [self, hitBall, fallDown] {
    if (self)
      if (engine::BoxCollider2D* bat = self->_beatCollider.Get()) bat->SetEnabled(false);
    Ball2D* b = hitBall.Get();
    if (!b) return;
    if (fallDown)
      b->FallDown();
    else
      b->FlyAway();
  };
  arms->OnHitCompleted = [self] {
    if (!self) return;
    self->_enableTouches = true;
    self->PlaceBat();
  };
}

void BaseballGusto::CancelAllAnimations() {
  engine::Scene* scene = GetScene();
  // Destroying the boards keeps their Completed handlers from running, which is why the walk's
  // sound, legs and flag are put right by hand below.
  for (Storyboard* board : Owner()->GetComponents<Storyboard>()) scene->Destroy(board);
  if (_headRoutine) StopRoutine(_headRoutine);
  _headRoutine = 0;
  if (_walking) {
    StopWalkEffect();
    Run(false);
    _walking = false;
  }
}

void BaseballGusto::ResetSwing() {
  // The actions go first, so that no late event of the broken-off swing can move the ball or
  // change the touches after this reset.
  if (BaseballGustoArms* arms = _baseballGustoArms.Get()) arms->ClearHitActions();
  if (engine::BoxCollider2D* bat = _beatCollider.Get()) bat->SetEnabled(false);
  _isTouchOnGusto = false;
  BatToShoulder();
  // BatToShoulder only sets parameters; Play names the state directly, so the swing is not left to
  // run on.
  if (engine::Animator* hand = _handAnimator.Get()) hand->Play("Shoulder");
  _enableTouches = true;
}

// Only the scene settings are registered. The animators, the arms and the collider are derived
// from them in Init.
void BaseballGusto::RegisterType(engine::TypeRegistry& registry) {
  registry.RegisterComponent<BaseballGusto>("BaseballGusto")
      .Field("Head", &BaseballGusto::Head)
      .Field("Hand", &BaseballGusto::Hand)
      .Field("Legs", &BaseballGusto::Legs)
      .Field("GustoGameLocalPositionX", &BaseballGusto::GustoGameLocalPositionX);
}
