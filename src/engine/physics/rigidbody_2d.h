#pragma once
// A 2D rigid body on a scene object. Colliders on the object and its descendants (down to the next
// body) make up its shape.
//
//  - Static: does not move by itself; teleports when its transform is moved.
//  - Kinematic: the transform drives the body. Each fixed step the body is given the velocity that
//    takes it to the object's world pose, so it pushes dynamic bodies and reports its velocity.
//  - Dynamic: the body drives the transform. After each step the object's world position (x, y;
//    z kept) and z rotation are written back, whatever the parents' scale and rotation. Moving the
//    transform from code teleports it.
//
// Units are world units: metres never appear. Angles in degrees, angular velocity in degrees per
// second. Mass is set, not derived from the colliders (default 1); the rotational inertia follows
// the colliders' shape for that mass.
#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/physics/physics_world_2d.h"

class b2Body;

namespace engine {

enum class BodyType2D { Static, Kinematic, Dynamic };
enum class ForceMode2D {
  Force,    // applied over the next fixed step (mass × acceleration)
  Impulse,  // changes the velocity at once (mass × velocity change)
};

class Rigidbody2D : public Component {
 public:
  const char* TypeName() const override { return "Rigidbody2D"; }

  BodyType2D BodyType() const { return _type; }
  void SetBodyType(BodyType2D type);

  float GravityScale() const { return _gravityScale; }
  void SetGravityScale(float scale);
  float Mass() const { return _mass; }
  void SetMass(float mass);  // > 0
  float LinearDamping() const { return _linearDamping; }
  void SetLinearDamping(float damping);
  float AngularDamping() const { return _angularDamping; }
  void SetAngularDamping(float damping);
  bool FixedRotation() const { return _fixedRotation; }
  void SetFixedRotation(bool fixed);

  // World units per second.
  glm::vec2 Velocity() const;
  void SetVelocity(glm::vec2 velocity);
  // Degrees per second, counter-clockwise.
  float AngularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);

  void AddForce(glm::vec2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddForceAtPosition(glm::vec2 force, glm::vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  // The body's pose as last simulated (world units, degrees).
  glm::vec2 Position() const;
  float Rotation() const;
  bool IsAwake() const;
  void WakeUp();
  // Rotational inertia about the centre of mass, in world units (mass × units²).
  float Inertia() const;

  b2Body* Box2DBody() const { return _body; }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld2D;
  friend class BoxCollider2D;
  void ApplySettings();
  void ApplyMass();

  PhysicsWorld2D* _world = nullptr;
  b2Body* _body = nullptr;
  BodyType2D _type = BodyType2D::Dynamic;
  float _gravityScale = 1.0f;
  float _mass = 1.0f;
  float _linearDamping = 0.0f;
  float _angularDamping = 0.05f;
  bool _fixedRotation = false;
  bool _massDirty = true;
  glm::vec2 _pendingVelocity{0.0f};  // set before the body exists
  float _pendingAngularVelocity = 0.0f;
  // The object's pose when it last matched the body; a difference means the transform was moved.
  Pose2D _syncedPose;
  Pose2D _writtenPose;  // the body's pose when last written to the transform
  Pose2D _kinematicTarget;
  bool _hasKinematicTarget = false;
};

}  // namespace engine
