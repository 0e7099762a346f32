#pragma once
// Small scenes for the 2D physics tests: one fixed step per 0.02 s frame.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/box_collider_2d.h"
#include "engine/physics/physics_world_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/physics/spring_joint_2d.h"
#include "engine/scene.h"

namespace physics_test {

constexpr float kStep = 0.02f;

struct PhysicsTest : ::testing::Test {
  engine::Scene scene;
  engine::PhysicsWorld2D& world = engine::PhysicsWorld2D::Of(scene);

  void Steps(int n) {
    for (int i = 0; i < n; ++i) scene.Tick(kStep);
  }
  engine::SceneObject* Object(const std::string& name, glm::vec2 pos, engine::SceneObject* parent = nullptr) {
    engine::SceneObject* o = scene.CreateObject(name, parent);
    o->SetLocalPosition(glm::vec3(pos, 0.0f));
    return o;
  }
  // A box collider on its own (static) object.
  engine::BoxCollider2D* Wall(const std::string& name, glm::vec2 pos, glm::vec2 size, bool trigger = false) {
    auto* c = Object(name, pos)->AddComponent<engine::BoxCollider2D>();
    c->SetSize(size);
    c->SetTrigger(trigger);
    return c;
  }
  // A body with a box collider of the given size.
  engine::Rigidbody2D* Body(const std::string& name, glm::vec2 pos, glm::vec2 size,
                            engine::BodyType2D type = engine::BodyType2D::Dynamic, bool trigger = false,
                            engine::SceneObject* parent = nullptr) {
    engine::SceneObject* o = Object(name, pos, parent);
    auto* rb = o->AddComponent<engine::Rigidbody2D>();
    rb->SetBodyType(type);
    if (size.x > 0.0f) {
      auto* c = o->AddComponent<engine::BoxCollider2D>();
      c->SetSize(size);
      c->SetTrigger(trigger);
    }
    return rb;
  }
};

}  // namespace physics_test
