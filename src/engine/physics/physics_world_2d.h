#pragma once
// The scene's 2D physics world: one Box2D world stepped in the fixed step.
//
// Scale: Box2D is tuned for moving objects of 0.1 to 10 metres, and its solver constants (linear
// slop 5 mm, polygon skin 1 cm, at most 2 m of travel per step) are compiled into the library. Our
// world camera shows 2 units top to bottom, so objects are typically 0.05 to 1 unit. Every value
// crosses into Box2D multiplied by MetersPerUnit (5): a 0.2-unit ball is a 1 m ball, the skin is
// 2 thousandths of a unit, and the speed ceiling is 2 m per 0.02 s step = 20 units/s. The API is in
// world units throughout; nothing outside this folder sees metres.
//
// Each fixed step (after the components' OnFixedUpdate):
//   1. sync from the scene: body types and settings; static bodies and collider-only bodies
//      teleport to moved transforms; kinematic bodies get the velocity that brings them to their
//      transform in one step; collider shapes follow their objects' size, offset and lossy scale;
//      springs follow their anchors;
//   2. b2World::Step with the fixed delta;
//   3. dynamic bodies write their world position and z rotation back to their objects;
//   4. contact events (trigger and collision enter/exit) are raised on the main thread, outside the
//      step. Box2D's callbacks only record; handlers may destroy anything.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <box2d/box2d.h>
#include <glm/glm.hpp>

#include "engine/handle.h"
#include "engine/scene.h"

namespace engine {

class Rigidbody2D;
class BoxCollider2D;
class SpringJoint2D;

// Position (world units) and rotation about z (radians) of an object, as the physics sees it.
struct Pose2D {
  glm::vec2 position{0.0f};
  float angle = 0.0f;
};

class PhysicsWorld2D final : public SceneSystem {
 public:
  static constexpr float MetersPerUnit = 5.0f;

  // The scene's world, created on first use.
  static PhysicsWorld2D& Of(Scene& scene);

  explicit PhysicsWorld2D(Scene& scene);
  ~PhysicsWorld2D() override;

  // World units per second squared; default (0, -9.81).
  glm::vec2 Gravity() const { return _gravity; }
  void SetGravity(glm::vec2 gravity);
  void SetIterations(int velocityIterations, int positionIterations);

  // The enabled collider under a world point (the first found), or null.
  BoxCollider2D* OverlapPoint(glm::vec2 worldPoint) const;
  // Every enabled collider whose shape overlaps the axis-aligned box [min, max].
  std::vector<BoxCollider2D*> OverlapBox(glm::vec2 min, glm::vec2 max) const;

  // Steps taken so far (for tests and diagnostics).
  uint64_t StepCount() const { return _stepCount; }
  b2World& Box2DWorld() { return *_world; }

  void OnFixedStep() override;
  // Busy while a moving body is awake (or not yet made).
  double NextFrameDue() const override;

  // ---- conversions
  static b2Vec2 ToMeters(glm::vec2 v) { return {v.x * MetersPerUnit, v.y * MetersPerUnit}; }
  static glm::vec2 ToUnits(const b2Vec2& v) { return {v.x / MetersPerUnit, v.y / MetersPerUnit}; }
  static Pose2D WorldPose(const SceneObject& object);

 private:
  friend class Rigidbody2D;
  friend class BoxCollider2D;
  friend class SpringJoint2D;
  class ContactRecorder;
  class DestructionRecorder;

  void Register(Rigidbody2D* body);
  void Unregister(Rigidbody2D* body);
  void Register(BoxCollider2D* collider);
  void Unregister(BoxCollider2D* collider);
  void Register(SpringJoint2D* joint);
  void Unregister(SpringJoint2D* joint);

  b2Body* CreateBody(b2BodyType type, const Pose2D& pose);
  // Destroys a body after detaching every collider and spring that uses it.
  void DestroyBody(b2Body* body);
  b2Body* GroundBody();
  // Wakes the dynamic bodies overlapping a body that was teleported, so they notice it.
  void WakeOverlapping(b2Body* body);

  void SyncBeforeStep(float dt);
  void WriteBackAfterStep();
  void RaiseContacts();

  // Contact bookkeeping per collider pair, counted over their fixture contacts, so that a fixture
  // rebuilt while touching (a collider being scaled) reads as one unbroken contact.
  struct PairKey {
    uint64_t a = 0, b = 0;  // collider ids, a < b
    bool trigger = false;
    auto operator<=>(const PairKey&) const = default;
  };
  struct PairState {
    Handle<BoxCollider2D> a, b;
    int touching = 0;
    bool reported = false;
  };
  void RecordContact(b2Fixture* fa, b2Fixture* fb, int delta);

  Scene& _scene;
  glm::vec2 _gravity{0.0f, -9.81f};  // before _world, which is built from it
  std::unique_ptr<b2World> _world;
  std::unique_ptr<ContactRecorder> _contacts;
  std::unique_ptr<DestructionRecorder> _destruction;
  b2Body* _ground = nullptr;
  int _velocityIterations = 8;
  int _positionIterations = 3;
  uint64_t _stepCount = 0;

  std::vector<Rigidbody2D*> _bodies;  // registration order: the order of sync and write-back
  std::vector<BoxCollider2D*> _colliders;
  std::vector<SpringJoint2D*> _joints;
  std::map<PairKey, PairState> _pairs;
  std::vector<PairKey> _changedPairs;  // in the order Box2D reported them
};

}  // namespace engine
