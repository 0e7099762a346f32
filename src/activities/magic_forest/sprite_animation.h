#pragma once
// Frame-by-frame pictures driven by animation clips.
//
//  - SpriteChange holds the keyed values: a clip's field tracks step SpriteId (and may switch
//    SpriteName or IsActive); Sprite2DAnimation2 on the same object shows the atlas sprite
//    SpriteName + SpriteId ("soup_blue" and 2: "soup_blue2") after the animation has run.
//  - Sprite2DAnimation shows on a texture widget whatever picture the world sprite renderer of its
//    object shows.
#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_texture.h"

namespace engine {
class TypeRegistry;
}

class SpriteChange : public engine::Component {
 public:
  const char* TypeName() const override { return "SpriteChange"; }
  std::string SpriteName;
  float SpriteId = 0.0f;
  bool IsActive = true;
  static void RegisterType(engine::TypeRegistry& registry);
};

class Sprite2DAnimation2 : public engine::Component {
 public:
  const char* TypeName() const override { return "Sprite2DAnimation2"; }

  // SpriteName followed by SpriteId as a whole number; empty for an id with a fraction, which
  // names no sprite.
  static std::string FrameName(const std::string& spriteName, float spriteId);

  void Apply();
  static void RegisterType(engine::TypeRegistry& registry);

 protected:
  void OnStart() override;
  void OnLateUpdate() override;

 private:
  engine::Handle<SpriteChange> _spriteChange;
  engine::Handle<engine::UiSprite> _toolkitSprite;
  bool _loggedFraction = false;
};

class Sprite2DAnimation : public engine::Component {
 public:
  const char* TypeName() const override { return "Sprite2DAnimation"; }
  void Apply();
  static void RegisterType(engine::TypeRegistry& registry);

 protected:
  void OnStart() override;
  void OnLateUpdate() override;

 private:
  engine::Handle<engine::SpriteRenderer> _engineSprite;
  engine::Handle<engine::UiTexture> _toolkitSprite;
  std::string _shown;
};
