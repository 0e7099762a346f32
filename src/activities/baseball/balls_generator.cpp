/*
 * Builds balls from a template and throws them from a rotating list of points. PushBall is the way
 * in: it checks the scene settings with IsReady, takes the next point, creates the ball as that
 * point's child, gives it its word and colliders, and only then applies the force. Because the
 * balls hang under the throw points, RemoveAllBalls can find them without a list of its own.
 */
#include "activities/baseball/balls_generator.h"

#include "activities/baseball/ball_2d.h"
#include "activities/baseball/baseball_services.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/serialize/type_registry.h"
#include "engine/trace.h"
#include "media/media_player.h"
#include "media/sound_name.h"

// Each missing piece adds text ending in a comma, and the last comma is cut before logging. Gusto
// is not checked, so a pitch goes ahead without it.
bool BallsGenerator::IsReady() const {
  std::string missing;
  if (!BallTemplate.IsSet()) missing += " the ball template,";
  if (PointsToThrowIn.empty()) missing += " a throw point,";
  for (const auto& point : PointsToThrowIn)
    if (!point) {
      missing += " a throw point that is gone,";
      break;
    }
  if (!OutLine) missing += " the out line,";
  if (!HitCollider) missing += " the bat,";
  if (missing.empty()) return true;
  missing.pop_back();
  engine::LogError("BallsGenerator: the scene has no" + missing);
  return false;
}

// At an aspect of 1.6, a force of (-24, 25) becomes (-23.04, 25), since 1.6 / 1.667 is 0.96.
glm::vec2 BallsGenerator::ScaleThrowForce(glm::vec2 force, float aspect) {
  const float designAspect = DefaultScreenSize.x / DefaultScreenSize.y;
  return {force.x * aspect / designAspect, force.y};
}

std::array<glm::vec2, 2> BallsGenerator::ScaledThrowForces() const {
  const float aspect = engine::Screen::Aspect();
  return {ScaleThrowForce(DefaultThrowForces[0], aspect), ScaleThrowForce(DefaultThrowForces[1], aspect)};
}

// With three points the turn runs 0, 1, 2, 0. The result is null when the list is empty or the
// point's object is gone; PushBall rules out both through IsReady.
engine::SceneObject* BallsGenerator::GetPointToThrow() {
  if (PointsToThrowIn.empty()) return nullptr;
  _currentPointIndex = (_currentPointIndex + 1) % static_cast<int>(PointsToThrowIn.size());
  return PointsToThrowIn[static_cast<size_t>(_currentPointIndex)].Get();
}

Ball2D* BallsGenerator::PushBall(const std::string& word) {
  if (!IsReady()) return nullptr;
  if (MediaPlayer* media = BaseballServices::Media) media->PlaySoundEffect(SoundName::BaseballShootEffect, false);
  engine::SceneObject* point = GetPointToThrow();
  engine::SceneObject* object = BallTemplate.Instantiate(point);
  Ball2D* ball = object ? object->GetComponent<Ball2D>() : nullptr;
  if (!ball) {
    engine::LogError("BallsGenerator: the ball template " + BallTemplate.ToString() + " has no Ball2D");
    // An object without a Ball2D would stay under the point with nothing to remove it in time, so
    // it is destroyed at once.
    if (object) GetScene()->Destroy(object);
    return nullptr;
  }
  object->SetName("Ball " + word);
  ball->SetWord(word);
  ball->SetColliders(OutLine.Get(), HitCollider.Get());
  ball->SetUIStretchContainer(Gusto.Get());
  object->SetLocalPosition(glm::vec3(0.0f));
  const auto forces = ScaledThrowForces();
  ball->AddForce(point->Position().x > 0.0f ? forces[0] : forces[1]);
  if (engine::Trace::Enabled()) engine::Trace::Line("ball " + word + " pitched");
  return ball;
}

void BallsGenerator::RemoveAllBalls() {
  engine::Scene* scene = GetScene();
  for (const auto& point : PointsToThrowIn) {
    if (!point) continue;
    // Counting down keeps the remaining indices valid if a destroyed child leaves the list
    // immediately.
    for (size_t i = point->ChildCount(); i > 0; --i) scene->Destroy(point->Child(i - 1));
  }
}

void BallsGenerator::RegisterType(engine::TypeRegistry& registry) {
  registry.RegisterComponent<BallsGenerator>("BallsGenerator")
      .Field("BallTemplate", &BallsGenerator::BallTemplate)
      .Field("PointsToThrowIn", &BallsGenerator::PointsToThrowIn)
      .Field("Gusto", &BallsGenerator::Gusto)
      .Field("OutLine", &BallsGenerator::OutLine)
      .Field("HitCollider", &BallsGenerator::HitCollider);
}
