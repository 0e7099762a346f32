#pragma once
// A 2D picture in the world: the sprite's pixels scaled by its pixels-per-unit, placed by its
// pivot, tinted, optionally mirrored. Given an atlas it shows that atlas's sprites by name, so the
// sprite tracks of animation clips play frame-by-frame pictures on it.
#include <memory>
#include <string>

#include "engine/anim/sprite_name_target.h"
#include "engine/render/atlas.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace engine {

class SpriteRenderer : public Renderer, public SpriteNameTarget {
 public:
  const char* TypeName() const override { return "SpriteRenderer"; }

  const Sprite& GetSprite() const { return _sprite; }
  bool HasSprite() const { return static_cast<bool>(_sprite.texture); }
  void SetSprite(Sprite sprite) { _sprite = std::move(sprite); }
  const std::shared_ptr<Atlas>& GetAtlas() const { return _atlas; }
  void SetAtlas(std::shared_ptr<Atlas> atlas) { _atlas = std::move(atlas); }
  // The atlas's sprite of that name, at the renderer's pixels per unit; without an atlas, or for a
  // name it lacks, logs and keeps the picture shown.
  void SetSpriteName(const std::string& name);
  void SetAnimatedSpriteName(const std::string& name) override { SetSpriteName(name); }
  void ClearSprite() { _sprite = Sprite{}; }
  const glm::vec4& Color() const { return _color; }
  void SetColor(const glm::vec4& c) { _color = c; }
  bool FlipX() const { return _flipX; }
  bool FlipY() const { return _flipY; }
  void SetFlip(bool x, bool y) {
    _flipX = x;
    _flipY = y;
  }
  // Size of the untrimmed picture in world units.
  glm::vec2 Size() const;

  void BuildDrawQuads(std::vector<DrawQuad>& out, RenderDevice& device) override;

 private:
  Sprite _sprite;
  std::shared_ptr<Atlas> _atlas;
  glm::vec4 _color{1.0f};
  bool _flipX = false;
  bool _flipY = false;
};

}  // namespace engine
