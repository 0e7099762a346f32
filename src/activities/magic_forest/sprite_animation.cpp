/*
 * Copies the picture chosen by one component onto the interface widget of the same object, once at
 * start and again in every late update. Sprite2DAnimation2 builds a sprite name from the fields of
 * SpriteChange, while Sprite2DAnimation takes the texture and rectangle of a SpriteRenderer. Both
 * look their components up in OnStart and do nothing while one is missing.
 */
#include "activities/magic_forest/sprite_animation.h"

#include <cmath>

#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/serialize/type_registry.h"

void SpriteChange::RegisterType(engine::TypeRegistry& registry) {
  registry.RegisterComponent<SpriteChange>("SpriteChange")
      .Field("SpriteName", &SpriteChange::SpriteName)
      .Field("SpriteId", &SpriteChange::SpriteId)
      .Field("IsActive", &SpriteChange::IsActive);
}

// The id is a float, and only whole values name a frame: "leaf" with 3 gives "leaf3", while 2.5,
// NaN or infinity gives an empty string, which Apply treats as no frame.
std::string Sprite2DAnimation2::FrameName(const std::string& spriteName, float spriteId) {
  if (!std::isfinite(spriteId) || std::floor(spriteId) != spriteId) return {};
  return spriteName + std::to_string(static_cast<long long>(spriteId));
}

void Sprite2DAnimation2::OnStart() {
  Component::OnStart();
  _spriteChange = Owner()->GetComponent<SpriteChange>();
  _toolkitSprite = Owner()->GetComponent<engine::UiSprite>();
  Apply();
}

void Sprite2DAnimation2::OnLateUpdate() {
  Component::OnLateUpdate();
  Apply();
}

void Sprite2DAnimation2::Apply() {
  SpriteChange* change = _spriteChange.Get();
  engine::UiSprite* sprite = _toolkitSprite.Get();
  if (!change || !sprite) return;
  // Set before the name is checked, so the widget still shows or hides with IsActive when the id
  // names no frame.
  sprite->SetEnabled(change->IsActive);
  const std::string name = FrameName(change->SpriteName, change->SpriteId);
  if (name.empty()) {
    // The last picture stays.
    if (!_loggedFraction)
      engine::LogWarning("Sprite2DAnimation2: sprite id " + std::to_string(change->SpriteId) + " of " +
                         Owner()->Name() + " names no sprite");
    // Apply runs every frame, so the flag limits the warning to one per component.
    _loggedFraction = true;
    return;
  }
  if (sprite->SpriteName() != name) sprite->SetSpriteName(name);
}

void Sprite2DAnimation2::RegisterType(engine::TypeRegistry& registry) {
  registry.RegisterComponent<Sprite2DAnimation2>("Sprite2DAnimation2");
}

void Sprite2DAnimation::OnStart() {
  Component::OnStart();
  _engineSprite = Owner()->GetComponent<engine::SpriteRenderer>();
  _toolkitSprite = Owner()->GetComponent<engine::UiTexture>();
  Apply();
}

void Sprite2DAnimation::OnLateUpdate() {
  Component::OnLateUpdate();
  Apply();
}

void Sprite2DAnimation::Apply() {
  engine::SpriteRenderer* renderer = _engineSprite.Get();
  engine::UiTexture* widget = _toolkitSprite.Get();
  if (!renderer || !widget || !renderer->HasSprite()) return;
  const engine::Sprite& sprite = renderer->GetSprite();
  const engine::TexturePtr& texture = sprite.texture;
  if (widget->GetTexture() != texture) widget->SetTexture(texture);
  const float w = static_cast<float>(texture->Width());
  const float h = static_cast<float>(texture->Height());
  // An empty texture would mean dividing by zero below; the widget keeps its previous rectangle.
  if (w <= 0.0f || h <= 0.0f) return;
  // The sprite's rectangle (top-left origin, pixels) as the widget's fractions (bottom-left).
  const glm::vec4 rect(static_cast<float>(sprite.rect.x) / w,
                       1.0f - static_cast<float>(sprite.rect.y + sprite.rect.w) / h,
                       static_cast<float>(sprite.rect.z) / w, static_cast<float>(sprite.rect.w) / h);
  // For example, a 40 by 20 rectangle at (50, 10) in a 200 by 100 texture becomes (0.25, 0.7, 0.2,
  // 0.2), where 0.7 is 1 - 30 / 100, the lower edge measured from the bottom.
  if (widget->UvRect() != rect) widget->SetUvRect(rect);
  _shown = sprite.name;
}

void Sprite2DAnimation::RegisterType(engine::TypeRegistry& registry) {
  registry.RegisterComponent<Sprite2DAnimation>("Sprite2DAnimation");
}
