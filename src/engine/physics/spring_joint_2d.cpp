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
Rigidbody2D* NearestBody(SceneObject* o) {
  for (; o; o = o->Parent())
    if (auto* rb = o->GetComponent<Rigidbody2D>(); rb && rb->IsAlive() && rb->Box2DBody()) return rb;
  return nullptr;
}
// A world point in the frame of an object's body pose, in metres.
b2Vec2 InFrame(const SceneObject& frame, glm::vec2 world) {
  const Pose2D f = PhysicsWorld2D::WorldPose(frame);
  const glm::vec2 d = world - f.position;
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
  Sync();
}

void SpringJoint2D::OnDisable() {
  Component::OnDisable();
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
  if (_jointBodyA == _anchorBody || _jointBodyB == _anchorBody) DestroyJoint();
  if (_world) _world->Box2DWorld().DestroyBody(_anchorBody);
  _anchorBody = nullptr;
}

void SpringJoint2D::Sync() {
  if (!_world || !IsActiveAndEnabled()) {
    DestroyJoint();
    return;
  }
  if (_world->Box2DWorld().IsLocked()) {
    LogError("SpringJoint2D::Sync: called during the step");
    return;
  }
  // This end: the object's body, or a static point of its own that follows the object.
  b2Body* bodyA = nullptr;
  const SceneObject* frameA = nullptr;
  if (Rigidbody2D* own = NearestBody(Owner())) {
    ReleaseAnchorBody();
    bodyA = own->Box2DBody();
    frameA = own->Owner();
  } else {
    const Pose2D pose = PhysicsWorld2D::WorldPose(*Owner());
    if (!_anchorBody) {
      _anchorBody = _world->CreateBody(b2_staticBody, pose);
      if (!_anchorBody) return;
    } else if (!Near(_anchorBody->GetPosition(), PhysicsWorld2D::ToMeters(pose.position)) ||
               std::abs(_anchorBody->GetAngle() - pose.angle) > 1e-6f) {
      _anchorBody->SetTransform(PhysicsWorld2D::ToMeters(pose.position), pose.angle);
      if (_jointBodyB) _jointBodyB->SetAwake(true);
    }
    bodyA = _anchorBody;
    frameA = Owner();
  }
  // The other end: the connected body, or the world.
  b2Body* bodyB = nullptr;
  b2Vec2 localB;
  if (_hasConnectedBody) {
    Rigidbody2D* c = _connected.Get();
    if (!c || !c->Box2DBody()) {
      DestroyJoint();  // slack until another body is connected
      return;
    }
    bodyB = c->Box2DBody();
    localB = InFrame(*c->Owner(), WorldConnectedAnchor());
  } else {
    bodyB = _world->GroundBody();
    localB = PhysicsWorld2D::ToMeters(_connectedAnchor);
  }
  if (!bodyB || bodyA == bodyB) {
    DestroyJoint();
    return;
  }
  const b2Vec2 localA = InFrame(*frameA, WorldAnchor());
  const bool rigid = _frequency <= 0.0f;
  const float length = std::max(_distance * PhysicsWorld2D::MetersPerUnit, b2_linearSlop);

  if (_joint) {
    auto* dj = static_cast<b2DistanceJoint*>(_joint);
    const bool same = _jointBodyA == bodyA && _jointBodyB == bodyB && Near(dj->GetLocalAnchorA(), localA) &&
                      Near(dj->GetLocalAnchorB(), localB) && std::abs(dj->GetLength() - length) < 1e-5f &&
                      (dj->GetMinLength() == dj->GetMaxLength()) == rigid;
    if (!same) DestroyJoint();
  }
  float stiffness = 0.0f, damping = 0.0f;
  if (!rigid) b2LinearStiffness(stiffness, damping, _frequency, _dampingRatio, bodyA, bodyB);
  if (_joint) {
    // Masses may have changed: keep the frequency, not the stiffness.
    auto* dj = static_cast<b2DistanceJoint*>(_joint);
    dj->SetStiffness(stiffness);
    dj->SetDamping(damping);
    return;
  }
  b2DistanceJointDef def;
  def.bodyA = bodyA;
  def.bodyB = bodyB;
  def.localAnchorA = localA;
  def.localAnchorB = localB;
  def.length = length;
  def.minLength = rigid ? length : 0.0f;
  def.maxLength = rigid ? length : b2_maxFloat;
  def.stiffness = stiffness;
  def.damping = damping;
  def.collideConnected = false;
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  _joint = _world->Box2DWorld().CreateJoint(&def);
  _jointBodyA = bodyA;
  _jointBodyB = bodyB;
  bodyA->SetAwake(true);
  bodyB->SetAwake(true);
}

}  // namespace engine
