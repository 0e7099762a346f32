#pragma once
// A 2D box collider: a rectangle of Size around Offset in its object's local space, so its world
// size follows the object's lossy scale (and rotation) every fixed step. It belongs to the nearest
// Rigidbody2D on its object or above; without one it is static and follows its transform, so an
// animated collider (a swinging bat) sweeps through the world.
//
// A trigger collider does not push: it reports enter and exit. Contacts are raised after the step,
// on both colliders, through the events below and through every enabled TriggerListener2D on the
// collider's object (and on its body's object when that is another one). The argument is always
// the collider on the other side. Disabling or destroying a collider ends its contacts: the other
// side gets its exit at the next step.
#include <array>
#include <cstdint>

#include <box2d/box2d.h>
#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/event.h"

namespace engine {

class PhysicsWorld2D;
class Rigidbody2D;

class BoxCollider2D : public Component {
 public:
  const char* TypeName() const override { return "BoxCollider2D"; }

  glm::vec2 Size() const { return _size; }
  void SetSize(glm::vec2 size);
  glm::vec2 Offset() const { return _offset; }
  void SetOffset(glm::vec2 offset);
  bool IsTrigger() const { return _trigger; }
  void SetTrigger(bool trigger);
  float Friction() const { return _friction; }
  void SetFriction(float friction);
  float Bounciness() const { return _bounciness; }
  void SetBounciness(float bounciness);

  // The size in world units (Size × the object's lossy scale, absolute).
  glm::vec2 WorldSize() const;
  // The body this collider is part of (null when static on its own).
  Rigidbody2D* AttachedRigidbody() const { return _rigidbody.Get(); }
  // Whether the collider takes part in the simulation now (enabled and not degenerate).
  bool IsSimulated() const { return _fixture != nullptr; }
  bool OverlapPoint(glm::vec2 worldPoint) const;

  Event<BoxCollider2D*> TriggerEntered;
  Event<BoxCollider2D*> TriggerExited;
  Event<BoxCollider2D*> CollisionEntered;
  Event<BoxCollider2D*> CollisionExited;

  uint64_t Id() const { return _id; }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld2D;
  // Finds its body, (re)builds its fixture when the shape in the body's frame changed. Returns
  // whether the fixture was rebuilt (the body's mass needs a reset).
  bool Sync();
  void Detach();
  void DestroyFixture();
  Rigidbody2D* FindRigidbody() const;
  // Corners in the body's frame (metres); false when the box is degenerate.
  bool ComputeCorners(const SceneObject& frame, std::array<b2Vec2, 4>& out) const;

  PhysicsWorld2D* _world = nullptr;
  uint64_t _id = 0;
  glm::vec2 _size{1.0f};
  glm::vec2 _offset{0.0f};
  bool _trigger = false;
  float _friction = 0.4f;
  float _bounciness = 0.0f;
  bool _shapeDirty = true;

  Handle<Rigidbody2D> _rigidbody;
  b2Body* _body = nullptr;
  bool _ownsBody = false;  // a static body of its own (no Rigidbody2D above)
  b2Fixture* _fixture = nullptr;
  std::array<float, 8> _corners{};  // as built, for change detection
};

// Implemented by components that want the contacts of the colliders on their object.
class TriggerListener2D {
 public:
  virtual ~TriggerListener2D() = default;
  virtual void OnTriggerEnter2D(BoxCollider2D& other) {}
  virtual void OnTriggerExit2D(BoxCollider2D& other) {}
  virtual void OnCollisionEnter2D(BoxCollider2D& other) {}
  virtual void OnCollisionExit2D(BoxCollider2D& other) {}
};

}  // namespace engine
