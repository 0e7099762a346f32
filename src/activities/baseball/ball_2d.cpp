/*
 * Carries a pitched ball from its setup to its removal. The word, the colliders and the stretch
 * container are handed over after the ball is built; then a trigger contact and the per-frame
 * check of time and position compete to settle it. Both go through _reacted, so a ball raises
 * either HitEvent or OutEvent, not both. The ball does not judge its word: HitEvent passes the
 * ball on, and the choice between FallDown and FlyAway is left to the caller.
 */
#include "activities/baseball/ball_2d.h"

#include <memory>

#include "activities/baseball/baseball_services.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/serialize/type_registry.h"
#include "engine/trace.h"
#include "engine/ui/stretch.h"
#include "media/media_player.h"
#include "media/sound_name.h"
#include "timing/storyboard.h"
#include "timing/vector3_animation.h"

void Ball2D::SetWord(const std::string& word) {
  _word = word;
  if (engine::UiLabel* label = WordLabel.Get()) label->SetText(word);
}

void Ball2D::SetColliders(engine::BoxCollider2D* outLine, engine::BoxCollider2D* hit) {
  _floorCollider = outLine;
  _batCollider = hit;
}

void Ball2D::SetUIStretchContainer(engine::SceneObject* container) {
  if (auto* stretch = Owner()->GetComponent<engine::Stretch>()) {
    stretch->SetContainer(container);
    stretch->Apply();
  }
}

void Ball2D::AddForce(glm::vec2 force) {
  if (auto* body = Owner()->GetComponent<engine::Rigidbody2D>()) body->AddForce(force);
}

// The index starts at -1 and moves before it is read, so the first hit takes entry 0, (-7, 20),
// and the fifth wraps round to it again.
glm::vec2 Ball2D::NextForceForCorrectBall() {
  _forceForCorrectBallIndex = (_forceForCorrectBallIndex + 1) % static_cast<int>(ForcesForCorrectBall.size());
  return ForcesForCorrectBall[static_cast<size_t>(_forceForCorrectBallIndex)];
}

// The flags are set before the event is raised, so a listener already sees HasReacted and WasHit
// as true. A ball that met the out line is not destroyed here; OnUpdate removes it later.
void Ball2D::OnTriggerEnter2D(engine::BoxCollider2D& other) {
  if (_reacted) return;
  if (&other == _floorCollider.Get()) {
    React();
    if (engine::Trace::Enabled()) engine::Trace::Line("ball " + _word + " out");
    OutEvent.Raise();
  } else if (&other == _batCollider.Get()) {
    React();
    _hit = true;
    if (engine::Trace::Enabled()) engine::Trace::Line("ball " + _word + " hit");
    HitEvent.Raise(this);
  }
}

void Ball2D::React() {
  _reacted = true;
  if (auto* collider = Owner()->GetComponent<engine::BoxCollider2D>()) collider->SetEnabled(false);
}

void Ball2D::OnUpdate() {
  Component::OnUpdate();
  if (engine::UiLabel* label = WordLabel.Get()) {
    // The label's height as drawn in the template: a label that takes its text's size grows by
    // its line spacing with every new font size.
    if (_fontHeight == 0) _fontHeight = label->Height();
    label->SetFontSize(_fontHeight);
  }
  TimeToLive -= GetScene()->Time().deltaTime;
  if (TimeToLive < 0.0f || OffScreen()) {
    // A ball that has reacted has already raised its event, so it is only removed.
    if (!_reacted) {
      RaiseOutAndDestroy();
    } else {
      GetScene()->Destroy(Owner());
    }
  }
}

void Ball2D::RaiseOutAndDestroy() {
  React();
  if (engine::Trace::Enabled()) engine::Trace::Line("ball " + _word + " gone untouched");
  // A listener of OutEvent may destroy the ball, so its object is reached through a handle
  // afterwards.
  engine::Handle<engine::SceneObject> self(Owner());
  OutEvent.Raise();
  if (self) GetScene()->Destroy(self.Get());
}

// The top edge is left out, because a ball that rises above the screen can still fall back. With
// an aspect of 1.6 a ball is gone beyond x = 1.95 on either side or below y = -1.35.
bool Ball2D::OffScreen() const {
  const glm::vec3 p = Owner()->Position();
  const float aspect = engine::Screen::Aspect();
  return p.x < -aspect - ScreenMargin || p.x > aspect + ScreenMargin || p.y < -1.0f - ScreenMargin;
}

void Ball2D::FallDown() {
  if (MediaPlayer* media = BaseballServices::Media) media->PlaySoundEffect(SoundName::BaseballWrongBallEffect, false);
  auto* body = Owner()->GetComponent<engine::Rigidbody2D>();
  if (!body) return;
  // The pitch's speed is cleared first, so the hop looks the same however fast the ball came in.
  body->SetVelocity(glm::vec2(0.0f));
  body->SetGravityScale(FallDownGravityScale);
  body->AddForce(FallDownForce * body->Mass());
  body->SetAngularVelocity(HitSpin);
}

void Ball2D::FlyAway() {
  if (MediaPlayer* media = BaseballServices::Media) {
    media->PlaySoundEffect(SoundName::BaseballBatSwingEffect, false);
    media->PlaySoundEffect(SoundName::BaseballBatHitEffect, false);
  }
  // The stretch also works on the ball's size, so it is switched off to leave the scale to the
  // shrink animation.
  if (auto* stretch = Owner()->GetComponent<engine::Stretch>()) stretch->SetEnabled(false);
  auto shrink = std::make_shared<Vector3Animation>();
  shrink->From = glm::vec3(1.0f);
  shrink->To = glm::vec3(0.0f, 0.0f, 1.0f);
  shrink->Duration = TimeSpan::FromSeconds(FlyAwayShrinkSeconds);
  shrink->Tick += [object = engine::Handle<engine::SceneObject>(Owner())](const glm::vec3& s) {
    if (object) object->SetLocalScale(s);
  };
  auto* board = Owner()->AddComponent<Storyboard>();
  board->Children.push_back(shrink);
  // OnUpdate may remove the ball before the shrink ends, hence the handle.
  board->Completed += [object = engine::Handle<engine::SceneObject>(Owner())](engine::Component* sender) {
    if (object) sender->GetScene()->Destroy(object.Get());
  };
  board->Begin();
  auto* body = Owner()->GetComponent<engine::Rigidbody2D>();
  if (!body) return;
  body->SetVelocity(glm::vec2(0.0f));
  body->SetGravityScale(FlyAwayGravityScale);
  // Multiplying by the mass cancels it out of the acceleration. The first force, (-7, 20), becomes
  // (-28, 80) for a unit mass.
  body->AddForce(NextForceForCorrectBall() * FlyAwayForceScale * body->Mass());
  body->SetAngularVelocity(HitSpin);
}

void Ball2D::RegisterType(engine::TypeRegistry& registry) {
  registry.RegisterComponent<Ball2D>("Ball2D")
      .Field("WordLabel", &Ball2D::WordLabel)
      .Field("TimeToLive", &Ball2D::TimeToLive);
}
