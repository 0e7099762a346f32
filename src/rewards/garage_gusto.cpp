/*
 * Plays the garage mascot's gestures, each an animator trigger paired with a sound, and keeps the
 * mascot's scale in step with its widget's width. ThumbsUp also starts a one-shot timer that
 * reports the end of the gesture, so the callback follows a fixed time and not the animation
 * itself.
 */
#include "rewards/garage_gusto.h"

#include "app/application.h"
#include "engine/anim/animator.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/serialize/type_registry.h"
#include "engine/ui/widget.h"
#include "media/media_player.h"
#include "timing/dispatcher_timer.h"

void GarageGusto::OnCreate() {
  Component::OnCreate();
  _widget = engine::Handle<engine::Widget>(Owner()->GetComponent<engine::Widget>());
  if (!_widget) engine::LogError("GarageGusto: no widget on " + Owner()->Name());
}

void GarageGusto::OnUpdate() {
  Component::OnUpdate();
  // Scale grows linearly with width: a widget ReferenceWidth wide gets exactly ScaleFactor, one
  // half as wide gets half of it.
  if (const engine::Widget* w = _widget.Get())
    Owner()->SetLocalScale(glm::vec3(static_cast<float>(w->Width()) / ReferenceWidth * ScaleFactor));
}

// Without an animator the sound still plays.
void GarageGusto::Play(const char* trigger, const char* sound) {
  if (engine::Animator* animator = GustoAnimator.Get()) {
    animator->Play("GustoIn");
    animator->SetTrigger(trigger);
  } else {
    engine::LogError("GarageGusto: no GustoAnimator");
  }
  if (Application::MediaPlayer) Application::MediaPlayer->PlaySoundEffect(sound);
}

void GarageGusto::Wave() { Play("Wave", "rewards/Garage_Gusto_Waves"); }

void GarageGusto::ThumbsUp(int countThumbs, std::function<void()> onComplete) {
  Owner()->SetActive(true);
  // Any count other than 1 or 2 plays nothing, yet the timer still runs and onComplete is still
  // called.
  if (countThumbs == 2) {
    Play("2ThumbsUp", "rewards/Garage_thumbs_up2");
  } else if (countThumbs == 1) {
    Play("ThumbsUp", "rewards/Garage_thumbs_up1");
  }
  auto* timer = Owner()->AddComponent<DispatcherTimer>();
  timer->Interval = TimeSpan::FromSeconds(ThumbsUpSeconds);
  timer->IsLooped = false;
  // If the mascot is disabled before the tick, the timer goes with it and onComplete is not
  // called.
  timer->DestroyOnDisable = true;
  timer->Tick += [onComplete = std::move(onComplete)](engine::Component* sender) {
    // The timer goes first: onComplete may disable the mascot.
    sender->GetScene()->Destroy(sender);
    if (onComplete) onComplete();
  };
  timer->Begin();
}

void GarageGusto::RegisterType(engine::TypeRegistry& registry) {
  registry.RegisterComponent<GarageGusto>("GarageGusto").Field("GustoAnimator", &GarageGusto::GustoAnimator);
}
