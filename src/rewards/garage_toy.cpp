/*
 * Plays a toy spot's effects by adding a storyboard to the spot's own object and writing the
 * animated value to the widget's alpha or the object's scale. PresentAsNew chains two of them: the
 * end of the fade starts the pulse, and the end of the pulse calls the caller back. The animation
 * callbacks hold handles and look their object up again, so they do nothing once it is gone.
 */
#include "rewards/garage_toy.h"

#include <memory>

#include "app/application.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/serialize/type_registry.h"
#include "engine/ui/widget.h"
#include "media/media_player.h"
#include "timing/double_animation.h"
#include "timing/storyboard.h"
#include "timing/vector3_animation.h"

void GarageToy::OnCreate() {
  Component::OnCreate();
  _widget = engine::Handle<engine::Widget>(Owner()->GetComponent<engine::Widget>());
  // Without a widget the spot still works, but its alpha is never written.
  if (!_widget) engine::LogError("GarageToy: no widget on " + Owner()->Name());
}

void GarageToy::OnDisable() {
  Component::OnDisable();
  // The storyboards go before alpha and scale are restored, so that no later tick overwrites the
  // restored values.
  for (Storyboard* board : Owner()->GetComponents<Storyboard>()) GetScene()->Destroy(board);
  if (engine::Widget* w = _widget.Get()) w->SetAlpha(1.0f);
  Owner()->SetLocalScale(glm::vec3(1.0f));
}

void GarageToy::Fade(float from, float to, std::function<void()> onComplete) {
  auto anim = std::make_shared<DoubleAnimation>();
  anim->Duration = TimeSpan::FromSeconds(FadeSeconds);
  anim->From = from;
  anim->To = to;
  anim->Tick += [w = _widget](float a) {
    if (engine::Widget* widget = w.Get()) widget->SetAlpha(a);
  };
  auto* board = Owner()->AddComponent<Storyboard>();
  board->Children.push_back(anim);
  board->Completed += [onComplete = std::move(onComplete)](engine::Component*) {
    if (onComplete) onComplete();
  };
  board->Begin();
}

void GarageToy::Pulse(std::function<void()> onComplete) {
  auto anim = std::make_shared<Vector3Animation>();
  anim->Duration = TimeSpan::FromSeconds(PulseSeconds);
  anim->From = glm::vec3(1.0f);
  anim->To = glm::vec3(PulseScale);
  // The scale runs 1.0, 1.25 and back to 1.0, so the toy ends at its normal size.
  anim->AutoReverse = true;
  anim->Tick += [o = engine::Handle<engine::SceneObject>(Owner())](const glm::vec3& s) {
    if (engine::SceneObject* obj = o.Get()) obj->SetLocalScale(s);
  };
  auto* board = Owner()->AddComponent<Storyboard>();
  board->Children.push_back(anim);
  board->Completed += [onComplete = std::move(onComplete)](engine::Component*) {
    if (onComplete) onComplete();
  };
  board->Begin();
}

void GarageToy::PresentAsNew(std::function<void()> onComplete) {
  // Alpha is 0 before the object is switched on; otherwise the toy could flash at full alpha
  // before the fade's first tick.
  if (engine::Widget* w = _widget.Get()) w->SetAlpha(0.0f);
  Owner()->SetActive(true);
  if (Application::MediaPlayer) Application::MediaPlayer->PlaySoundEffect(AppearingSound);
  engine::Handle<GarageToy> self(this);
  // If the spot is gone when the fade ends, there is no pulse and onComplete is not called. The
  // lambda is mutable so that onComplete can be moved on.
  Fade(0.0f, 1.0f, [self, onComplete = std::move(onComplete)]() mutable {
    if (GarageToy* t = self.Get()) t->Pulse(std::move(onComplete));
  });
}

void GarageToy::DisappearAnimating(std::function<void()> onComplete) { Fade(1.0f, 0.0f, std::move(onComplete)); }

GarageToy* GarageToy::FindById(const std::vector<engine::Handle<GarageToy>>& spots, const std::string& id) {
  if (id.empty()) {
    engine::Log("GarageToy: no toy id given");
    return nullptr;
  }
  // The first match wins; spots whose handle is dead are passed over.
  for (const auto& handle : spots)
    if (GarageToy* spot = handle.Get(); spot && spot->Id == id) return spot;
  engine::LogError("GarageToy: no spot for toy " + id);
  return nullptr;
}

void GarageToy::RegisterType(engine::TypeRegistry& registry) {
  registry.RegisterComponent<GarageToy>("GarageToy").Field("Id", &GarageToy::Id);
}
