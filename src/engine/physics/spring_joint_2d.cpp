/*
 * Ties a point on the owner's nearest body to a point on a connected body or in the world. Sync
 * resolves both ends afresh on each call and then takes one of two paths. A positive frequency
 * applies spring impulses directly to the bodies, with no Box2D joint; otherwise a distance joint
 * of fixed length is kept and rebuilt only when its ends or length change. Sync has to run outside
 * the Box2D step, since it creates and destroys joints and bodies.
 */
#include "engine/physics/spring_joint_2d.h"

#include <cmath>

#include <box2d/box2d.h>

#include "engine/log.h"
#include "engine/physics/physics_world_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/scene.h"
#include "engine/scene_object.h"

namespace engine {
namespace {
// Starts at the object itself and climbs, passing over bodies that are dying or have no Box2D body
// yet. Null means this end is fixed in the world.
Rigidbody2D* NearestBody(SceneObject* o) {
  for (; o; o = o->Parent())
    if (auto* rb = o->GetComponent<Rigidbody2D>(); rb && rb->IsAlive() && rb->Box2DBody()) return rb;
  return nullptr;
}
// A world point in the frame of an object's body pose, in metres.
b2Vec2 InFrame(const SceneObject& frame, glm::vec2 world) {
  const Pose2D f = PhysicsWorld2D::WorldPose(frame);
  const glm::vec2 d = world - f.position;
  // Rotates by the negative angle to undo the frame's turn. For a frame at (1, 0) turned 90
  // degrees, world (1, 2) gives d = (0, 2), then (2, 0) units, or (10, 0) m. Scale plays no part,
  // as a body has none.
  const float c = std::cos(-f.angle), s = std::sin(-f.angle);
  return PhysicsWorld2D::ToMeters({c * d.x - s * d.y, s * d.x + c * d.y});
}
bool Near(const b2Vec2& a, const b2Vec2& b) { return std::abs(a.x - b.x) < 1e-5f && std::abs(a.y - b.y) < 1e-5f; }
}  // namespace

void SpringJoint2D::OnCreate() {
  Component::OnCreate();
  if (Scene* scene = GetScene()) {
    _world = &PhysicsWorld2D::Of(*scene);
    _world->Register(this);
  }
}

void SpringJoint2D::OnEnable() {
  Component::OnEnable();
  // A zero step builds a rigid joint straight away but applies no spring impulse.
  Sync(0.0f);
}

void SpringJoint2D::OnDisable() {
  Component::OnDisable();
  _active = false;
  DestroyJoint();
  ReleaseAnchorBody();
}

void SpringJoint2D::OnDestroy() {
  Component::OnDestroy();
  DestroyJoint();
  ReleaseAnchorBody();
  if (_world) _world->Unregister(this);
}

void SpringJoint2D::SetConnectedBody(Rigidbody2D* body) {
  _connected = body;
  // Remembers that a body was asked for. If that body is later destroyed, Resolve leaves the
  // spring slack instead of reading the connected anchor as a world point.
  _hasConnectedBody = body != nullptr;
}

glm::vec2 SpringJoint2D::WorldAnchor() const { return glm::vec2(Owner()->TransformPoint(glm::vec3(_anchor, 0.0f))); }

glm::vec2 SpringJoint2D::WorldConnectedAnchor() const {
  if (Rigidbody2D* c = _connected.Get()) return glm::vec2(c->Owner()->TransformPoint(glm::vec3(_connectedAnchor, 0.0f)));
  return _connectedAnchor;
}

void SpringJoint2D::DestroyJoint() {
  if (_joint && _world) _world->Box2DWorld().DestroyJoint(_joint);
  _joint = nullptr;
  _jointBodyA = _jointBodyB = nullptr;
}

void SpringJoint2D::ReleaseAnchorBody() {
  if (!_anchorBody) return;
  // The joint goes first: Box2D deletes a body's joints along with it, which would leave _joint
  // dangling.
  if (_jointBodyA == _anchorBody || _jointBodyB == _anchorBody) DestroyJoint();
  if (_world) _world->Box2DWorld().DestroyBody(_anchorBody);
  _anchorBody = nullptr;
}

// Fills in both ends and returns false when the spring must be slack. A null body in Ends stands
// for an end fixed in the world.
bool SpringJoint2D::Resolve(Ends& e) const {
  if (Rigidbody2D* own = NearestBody(Owner())) {
    e.a = own->Box2DBody();
    e.frameA = own->Owner();
  }
  e.pointA = WorldAnchor();
  if (_hasConnectedBody) {
    Rigidbody2D* c = _connected.Get();
    if (!c || !c->Box2DBody()) return false;  // slack until another body is connected
    e.b = c->Box2DBody();
    e.frameB = c->Owner();
  }
  e.pointB = WorldConnectedAnchor();
  if (e.a == e.b) return false;  // both fixed, or both ends on one body
  if ((e.a && !e.a->IsEnabled()) || (e.b && !e.b->IsEnabled())) return false;
  return true;
}

void SpringJoint2D::Sync(float dt) {
  Ends ends;
  if (!_world || !IsActiveAndEnabled() || !Resolve(ends)) {
    _active = false;
    DestroyJoint();
    return;
  }
  if (_world->Box2DWorld().IsLocked()) {
    LogError("SpringJoint2D::Sync: called during the step");
    return;
  }
  _active = true;
  if (_frequency <= 0.0f) {
    SyncRigid(ends);
    return;
  }
  // A joint left from rigid mode would hold the length against the impulses.
  DestroyJoint();
  ReleaseAnchorBody();
  if (dt > 0.0f) ApplySpring(ends, dt);
}

namespace {
// Inverse masses of zero mark an end that impulses cannot move: static, kinematic or no body at
// all. Velocity still reads a kinematic body's motion, so damping acts on the relative speed.
struct BodyMass {
  float invMass = 0.0f, invI = 0.0f;
  b2Vec2 center{0.0f, 0.0f};
  b2Vec2 Velocity(const b2Body* b, const b2Vec2& p) const {
    return b ? b->GetLinearVelocityFromWorldPoint(p) : b2Vec2(0.0f, 0.0f);
  }
};
BodyMass MassOf(const b2Body* b) {
  BodyMass m;
  if (!b || b->GetType() != b2_dynamicBody) return m;
  m.center = b->GetWorldCenter();
  if (b->GetMass() > 0.0f) m.invMass = 1.0f / b->GetMass();
  const b2Vec2 lc = b->GetLocalCenter();
  // GetInertia is about the body origin, while impulses need it about the centre of mass.
  const float ic = b->GetInertia() - b->GetMass() * b2Dot(lc, lc);
  if (ic > 0.0f && !b->IsFixedRotation()) m.invI = 1.0f / ic;
  return m;
}
}  // namespace

void SpringJoint2D::ApplySpring(const Ends& e, float dt) {
  const b2Vec2 pa = PhysicsWorld2D::ToMeters(e.pointA), pb = PhysicsWorld2D::ToMeters(e.pointB);
  const BodyMass ma = MassOf(e.a), mb = MassOf(e.b);
  const b2Vec2 ra = pa - ma.center, rb = pb - mb.center;
  const float omega = 2.0f * b2_pi * _frequency;
  const float length = _distance * PhysicsWorld2D::MetersPerUnit;
  const b2Vec2 d = pb - pa;
  // Used as the wake flag for the impulses. With rest length 0 it turns false once the ends meet
  // within the slop, so a body settled on its anchor can fall asleep.
  const bool stretched = d.Length() > b2_linearSlop || std::abs(d.Length() - length) > b2_linearSlop;

  // Up to omega·dt = 1 (8 Hz at the 0.02 s step) the stiffness acts on the current extension:
  // with Box2D's symplectic integration that keeps the swing's energy, so an undamped spring
  // swings on. Stiffer springs take the extension at the end of the step (implicit, stable at any
  // frequency but slightly damping). Damping is always implicit.
  const float stiffDt = omega * dt > 1.0f ? omega * omega * dt : 0.0f;
  // The impulse along axis u, extension c, that gives the velocity the spring asks for.
  auto push = [&](const b2Vec2& u, float c) {
    const float rau = b2Cross(ra, u), rbu = b2Cross(rb, u);
    // Inverse effective mass of both ends along u, including how easily each turns about its
    // centre. It is zero when neither end can move.
    const float k = ma.invMass + ma.invI * rau * rau + mb.invMass + mb.invI * rbu * rbu;
    if (k <= 0.0f) return;
    const float cdot = b2Dot(u, mb.Velocity(e.b, pb) - ma.Velocity(e.a, pa));
    const float soft = stiffDt + 2.0f * _dampingRatio * omega;
    // Dividing by k makes the frequency independent of the masses. At 1 Hz, undamped, at rest and
    // 0.5 m extended, omega² is 39.5 and one 0.02 s step changes the relative speed by -0.395 m/s.
    const float lambda = -(dt * (omega * omega * c + soft * cdot)) / (k * (1.0f + dt * soft));
    const b2Vec2 impulse = lambda * u;
    if (e.b && e.b->GetType() == b2_dynamicBody) e.b->ApplyLinearImpulse(impulse, pb, stretched);
    if (e.a && e.a->GetType() == b2_dynamicBody) e.a->ApplyLinearImpulse(-impulse, pa, stretched);
  };
  if (length <= 0.0f) {
    // Rest length 0: two independent axes, so the body swings straight through the anchor.
    push(b2Vec2(1.0f, 0.0f), d.x);
    // Velocities are read inside push, so this axis already sees the spin caused by the first
    // impulse.
    push(b2Vec2(0.0f, 1.0f), d.y);
    return;
  }
  const float current = d.Length();
  if (current < b2_epsilon) return;  // no direction to push along
  // A positive extension pulls the ends together and a negative one pushes them apart: with a rest
  // length of 2 m, 3 m apart gives 1 and 1 m apart gives -1.
  push((1.0f / current) * d, current - length);
}

void SpringJoint2D::SyncRigid(const Ends& e) {
  // Fixed ends need a body for Box2D: a static one of our own that follows the object, or the
  // world's ground.
  b2Body* bodyA = e.a;
  const SceneObject* frameA = e.frameA;
  if (!bodyA) {
    const Pose2D pose = PhysicsWorld2D::WorldPose(*Owner());
    if (!_anchorBody) {
      _anchorBody = _world->CreateBody(b2_staticBody, pose);
      if (!_anchorBody) return;
    } else if (!Near(_anchorBody->GetPosition(), PhysicsWorld2D::ToMeters(pose.position)) ||
               std::abs(_anchorBody->GetAngle() - pose.angle) > 1e-6f) {
      _anchorBody->SetTransform(PhysicsWorld2D::ToMeters(pose.position), pose.angle);
      // Moving a static body does not wake what is joined to it, so a sleeping body would ignore
      // the moved anchor.
      if (e.b) e.b->SetAwake(true);
    }
    bodyA = _anchorBody;
    frameA = Owner();
  } else {
    ReleaseAnchorBody();
  }
  b2Body* bodyB = e.b ? e.b : _world->GroundBody();
  if (!bodyB) return;
  const b2Vec2 localA = InFrame(*frameA, e.pointA);
  // The world point is used directly as a local anchor on the ground, which relies on the ground
  // body sitting unrotated at the origin.
  const b2Vec2 localB = e.b ? InFrame(*e.frameB, e.pointB) : PhysicsWorld2D::ToMeters(e.pointB);
  // Box2D raises shorter lengths to the slop itself. Comparing an unclamped 0 with the stored
  // length would never match, and the joint would be rebuilt on every sync.
  const float length = std::max(_distance * PhysicsWorld2D::MetersPerUnit, b2_linearSlop);
  if (_joint) {
    auto* dj = static_cast<b2DistanceJoint*>(_joint);
    const bool same = _jointBodyA == bodyA && _jointBodyB == bodyB && Near(dj->GetLocalAnchorA(), localA) &&
                      Near(dj->GetLocalAnchorB(), localB) && std::abs(dj->GetLength() - length) < 1e-5f;
    // Keeping the joint preserves the solver's accumulated impulses and lets the bodies sleep,
    // since a rebuild wakes both.
    if (same) return;
    DestroyJoint();
  }
  b2DistanceJointDef def;
  def.bodyA = bodyA;
  def.bodyB = bodyB;
  def.localAnchorA = localA;
  def.localAnchorB = localB;
  // Equal minimum and maximum with no stiffness make the joint a rigid rod.
  def.length = def.minLength = def.maxLength = length;
  def.stiffness = def.damping = 0.0f;
  def.collideConnected = false;
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  _joint = _world->Box2DWorld().CreateJoint(&def);
  _jointBodyA = bodyA;
  _jointBodyB = bodyB;
  // Creating a joint does not wake its bodies in Box2D.
  bodyA->SetAwake(true);
  bodyB->SetAwake(true);
}

}  // namespace engine
