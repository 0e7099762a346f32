/*
 * Keeps one Box2D body per component and converts between world units and metres, and degrees and
 * radians, at each call. The body is created disabled in OnCreate, joins the simulation in
 * OnEnable and goes when the component is destroyed. Velocities set before that are held in
 * pending fields and handed over at creation, while forces are dropped when there is no body.
 * Box2D recomputes mass from collider density on several calls, so ApplyMass has to follow each of
 * them to restore the set mass.
 */
#include "engine/physics/rigidbody_2d.h"

#include <cmath>

#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_object.h"

namespace engine {
namespace {
constexpr float k = PhysicsWorld2D::MetersPerUnit;

b2BodyType ToBox2D(BodyType2D t) {
  switch (t) {
    case BodyType2D::Static:
      return b2_staticBody;
    case BodyType2D::Kinematic:
      return b2_kinematicBody;
    case BodyType2D::Dynamic:
      break;
  }
  return b2_dynamicBody;
}
}  // namespace

void Rigidbody2D::OnCreate() {
  Component::OnCreate();
  Scene* scene = GetScene();
  if (!scene) return;
  _world = &PhysicsWorld2D::Of(*scene);
  const Pose2D pose = PhysicsWorld2D::WorldPose(*Owner());
  _body = _world->CreateBody(ToBox2D(_type), pose);
  if (!_body) return;
  _syncedPose = _writtenPose = pose;
  _body->SetEnabled(false);  // until OnEnable
  ApplySettings();
  // Velocities go in after ApplySettings, because Box2D zeroes the spin when fixed rotation
  // changes and adjusts linear velocity when the centre of mass moves.
  _body->SetLinearVelocity(PhysicsWorld2D::ToMeters(_pendingVelocity));
  _body->SetAngularVelocity(glm::radians(_pendingAngularVelocity));
  _world->Register(this);
}

void Rigidbody2D::OnEnable() {
  Component::OnEnable();
  if (!_body) return;
  // It may have been moved while it was out of the simulation.
  const Pose2D pose = PhysicsWorld2D::WorldPose(*Owner());
  _body->SetTransform(PhysicsWorld2D::ToMeters(pose.position), pose.angle);
  // Both remembered poses must match the new transform, otherwise the next sync would take the
  // difference for a move made from code.
  _syncedPose = _writtenPose = pose;
  _hasKinematicTarget = false;
  _body->SetEnabled(true);
  _body->SetAwake(true);
}

void Rigidbody2D::OnDisable() {
  Component::OnDisable();
  if (_body) _body->SetEnabled(false);
}

void Rigidbody2D::OnDestroy() {
  Component::OnDestroy();
  if (!_world) return;
  if (_body) {
    b2Body* body = _body;
    // Cleared before DestroyBody detaches colliders and springs, so a spring searching for its
    // nearest body meanwhile passes over this one.
    _body = nullptr;
    _world->DestroyBody(body);
  }
  _world->Unregister(this);
}

void Rigidbody2D::ApplySettings() {
  if (!_body) return;
  _body->SetGravityScale(_gravityScale);
  _body->SetLinearDamping(_linearDamping);
  _body->SetAngularDamping(_angularDamping);
  _body->SetFixedRotation(_fixedRotation);
  ApplyMass();
}

void Rigidbody2D::ApplyMass() {
  _massDirty = false;
  if (!_body || _body->GetType() != b2_dynamicBody) return;
  // Box2D derives mass from density; keep the shape's inertia but scale it to the set mass.
  _body->ResetMassData();
  b2MassData md;
  _body->GetMassData(&md);
  if (_body->GetFixtureList() && md.mass > 0.0f) {
    // The inertia is taken about the body origin and is proportional to mass, so one factor
    // serves: a density mass of 4 with a set mass of 1 gives 0.25, and an inertia of 8 becomes 2.
    const float f = _mass / md.mass;
    md.I *= f;
  } else {
    // No shape: the inertia of a disc 0.1 units across the origin.
    const float r = 0.1f * k;
    md.center.SetZero();
    // With r = 0.5 m, a mass of 1 gives 0.125 kg·m². A non-zero value lets a body without
    // colliders respond to torque.
    md.I = 0.5f * _mass * r * r;
  }
  md.mass = _mass;
  _body->SetMassData(&md);
}

void Rigidbody2D::SetBodyType(BodyType2D type) {
  if (type == _type) return;
  _type = type;
  _hasKinematicTarget = false;
  if (!_body) return;
  if (_world && _world->Box2DWorld().IsLocked()) {
    LogError("Rigidbody2D::SetBodyType: called during the step");
    return;
  }
  _body->SetType(ToBox2D(type));
  // SetType makes Box2D derive the mass from density again, so the set mass has to be put back.
  ApplyMass();
  _writtenPose = {PhysicsWorld2D::ToUnits(_body->GetPosition()), _body->GetAngle()};
  if (type != BodyType2D::Static) _body->SetAwake(true);
}

void Rigidbody2D::SetGravityScale(float scale) {
  _gravityScale = scale;
  if (_body) {
    _body->SetGravityScale(scale);
    // A sleeping body is not integrated, so without waking it would hang where it is despite the
    // new gravity.
    _body->SetAwake(true);
  }
}

void Rigidbody2D::SetMass(float mass) {
  // Written as a negated comparison so that NaN is rejected along with zero and negatives.
  if (!(mass > 0.0f)) {
    LogError("Rigidbody2D::SetMass: mass must be positive on '" + (Owner() ? Owner()->Name() : std::string("?")) + "'");
    return;
  }
  _mass = mass;
  ApplyMass();
}

void Rigidbody2D::SetLinearDamping(float damping) {
  _linearDamping = damping < 0.0f ? 0.0f : damping;
  if (_body) _body->SetLinearDamping(_linearDamping);
}

void Rigidbody2D::SetAngularDamping(float damping) {
  _angularDamping = damping < 0.0f ? 0.0f : damping;
  if (_body) _body->SetAngularDamping(_angularDamping);
}

void Rigidbody2D::SetFixedRotation(bool fixed) {
  _fixedRotation = fixed;
  if (_body) {
    _body->SetFixedRotation(fixed);
    // Box2D resets the mass data when this flag changes.
    ApplyMass();
  }
}

glm::vec2 Rigidbody2D::Velocity() const {
  return _body ? PhysicsWorld2D::ToUnits(_body->GetLinearVelocity()) : _pendingVelocity;
}

void Rigidbody2D::SetVelocity(glm::vec2 velocity) {
  _pendingVelocity = velocity;
  if (_body) _body->SetLinearVelocity(PhysicsWorld2D::ToMeters(velocity));
}

float Rigidbody2D::AngularVelocity() const {
  return _body ? glm::degrees(_body->GetAngularVelocity()) : _pendingAngularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  _pendingAngularVelocity = degreesPerSecond;
  if (_body) _body->SetAngularVelocity(glm::radians(degreesPerSecond));
}

void Rigidbody2D::AddForce(glm::vec2 force, ForceMode2D mode) {
  if (!_body) return;
  // Mass is not scaled, so one length factor is enough: a force of 2 on mass 1 becomes 10 N,
  // giving 10 m/s², which is 2 units/s².
  const b2Vec2 f = PhysicsWorld2D::ToMeters(force);
  if (mode == ForceMode2D::Force) {
    _body->ApplyForceToCenter(f, true);
  } else {
    _body->ApplyLinearImpulseToCenter(f, true);
  }
}

void Rigidbody2D::AddForceAtPosition(glm::vec2 force, glm::vec2 worldPoint, ForceMode2D mode) {
  if (!_body) return;
  const b2Vec2 f = PhysicsWorld2D::ToMeters(force);
  const b2Vec2 p = PhysicsWorld2D::ToMeters(worldPoint);
  if (mode == ForceMode2D::Force) {
    _body->ApplyForce(f, p, true);
  } else {
    _body->ApplyLinearImpulse(f, p, true);
  }
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (!_body) return;
  // Torque is force × lever arm: two lengths' worth of the scale.
  const float t = torque * k * k;
  if (mode == ForceMode2D::Force) {
    _body->ApplyTorque(t, true);
  } else {
    _body->ApplyAngularImpulse(t, true);
  }
}

glm::vec2 Rigidbody2D::Position() const {
  return _body ? PhysicsWorld2D::ToUnits(_body->GetPosition()) : glm::vec2(Owner()->Position());
}

float Rigidbody2D::Rotation() const {
  return glm::degrees(_body ? _body->GetAngle() : PhysicsWorld2D::WorldPose(*Owner()).angle);
}

bool Rigidbody2D::IsAwake() const { return _body && _body->IsAwake(); }

void Rigidbody2D::WakeUp() {
  if (_body) _body->SetAwake(true);
}

float Rigidbody2D::Inertia() const {
  if (!_body) return 0.0f;
  b2MassData md;
  _body->GetMassData(&md);  // about the body origin
  // Parallel axis theorem: removes the share due to the centre's offset from the origin. A
  // 0.2-unit square of mass 1 has 0.1667 kg·m² about its centre, which divided by 25 is 0.00667.
  return (md.I - md.mass * b2Dot(md.center, md.center)) / (k * k);
}

}  // namespace engine
