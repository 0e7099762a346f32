#pragma once
// Gusto at bat. He waits off-screen left, walks in to his place, turns his head to the field when
// the balls come and back to the child after a right hit. While touches are on, pressing him swings
// the bat out and letting go pulls it back to his shoulder; a hit turns touches off until its clip
// has ended, and then the bat follows the finger as it is then.
//
// Three animators: the head's ("StartBlink", "StartSmile", "RotateToField", "RotateToUs"), the
// hand's ("BatToShoulder", "ExtendBat", "HitBall") and the legs' ("StartGo", "BackToStand"). Each
// operation sets its one parameter and clears the others of that animator.
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "activities/baseball/baseball_gusto_arms.h"
#include "engine/anim/animator.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/routine.h"
#include "engine/ui/touch_listener.h"

namespace engine {
class BoxCollider2D;
class SceneObject;
class TypeRegistry;
}  // namespace engine
class Ball2D;


class BaseballGusto : public engine::Component, public engine::TouchListener {
 public:
  static constexpr double SmileSeconds = 0.1;

  const char* TypeName() const override { return "BaseballGusto"; }

  // ---- scene settings
  engine::Handle<engine::SceneObject> Head;
  engine::Handle<engine::SceneObject> Hand;
  engine::Handle<engine::SceneObject> Legs;
  // His local x at bat.
  float GustoGameLocalPositionX = -300.0f;

  // The animators, the arms and the bat's collider are there.
  bool IsReady() const;

  void Init();
  // Off-screen left, at his own height; the bat's collider off.
  void SetToInitPlace();
  void AnimateGoToPoint(glm::vec2 to, double durationSeconds, std::function<void()> onComplete);
  void Run(bool value);
  void StartBlink();
  void Smile();
  void RotateToField();
  void RotateToUsAndBlink(std::function<void()> onComplete);
  // Swings at the ball: at the half of the swing it falls (fallDown) or flies away.
  void BeatBall(Ball2D& ball, bool fallDown);
  void AnimateHit();
  void ExtendBat();
  void BatToShoulder();
  // The bat out while the finger is on him, on the shoulder otherwise.
  void PlaceBat();
  // Ends the walk (the walk's completion does not run) and every timed head change.
  void CancelAllAnimations();
  // For a page being left mid-swing: the swing's actions are dropped, the bat goes back to the
  // shoulder and touches come back, so that the next visit starts at bat.
  void ResetSwing();

  void EnableTouches(bool enabled) { _enableTouches = enabled; }
  bool TouchesEnabled() const { return _enableTouches; }
  bool IsTouchOnGusto() const { return _isTouchOnGusto; }
  bool IsWalking() const { return _walking; }
  glm::vec2 InitPosition() const { return _initPosition; }
  engine::Animator* HeadAnimator() const { return _headAnimator.Get(); }
  engine::Animator* HandAnimator() const { return _handAnimator.Get(); }
  engine::Animator* LegsAnimator() const { return _legsAnimator.Get(); }
  BaseballGustoArms* Arms() const { return _baseballGustoArms.Get(); }

  void OnPress(bool pressed) override;

  static void RegisterType(engine::TypeRegistry& registry);

 private:
  static void SetOnly(engine::Animator* animator, const char* const* names, size_t count, const char* on);
  void SetHead(const char* on);
  void SetHand(const char* on);
  engine::Routine SmileRoutine();
  engine::Routine AfterHeadClip(std::function<void()> onComplete);
  void StopWalkEffect();

  engine::Handle<engine::Animator> _headAnimator;
  engine::Handle<engine::Animator> _handAnimator;
  engine::Handle<engine::Animator> _legsAnimator;
  engine::Handle<BaseballGustoArms> _baseballGustoArms;
  engine::Handle<engine::BoxCollider2D> _beatCollider;
  glm::vec2 _initPosition{0.0f};
  bool _isTouchOnGusto = false;
  bool _enableTouches = true;
  bool _walking = false;
  engine::RoutineId _headRoutine = 0;
};
