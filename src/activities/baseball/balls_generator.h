#pragma once
// The pitching machine: each ball is built from the template under the next throw point in turn
// and thrown towards the batter with one of two forces (leftwards from a point right of the
// screen's centre, rightwards otherwise).
//
// The forces are given for a screen of 800 x 480 design units; our interface has a fixed height,
// so only x follows the screen's shape: x x (aspect / (800 / 480)). The throw points sit at a fixed
// distance from the screen's right edge and the batter at a fixed distance from its centre, so
// the pitch's length grows with the aspect as the force does.
#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/serialize/template_ref.h"

namespace engine {
class SceneObject;
class TypeRegistry;
}  // namespace engine
class Ball2D;

class BallsGenerator : public engine::Component {
 public:
  static constexpr glm::vec2 DefaultScreenSize{800.0f, 480.0f};
  static constexpr std::array<glm::vec2, 2> DefaultThrowForces{glm::vec2(-24.0f, 25.0f), glm::vec2(24.0f, 25.0f)};

  const char* TypeName() const override { return "BallsGenerator"; }

  // ---- scene settings
  engine::TemplateRef BallTemplate;
  std::vector<engine::Handle<engine::SceneObject>> PointsToThrowIn;
  // The balls keep their size relative to this (the batter).
  engine::Handle<engine::SceneObject> Gusto;
  engine::Handle<engine::BoxCollider2D> OutLine;
  engine::Handle<engine::BoxCollider2D> HitCollider;

  // Everything a pitch needs is set; otherwise logs what is missing.
  bool IsReady() const;
  // A new ball with that word, thrown; null (logged) when the scene lacks a piece.
  Ball2D* PushBall(const std::string& word);
  // Every child of every throw point.
  void RemoveAllBalls();
  // The next throw point in turn.
  engine::SceneObject* GetPointToThrow();

  // A design force on a screen of this aspect.
  static glm::vec2 ScaleThrowForce(glm::vec2 force, float aspect);
  // The two forces on the screen as it is now.
  std::array<glm::vec2, 2> ScaledThrowForces() const;

  static void RegisterType(engine::TypeRegistry& registry);

 private:
  int _currentPointIndex = -1;
};
