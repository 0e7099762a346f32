/*
 * Keeps a Box2D fixture in step with a box given in an object's local space. Changes of shape just
 * mark it dirty; Sync, run on enable and by the world before each step, finds the body, computes
 * the corners in that body's frame and rebuilds the fixture when they differ. The body is borrowed
 * from a Rigidbody2D or, without one, a static body owned here, and Detach destroys just the owned
 * kind.
 */
#include "engine/physics/box_collider_2d.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/physics/physics_world_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/scene.h"
#include "engine/scene_object.h"

namespace engine {
namespace {
uint64_t g_nextColliderId = 0;
}

void BoxCollider2D::OnCreate() {
  Component::OnCreate();
  Scene* scene = GetScene();
  if (!scene) return;
  _world = &PhysicsWorld2D::Of(*scene);
  // Ids start at 1 and grow in creation order, which decides which collider of a contact pair is
  // told first.
  _id = ++g_nextColliderId;
  _world->Register(this);
}

void BoxCollider2D::OnEnable() {
  Component::OnEnable();
  if (!_world) return;
  _shapeDirty = true;
  // At once, so that queries made in the same frame see it; the step keeps it in sync after.
  if (Sync()) {
    if (Rigidbody2D* rb = AttachedRigidbody()) rb->_massDirty = true;
  }
}

void BoxCollider2D::OnDisable() {
  Component::OnDisable();
  Detach();
}

void BoxCollider2D::OnDestroy() {
  Component::OnDestroy();
  Detach();
  if (_world) _world->Unregister(this);
}

void BoxCollider2D::SetSize(glm::vec2 size) {
  _size = size;
  _shapeDirty = true;
}

void BoxCollider2D::SetOffset(glm::vec2 offset) {
  _offset = offset;
  _shapeDirty = true;
}

void BoxCollider2D::SetTrigger(bool trigger) {
  if (trigger == _trigger) return;
  _trigger = trigger;
  // Rebuilt rather than flipped in place, so the contact bookkeeping sees the old kind end and
  // the new kind begin.
  _shapeDirty = true;
}

void BoxCollider2D::SetFriction(float friction) {
  _friction = std::max(0.0f, friction);
  // Contacts that already exist keep their mixed friction; the new value applies to those created
  // later.
  if (_fixture) _fixture->SetFriction(_friction);
}

void BoxCollider2D::SetBounciness(float bounciness) {
  _bounciness = std::clamp(bounciness, 0.0f, 1.0f);
  if (_fixture) _fixture->SetRestitution(_bounciness);
}

glm::vec2 BoxCollider2D::WorldSize() const {
  if (!Owner()) return _size;
  const glm::vec3 s = Owner()->LossyScale();
  return glm::abs(_size * glm::vec2(s));
}

bool BoxCollider2D::OverlapPoint(glm::vec2 worldPoint) const {
  return _fixture && _fixture->TestPoint(PhysicsWorld2D::ToMeters(worldPoint));
}

Rigidbody2D* BoxCollider2D::FindRigidbody() const {
  for (SceneObject* o = Owner(); o; o = o->Parent()) {
    // A rigidbody whose Box2D body does not exist yet is passed over, and the search goes on
    // upwards.
    if (auto* rb = o->GetComponent<Rigidbody2D>(); rb && rb->IsAlive() && rb->_body) return rb;
  }
  return nullptr;
}

bool BoxCollider2D::ComputeCorners(const SceneObject& frame, std::array<b2Vec2, 4>& out) const {
  const glm::mat4& m = Owner()->LocalToWorld();
  const Pose2D f = PhysicsWorld2D::WorldPose(frame);
  // Corners go from local to world through the full matrix, then back by the frame's position and
  // rotation alone. Its scale stays in them, because a Box2D body has none.
  const float c = std::cos(-f.angle), s = std::sin(-f.angle);
  const glm::vec2 h = 0.5f * _size;
  const glm::vec2 local[4] = {_offset + glm::vec2(-h.x, -h.y), _offset + glm::vec2(h.x, -h.y),
                              _offset + glm::vec2(h.x, h.y), _offset + glm::vec2(-h.x, h.y)};
  glm::vec2 p[4];
  for (int i = 0; i < 4; ++i) {
    const glm::vec2 w = glm::vec2(m * glm::vec4(local[i], 0.0f, 1.0f)) - f.position;
    p[i] = PhysicsWorld2D::MetersPerUnit * glm::vec2(c * w.x - s * w.y, s * w.x + c * w.y);
  }
  // Box2D welds points closer than half its slop and rejects slivers: such a box takes no part.
  const glm::vec2 u = p[1] - p[0], v = p[3] - p[0];
  const float lu = glm::length(u), lv = glm::length(v);
  if (lu < b2_linearSlop || lv < b2_linearSlop || std::abs(u.x * v.y - u.y * v.x) < b2_linearSlop * b2_linearSlop)
    return false;
  // Box2D adds a skin of b2_polygonRadius around every polygon; pull the sides in by it so that
  // boxes rest on each other where they are drawn. Tiny boxes keep at least half their size.
  const float su = std::max(lu - 2.0f * b2_polygonRadius, 0.5f * lu) / lu;
  // With a skin of 0.01 m, a 1 m side becomes 0.98 m, while a 0.03 m side stops at 0.015 m.
  const float sv = std::max(lv - 2.0f * b2_polygonRadius, 0.5f * lv) / lv;
  const glm::vec2 centre = 0.5f * (p[0] + p[2]);
  const glm::vec2 hu = 0.5f * su * u, hv = 0.5f * sv * v;
  const glm::vec2 q[4] = {centre - hu - hv, centre + hu - hv, centre + hu + hv, centre - hu + hv};
  for (int i = 0; i < 4; ++i) out[i] = b2Vec2(q[i].x, q[i].y);
  return true;
}

bool BoxCollider2D::Sync() {
  if (!_world || !Owner()) return false;
  Rigidbody2D* rb = FindRigidbody();
  // The body pointer is compared as well as the rigidbody, so a rigidbody that has recreated its
  // body is noticed.
  const bool attachedRight = rb ? (_rigidbody.Get() == rb && _body == rb->_body) : (_ownsBody && _body);
  if (!attachedRight) Detach();
  if (!_body) {
    if (rb) {
      _rigidbody = rb;
      _body = rb->_body;
    } else {
      _body = _world->CreateBody(b2_staticBody, PhysicsWorld2D::WorldPose(*Owner()));
      if (!_body) return false;
      _ownsBody = true;
    }
    _shapeDirty = true;
  }
  if (_ownsBody) {
    const Pose2D pose = PhysicsWorld2D::WorldPose(*Owner());
    const b2Vec2 p = PhysicsWorld2D::ToMeters(pose.position);
    if (std::abs(p.x - _body->GetPosition().x) > 1e-6f || std::abs(p.y - _body->GetPosition().y) > 1e-6f ||
        std::abs(pose.angle - _body->GetAngle()) > 1e-6f) {
      _body->SetTransform(p, pose.angle);
      _world->WakeOverlapping(_body);
    }
  }
  std::array<b2Vec2, 4> corners;
  if (!ComputeCorners(rb ? *rb->Owner() : *Owner(), corners)) {
    // Losing the fixture counts as a change, since the body's mass has to be recomputed; staying
    // degenerate does not.
    if (!_fixture) return false;
    DestroyFixture();
    return true;
  }
  if (_fixture && !_shapeDirty) {
    bool same = true;
    // Compared with the corners as built, not those of the previous step, so slow drift adds up
    // until it passes the tolerance, while rounding noise does not rebuild the fixture and restart
    // its contacts.
    for (int i = 0; i < 4 && same; ++i)
      same = std::abs(corners[i].x - _corners[2 * i]) < 1e-5f && std::abs(corners[i].y - _corners[2 * i + 1]) < 1e-5f;
    if (same) return false;
  }
  DestroyFixture();
  b2PolygonShape shape;
  // Set computes the hull itself, so corners listed clockwise by a mirrored scale are accepted.
  shape.Set(corners.data(), 4);
  b2FixtureDef def;
  def.shape = &shape;
  def.density = 1.0f;  // the body's set mass overrides it; only the distribution counts
  def.friction = _friction;
  def.restitution = _bounciness;
  def.isSensor = _trigger;
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  _fixture = _body->CreateFixture(&def);
  for (int i = 0; i < 4; ++i) {
    _corners[2 * i] = corners[i].x;
    _corners[2 * i + 1] = corners[i].y;
  }
  _shapeDirty = false;
  _body->SetAwake(true);
  return true;
}

void BoxCollider2D::DestroyFixture() {
  if (!_fixture || !_body) {
    _fixture = nullptr;
    return;
  }
  b2Fixture* f = _fixture;
  // Cleared first, so code reached from the contact callbacks does not see a fixture being
  // destroyed.
  _fixture = nullptr;
  _body->DestroyFixture(f);  // ends its contacts: the bookkeeping hears the exits
  if (Rigidbody2D* rb = _rigidbody.Get()) rb->_massDirty = true;
}

void BoxCollider2D::Detach() {
  DestroyFixture();
  // Box2D is called directly because PhysicsWorld2D::DestroyBody would call Detach on this
  // collider again.
  if (_ownsBody && _body && _world) _world->Box2DWorld().DestroyBody(_body);
  _body = nullptr;
  _ownsBody = false;
  _rigidbody.Reset();
  _shapeDirty = true;
}

}  // namespace engine
