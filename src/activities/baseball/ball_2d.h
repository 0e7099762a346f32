#pragma once
// A pitched ball with a word on it, under 2D physics. It reacts once, to the first of the two
// colliders it is given: the out line (a missed ball: OutEvent) or the bat (HitEvent); anything
// else it meets is ignored. A ball that was never hit and runs out of time or leaves the screen
// counts as missed as well, so the pitching always goes on. A hit ball either falls down (a wrong
// word) or flies off into the field (the asked word), and is gone when it has left the screen or
// shrunk away.
//
// The forces of the hit reactions are given for a ball of unit mass, so that the reactions look the
// same whatever mass the pitch is tuned with.
#include <array>
#include <string>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/ui/ui_label.h"

namespace engine {
class SceneObject;
class Stretch;
class TypeRegistry;
}  // namespace engine

class Ball2D : public engine::Component, public engine::TriggerListener2D {
 public:
  static constexpr float DefaultTimeToLive = 15.0f;
  static constexpr glm::vec2 FallDownForce{-5.0f, 60.0f};
  static constexpr float FallDownGravityScale = 0.3f;
  static constexpr float FlyAwayGravityScale = 0.03f;
  static constexpr double FlyAwayShrinkSeconds = 1.2;
  // The right-ball forces are strengthened so that the hit ball is seen to rise into the field
  // before it has shrunk away (at their own strength it drifts less than its own size).
  static constexpr float FlyAwayForceScale = 4.0f;
  // The spin a hit gives, degrees per second.
  static constexpr float HitSpin = 240.0f;
  // How far beyond the screen's edges (world units) a ball counts as gone.
  static constexpr float ScreenMargin = 0.35f;
  static constexpr std::array<glm::vec2, 4> ForcesForCorrectBall{
      glm::vec2(-7.0f, 20.0f), glm::vec2(15.0f, 20.0f), glm::vec2(-15.0f, 20.0f), glm::vec2(7.0f, 20.0f)};

  const char* TypeName() const override { return "Ball2D"; }

  // ---- scene settings
  engine::Handle<engine::UiLabel> WordLabel;
  float TimeToLive = DefaultTimeToLive;

  const std::string& Word() const { return _word; }
  void SetWord(const std::string& word);
  // The out line and the bat: the only colliders the ball reacts to.
  void SetColliders(engine::BoxCollider2D* outLine, engine::BoxCollider2D* hit);
  // Makes the ball's Stretch follow that widget's object.
  void SetUIStretchContainer(engine::SceneObject* container);

  // Raised once, on the first contact with the bat.
  engine::Event<Ball2D*> HitEvent;
  // Raised once, when the ball was missed: the out line, its time ran out, or it left the screen.
  engine::Event<> OutEvent;

  void AddForce(glm::vec2 force);
  // A wrong word was hit: it hops and drops.
  void FallDown();
  // The asked word was hit: it flies off into the field, shrinking away.
  void FlyAway();

  bool HasReacted() const { return _reacted; }
  bool WasHit() const { return _hit; }

  // Which of the right-ball forces the last hit took, shared by every ball for the whole run.
  static int ForceForCorrectBallIndex() { return _forceForCorrectBallIndex; }
  static void ResetForceForCorrectBallIndex() { _forceForCorrectBallIndex = -1; }
  // The next right-ball force, in turn (unit mass, before FlyAwayForceScale).
  static glm::vec2 NextForceForCorrectBall();

  void OnTriggerEnter2D(engine::BoxCollider2D& other) override;

  static void RegisterType(engine::TypeRegistry& registry);

 protected:
  void OnUpdate() override;

 private:
  // The first reaction switches the ball's own collider off: nothing else reaches it.
  void React();
  void RaiseOutAndDestroy();
  bool OffScreen() const;

  engine::Handle<engine::BoxCollider2D> _floorCollider;
  engine::Handle<engine::BoxCollider2D> _batCollider;
  std::string _word;
  bool _reacted = false;
  bool _hit = false;
  int _fontHeight = 0;
  static inline int _forceForCorrectBallIndex = -1;
};
