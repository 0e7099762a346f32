#pragma once
// A spring between this object's body and a connected body, or a point of the world.
//
//  - Anchor: a point in this object's local space. The body is the nearest Rigidbody2D on the
//    object or above; without one the anchor is fixed to the world where the object is, and
//    follows the object when it moves.
//  - ConnectedAnchor: a point in the connected body's object's local space, or a world point when
//    there is no connected body.
//  - Frequency (Hz) and DampingRatio (0 = no damping, 1 = critical), independent of the masses and
//    of the world's scale. Frequency 0 makes the link rigid.
//  - Distance: the rest length, world units.
//
// The spring is ours, not Box2D's: Box2D 2.4's distance joint keeps a hard minimum length of 5 mm,
// so a spring of rest length 0 stops its body dead at the anchor instead of letting it swing
// through. Each fixed step, before the world step, it applies the impulse of a damped spring
// along the line between the anchors (both axes when the rest length is 0), using the effective
// mass at the anchors; damping, and the stiffness of very stiff springs, are integrated
// implicitly, so it is stable at any frequency.
// Disabled, it applies nothing. Frequency 0 (rigid) uses a Box2D distance joint, created when the
// component is enabled and destroyed when it is disabled (Box2D 2.4 has no joint enable flag).
// When the connected body is destroyed the spring goes slack until another is set.
#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/handle.h"

class b2Body;
class b2Joint;

namespace engine {

class PhysicsWorld2D;
class Rigidbody2D;

class SpringJoint2D : public Component {
 public:
  const char* TypeName() const override { return "SpringJoint2D"; }

  Rigidbody2D* ConnectedBody() const { return _connected.Get(); }
  // Null connects the spring to the world at ConnectedAnchor.
  void SetConnectedBody(Rigidbody2D* body);
  glm::vec2 Anchor() const { return _anchor; }
  void SetAnchor(glm::vec2 anchor) { _anchor = anchor; }
  glm::vec2 ConnectedAnchor() const { return _connectedAnchor; }
  void SetConnectedAnchor(glm::vec2 anchor) { _connectedAnchor = anchor; }
  float Frequency() const { return _frequency; }
  void SetFrequency(float hertz) { _frequency = hertz > 0.0f ? hertz : 0.0f; }
  float DampingRatio() const { return _dampingRatio; }
  void SetDampingRatio(float ratio) { _dampingRatio = ratio > 0.0f ? ratio : 0.0f; }
  float Distance() const { return _distance; }
  void SetDistance(float distance) { _distance = distance > 0.0f ? distance : 0.0f; }

  // Whether it pulls now (enabled, with both ends available).
  bool IsJointActive() const { return _active; }
  // The anchors in world units, as the spring sees them now.
  glm::vec2 WorldAnchor() const;
  glm::vec2 WorldConnectedAnchor() const;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld2D;
  struct Ends {
    b2Body* a = nullptr;  // null: a fixed point
    b2Body* b = nullptr;
    const SceneObject* frameA = nullptr;  // the objects whose poses the bodies have
    const SceneObject* frameB = nullptr;
    glm::vec2 pointA{0.0f}, pointB{0.0f};  // world units
  };
  bool Resolve(Ends& ends) const;
  // Brings the link up to date; with dt > 0 (the fixed step) the spring applies its impulse.
  void Sync(float dt);
  void ApplySpring(const Ends& ends, float dt);
  void SyncRigid(const Ends& ends);
  void DestroyJoint();
  void ReleaseAnchorBody();

  PhysicsWorld2D* _world = nullptr;
  Handle<Rigidbody2D> _connected;
  bool _hasConnectedBody = false;  // set to a body (which may since have been destroyed)
  glm::vec2 _anchor{0.0f};
  glm::vec2 _connectedAnchor{0.0f};
  float _frequency = 1.0f;
  float _dampingRatio = 0.0f;
  float _distance = 0.0f;

  bool _active = false;
  b2Joint* _joint = nullptr;      // the rigid link only
  b2Body* _anchorBody = nullptr;  // static body of its own for a rigid link without Rigidbody2D
  b2Body* _jointBodyA = nullptr;
  b2Body* _jointBodyB = nullptr;
};

}  // namespace engine
