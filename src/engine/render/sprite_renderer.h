#pragma once
// A 2D picture in the world: the sprite's pixels scaled by its pixels-per-unit, placed by its
// pivot, tinted, optionally mirrored.
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
 public:
  const char* TypeName() const override { return "SpriteRenderer"; }

  const Sprite& GetSprite() const { return _sprite; }
  bool HasSprite() const { return static_cast<bool>(_sprite.texture); }
  void SetSprite(Sprite sprite) { _sprite = std::move(sprite); }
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
  glm::vec4 _color{1.0f};
  bool _flipX = false;
  bool _flipY = false;
};

}  // namespace engine
