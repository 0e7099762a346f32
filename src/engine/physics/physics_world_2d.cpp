/*
 * Drives a Box2D world from a scene. Each fixed step copies transforms into bodies, refreshes
 * fixtures, masses and joints, steps Box2D, writes dynamic bodies back to their transforms and
 * raises contact events last. During Box2D's own callbacks contacts are just counted per pair of
 * colliders, because a handler may create or destroy bodies, which a locked world refuses. Two
 * stored poses per body tell a move made by code from one made by the simulation. The component
 * lists hold plain pointers, so a component has to unregister before it dies.
 */
#include "engine/physics/physics_world_2d.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/log.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/physics/spring_joint_2d.h"
#include "engine/scene_object.h"

namespace engine {

// Box2D calls these from inside Step (and from fixture and body destruction); they only record.
class PhysicsWorld2D::ContactRecorder final : public b2ContactListener {
 public:
  explicit ContactRecorder(PhysicsWorld2D& world) : _world(world) {}
  void BeginContact(b2Contact* contact) override {
    _world.RecordContact(contact->GetFixtureA(), contact->GetFixtureB(), +1);
  }
  void EndContact(b2Contact* contact) override {
    _world.RecordContact(contact->GetFixtureA(), contact->GetFixtureB(), -1);
  }

 private:
  PhysicsWorld2D& _world;
};

// A safety net: bodies are destroyed only after their fixtures and joints were detached, so this
// normally sees nothing; if Box2D ever frees one implicitly, its owner forgets the pointer.
class PhysicsWorld2D::DestructionRecorder final : public b2DestructionListener {
 public:
  void SayGoodbye(b2Joint* joint) override {
    if (auto* spring = reinterpret_cast<SpringJoint2D*>(joint->GetUserData().pointer)) {
      spring->_joint = nullptr;
      spring->_jointBodyA = spring->_jointBodyB = nullptr;
    }
  }
  void SayGoodbye(b2Fixture* fixture) override {
    if (auto* collider = reinterpret_cast<BoxCollider2D*>(fixture->GetUserData().pointer)) collider->_fixture = nullptr;
  }
};

namespace {
// The result lies in [-pi, pi). In degrees, 350 becomes -10; -190 gives a negative remainder of
// -10, is shifted to 350 and ends as 170.
float WrapAngle(float a) {
  constexpr float pi = 3.14159265358979f;
  a = std::fmod(a + pi, 2.0f * pi);
  if (a < 0.0f) a += 2.0f * pi;
  return a - pi;
}
// The angle is compared after wrapping, since a body's angle keeps growing over full turns while a
// pose read from a transform stays within one.
bool PoseDiffers(const Pose2D& a, const Pose2D& b) {
  constexpr float eps = 1e-6f;
  return std::abs(a.position.x - b.position.x) > eps || std::abs(a.position.y - b.position.y) > eps ||
         std::abs(WrapAngle(a.angle - b.angle)) > eps;
}
Pose2D BodyPose(const b2Body& body) { return {PhysicsWorld2D::ToUnits(body.GetPosition()), body.GetAngle()}; }
}  // namespace

PhysicsWorld2D& PhysicsWorld2D::Of(Scene& scene) {
  if (auto* w = scene.GetSystem<PhysicsWorld2D>()) return *w;
  return *scene.AddSystem<PhysicsWorld2D>(scene);
}

PhysicsWorld2D::PhysicsWorld2D(Scene& scene)
    : _scene(scene),
      _world(std::make_unique<b2World>(ToMeters(_gravity))),
      _contacts(std::make_unique<ContactRecorder>(*this)),
      _destruction(std::make_unique<DestructionRecorder>()) {
  // Box2D keeps the listeners as plain pointers; the two members own them and must outlive their
  // use.
  _world->SetContactListener(_contacts.get());
  _world->SetDestructionListener(_destruction.get());
}

PhysicsWorld2D::~PhysicsWorld2D() {
  // The scene destroys its objects before its systems, so every component has let go already.
  _world->SetContactListener(nullptr);
  _world->SetDestructionListener(nullptr);
}

void PhysicsWorld2D::SetGravity(glm::vec2 gravity) {
  _gravity = gravity;
  _world->SetGravity(ToMeters(gravity));
  // Sleeping bodies are not integrated, so without this they would ignore the new gravity until
  // something woke them.
  for (b2Body* b = _world->GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
}

void PhysicsWorld2D::SetIterations(int velocityIterations, int positionIterations) {
  _velocityIterations = std::max(1, velocityIterations);
  _positionIterations = std::max(1, positionIterations);
}

Pose2D PhysicsWorld2D::WorldPose(const SceneObject& object) {
  const glm::vec3 p = object.Position();
  // From the rotation, not the matrix: a mirrored (negative) scale must not read as a half turn.
  const glm::vec3 x = object.Rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
  return {glm::vec2(p), std::atan2(x.y, x.x)};
}

void PhysicsWorld2D::Register(Rigidbody2D* body) { _bodies.push_back(body); }
void PhysicsWorld2D::Unregister(Rigidbody2D* body) { std::erase(_bodies, body); }
void PhysicsWorld2D::Register(BoxCollider2D* collider) { _colliders.push_back(collider); }
void PhysicsWorld2D::Unregister(BoxCollider2D* collider) { std::erase(_colliders, collider); }
void PhysicsWorld2D::Register(SpringJoint2D* joint) { _joints.push_back(joint); }
void PhysicsWorld2D::Unregister(SpringJoint2D* joint) { std::erase(_joints, joint); }

b2Body* PhysicsWorld2D::CreateBody(b2BodyType type, const Pose2D& pose) {
  // Box2D does not allow bodies to be created while it steps; callers have to handle the null.
  if (_world->IsLocked()) {
    LogError("PhysicsWorld2D::CreateBody: called during the step");
    return nullptr;
  }
  b2BodyDef def;
  def.type = type;
  def.position = ToMeters(pose.position);
  def.angle = pose.angle;
  return _world->CreateBody(&def);
}

void PhysicsWorld2D::DestroyBody(b2Body* body) {
  if (!body) return;
  if (_world->IsLocked()) {
    LogError("PhysicsWorld2D::DestroyBody: called during the step");
    return;
  }
  // Colliders let go first, so their contacts end through the normal path and no fixture pointer
  // is left behind. Detach leaves a borrowed body alone, so it is freed once, below.
  for (auto* c : _colliders)
    if (c->_body == body) c->Detach();
  for (auto* j : _joints) {
    if (j->_jointBodyA == body || j->_jointBodyB == body) j->DestroyJoint();  // rebuilt next step if it can be
    SpringJoint2D::Ends ends;
    if (j->_active && !j->Resolve(ends)) j->_active = false;
  }
  _world->DestroyBody(body);
}

b2Body* PhysicsWorld2D::GroundBody() {
  if (!_ground) _ground = CreateBody(b2_staticBody, Pose2D{});
  return _ground;
}

void PhysicsWorld2D::WakeOverlapping(b2Body* body) {
  b2AABB box;
  bool any = false;
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
    for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
      b2AABB child;
      f->GetShape()->ComputeAABB(&child, body->GetTransform(), i);
      if (any) {
        box.Combine(child);
      } else {
        box = child;
        any = true;
      }
    }
  }
  if (!any) return;
  struct Waker final : b2QueryCallback {
    b2Body* self;
    bool ReportFixture(b2Fixture* f) override {
      // The query works on bounding boxes, so a near neighbour that does not touch may be woken as
      // well.
      if (f->GetBody() != self && f->GetBody()->GetType() == b2_dynamicBody) f->GetBody()->SetAwake(true);
      return true;
    }
  } waker;
  waker.self = body;
  _world->QueryAABB(&waker, box);
}

double PhysicsWorld2D::NextFrameDue() const {
  for (const Rigidbody2D* b : _bodies) {
    if (!b->IsActiveAndEnabled() || b->BodyType() == BodyType2D::Static) continue;
    if (!b->_body) return 0.0;
    // A kinematic body follows its transform: it moves only while catching up with it.
    const bool moving = b->BodyType() == BodyType2D::Kinematic
                            ? b->_body->GetLinearVelocity().LengthSquared() > 0.0f || b->_body->GetAngularVelocity() != 0.0f
                            : b->_body->IsAwake();
    if (moving) return 0.0;
  }
  return kNoFrameDue;
}

void PhysicsWorld2D::OnFixedStep() {
  const float dt = _scene.Time().fixedDeltaTime;
  SyncBeforeStep(dt);
  _world->Step(dt, _velocityIterations, _positionIterations);
  ++_stepCount;
  WriteBackAfterStep();
  // Raised after the write-back, so handlers read this step's transforms and find the world
  // unlocked.
  RaiseContacts();
}

void PhysicsWorld2D::SyncBeforeStep(float dt) {
  for (Rigidbody2D* rb : _bodies) {
    b2Body* body = rb->_body;
    if (!body) continue;
    const bool active = rb->IsActiveAndEnabled();
    if (body->IsEnabled() != active) body->SetEnabled(active);
    if (!active) continue;
    const Pose2D pose = WorldPose(*rb->Owner());
    if (rb->_type == BodyType2D::Kinematic) {
      // The velocity that lands the body on its transform at the end of this step.
      const b2Vec2 targetOrigin = ToMeters(pose.position);
      const b2Rot targetRot(pose.angle);
      const b2Vec2 targetCenter = targetOrigin + b2Mul(targetRot, body->GetLocalCenter());
      // Box2D's linear velocity is that of the centre of mass, so the target is the centre's
      // position after turning. To cover 0.1 m in a step of 0.02 s it is 5 m/s; the wrapped angle
      // takes the short way, 20 degrees from 170 to -170.
      const b2Vec2 v = (1.0f / dt) * (targetCenter - body->GetWorldCenter());
      const float w = WrapAngle(pose.angle - body->GetAngle()) / dt;
      body->SetLinearVelocity(v);
      body->SetAngularVelocity(w);
      rb->_kinematicTarget = pose;
      rb->_hasKinematicTarget = true;
      rb->_syncedPose = pose;
    } else if (PoseDiffers(pose, rb->_syncedPose)) {
      // The transform differs from the last synced pose, so code moved it: the body jumps there
      // and keeps its velocity. Moves written by the simulation update _syncedPose and do not come
      // through here.
      body->SetTransform(ToMeters(pose.position), pose.angle);
      body->SetAwake(true);
      rb->_syncedPose = pose;
      // Without this the next write-back would take the jump for simulated motion.
      rb->_writtenPose = pose;
      // Sleeping bodies do not notice a static one arriving, so they are woken by hand.
      if (rb->_type == BodyType2D::Static) WakeOverlapping(body);
    }
  }
  for (BoxCollider2D* c : _colliders) {
    if (!c->IsActiveAndEnabled()) continue;
    if (c->Sync()) {
      if (Rigidbody2D* rb = c->AttachedRigidbody()) rb->_massDirty = true;
    }
  }
  // Comes after the colliders, whose Sync may have changed several fixtures of a body, so one mass
  // update covers them.
  for (Rigidbody2D* rb : _bodies)
    if (rb->_massDirty) rb->ApplyMass();
  for (SpringJoint2D* j : _joints) j->Sync(dt);
}

void PhysicsWorld2D::WriteBackAfterStep() {
  for (Rigidbody2D* rb : _bodies) {
    b2Body* body = rb->_body;
    if (!body || !body->IsEnabled()) continue;
    if (rb->_type == BodyType2D::Kinematic) {
      // Box2D caps travel per step; a faster transform still lands where it was put.
      if (rb->_hasKinematicTarget && PoseDiffers(BodyPose(*body), rb->_kinematicTarget))
        body->SetTransform(ToMeters(rb->_kinematicTarget.position), rb->_kinematicTarget.angle);
      // For a kinematic body the transform leads, so nothing is written back to it.
      continue;
    }
    if (rb->_type != BodyType2D::Dynamic) continue;
    const Pose2D pose = BodyPose(*body);
    if (!PoseDiffers(pose, rb->_writtenPose)) continue;  // asleep or resting: leave the transform alone
    SceneObject* o = rb->Owner();
    const Pose2D before = WorldPose(*o);
    o->SetPosition(glm::vec3(pose.position, o->Position().z));
    // Turn about world z by the change only, so any tilt about x or y is kept.
    const float delta = WrapAngle(pose.angle - before.angle);
    if (delta != 0.0f) o->SetRotation(glm::angleAxis(delta, glm::vec3(0.0f, 0.0f, 1.0f)) * o->Rotation());
    rb->_writtenPose = pose;
    // What the transform reads back (parents' rounding included) is the new reference for
    // detecting moves made from code.
    rb->_syncedPose = WorldPose(*o);
  }
}

void PhysicsWorld2D::RecordContact(b2Fixture* fa, b2Fixture* fb, int delta) {
  auto* ca = reinterpret_cast<BoxCollider2D*>(fa->GetUserData().pointer);
  auto* cb = reinterpret_cast<BoxCollider2D*>(fb->GetUserData().pointer);
  if (!ca || !cb || ca == cb) return;
  // Ordered by id, so A touching B and B touching A share one entry.
  if (ca->_id > cb->_id) std::swap(ca, cb);
  // The sensor flag is part of the key, so a contact that changes from solid to trigger gets an
  // exit of one kind and an enter of the other.
  const PairKey key{ca->_id, cb->_id, fa->IsSensor() || fb->IsSensor()};
  auto [it, inserted] = _pairs.try_emplace(key);
  if (inserted) {
    it->second.a = ca;
    it->second.b = cb;
  }
  // A fixture rebuilt while touching goes 1, 0, 1 within a step; RaiseContacts sees 1 with the
  // enter already reported and raises nothing.
  it->second.touching += delta;
  _changedPairs.push_back(key);
}

namespace {
void Notify(BoxCollider2D* self, BoxCollider2D* other, bool trigger, bool enter) {
  // Handles, because a handler may destroy either collider.
  Handle<BoxCollider2D> hs(self), ho(other);
  auto& ev = trigger ? (enter ? self->TriggerEntered : self->TriggerExited)
                     : (enter ? self->CollisionEntered : self->CollisionExited);
  ev.Raise(other);
  if (!hs || !ho) return;
  // Listeners on the collider's object, then on its body's object.
  std::vector<Handle<Component>> listeners;
  // Listeners are gathered before one is called, since a handler may add or remove components.
  auto collect = [&](SceneObject* o) {
    for (size_t i = 0; i < o->ComponentCount(); ++i)
      if (dynamic_cast<TriggerListener2D*>(o->ComponentAt(i))) listeners.emplace_back(o->ComponentAt(i));
  };
  collect(self->Owner());
  if (Rigidbody2D* rb = self->AttachedRigidbody(); rb && rb->Owner() != self->Owner()) collect(rb->Owner());
  for (auto& h : listeners) {
    Component* c = h.Get();
    // Tested again for each listener, as an earlier one may have disabled it or destroyed the
    // other collider.
    if (!c || !c->IsActiveAndEnabled() || !ho) continue;
    auto* l = dynamic_cast<TriggerListener2D*>(c);
    if (trigger) {
      enter ? l->OnTriggerEnter2D(*ho) : l->OnTriggerExit2D(*ho);
    } else {
      enter ? l->OnCollisionEnter2D(*ho) : l->OnCollisionExit2D(*ho);
    }
  }
}
}  // namespace

void PhysicsWorld2D::RaiseContacts() {
  if (_changedPairs.empty()) return;
  // Taken out of the member first: contacts that handlers end are queued there and wait for the
  // next step.
  std::vector<PairKey> changed = std::move(_changedPairs);
  _changedPairs.clear();
  std::set<PairKey> seen;
  for (const PairKey& key : changed) {
    if (!seen.insert(key).second) continue;
    auto it = _pairs.find(key);
    if (it == _pairs.end()) continue;
    PairState& st = it->second;
    const bool enter = st.touching > 0 && !st.reported;
    const bool exit = st.touching <= 0 && st.reported;
    // Copied, like the flags above, before the erase below, which invalidates st.
    const Handle<BoxCollider2D> a = st.a, b = st.b;
    // A pair that began and ended before being reported has count 0 and no enter, so it is dropped
    // without events.
    if (st.touching <= 0) {
      _pairs.erase(it);
    } else if (enter) {
      st.reported = true;
    }
    if (!enter && !exit) continue;
    // Both sides hear it, the earlier-created collider first. An exit is not raised towards a
    // collider that is gone: there is nothing left to name.
    if (a && b) Notify(a.Get(), b.Get(), key.trigger, enter);
    // Checked again, since the first side's handlers may have destroyed either collider.
    if (a && b) Notify(b.Get(), a.Get(), key.trigger, enter);
  }
}

BoxCollider2D* PhysicsWorld2D::OverlapPoint(glm::vec2 worldPoint) const {
  const b2Vec2 p = ToMeters(worldPoint);
  struct Query final : b2QueryCallback {
    b2Vec2 p;
    BoxCollider2D* found = nullptr;
    bool ReportFixture(b2Fixture* f) override {
      if (!f->TestPoint(p)) return true;
      found = reinterpret_cast<BoxCollider2D*>(f->GetUserData().pointer);
      // Returning false ends the query, so the first collider hit wins; with several at the point
      // the order is Box2D's.
      return found == nullptr;
    }
  } q;
  q.p = p;
  b2AABB box;
  box.lowerBound = p - b2Vec2(1e-4f, 1e-4f);
  box.upperBound = p + b2Vec2(1e-4f, 1e-4f);
  _world->QueryAABB(&q, box);
  return q.found;
}

std::vector<BoxCollider2D*> PhysicsWorld2D::OverlapBox(glm::vec2 min, glm::vec2 max) const {
  b2AABB box;
  box.lowerBound = ToMeters(glm::min(min, max));
  box.upperBound = ToMeters(glm::max(min, max));
  b2PolygonShape probe;
  const b2Vec2 half = 0.5f * (box.upperBound - box.lowerBound);
  // A box of no width or height still needs a valid polygon, so its half extents are held at 1e-4
  // m or more.
  probe.SetAsBox(std::max(half.x, 1e-4f), std::max(half.y, 1e-4f), box.GetCenter(), 0.0f);
  struct Query final : b2QueryCallback {
    const b2PolygonShape* probe;
    std::vector<BoxCollider2D*> found;
    bool ReportFixture(b2Fixture* f) override {
      b2Transform identity;
      identity.SetIdentity();
      auto* c = reinterpret_cast<BoxCollider2D*>(f->GetUserData().pointer);
      // The query matches bounding boxes alone; this exact test drops a rotated box whose bounds
      // reach the area but whose sides do not.
      if (c && b2TestOverlap(f->GetShape(), 0, probe, 0, f->GetBody()->GetTransform(), identity) &&
          std::find(found.begin(), found.end(), c) == found.end())
        found.push_back(c);
      return true;
    }
  } q;
  q.probe = &probe;
  _world->QueryAABB(&q, box);
  return q.found;
}

}  // namespace engine
