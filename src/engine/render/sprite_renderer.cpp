/*
 * Picks sprites from an atlas by name and turns the current one into a single quad placed around
 * its pivot.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/log.h"

namespace engine {

void SpriteRenderer::SetSpriteName(const std::string& name) {
  // Setting the name already shown, as a looping animation may, costs no lookup.
  if (name == _sprite.name && _sprite.texture) return;
  const Sprite* found = _atlas ? _atlas->Find(name) : nullptr;
  if (!found) {
    LogError("SpriteRenderer: " + (_atlas ? "atlas '" + _atlas->Name() + "' has no sprite '" + name + "'"
                                          : std::string("no atlas to find '") + name + "' in"));
    return;
  }
  const float ppu = _sprite.pixelsPerUnit;
  _sprite = *found;
  _sprite.pixelsPerUnit = ppu;
}

glm::vec2 SpriteRenderer::Size() const {
  // Guards the division against a zero or negative scale.
  const float ppu = _sprite.pixelsPerUnit > 0 ? _sprite.pixelsPerUnit : 100.0f;
  return glm::vec2(_sprite.sourceSize) / ppu;
}

void SpriteRenderer::BuildDrawQuads(std::vector<DrawQuad>& out, RenderDevice&) {
  if (!_sprite.texture) return;
  const glm::vec2 size = Size();
  const glm::vec4 trim = _sprite.TrimInsets();
  // The visible (trimmed) part of the source rectangle, relative to the pivot.
  const float x0 = (trim.x - _sprite.pivot.x) * size.x;
  // For example, size 2, pivot 0.5 and trims of 0.1 and 0.2 run from -0.8 to 0.6.
  const float y0 = (trim.y - _sprite.pivot.y) * size.y;
  const float x1 = (1.0f - trim.z - _sprite.pivot.x) * size.x;
  const float y1 = (1.0f - trim.w - _sprite.pivot.y) * size.y;
  glm::vec4 uv = _sprite.UvBounds();
  if (_flipX) std::swap(uv.x, uv.z);
  if (_flipY) std::swap(uv.y, uv.w);
  // Mirroring flips the picture about the pivot, not just the texture coordinates.
  const float fx0 = _flipX ? -x1 : x0, fx1 = _flipX ? -x0 : x1;
  // The ends trade places as they change sign, so the size stays positive: -0.8 to 0.6 becomes
  // -0.6 to 0.8.
  const float fy0 = _flipY ? -y1 : y0, fy1 = _flipY ? -y0 : y1;
  out.push_back(RectQuad({fx0, fy0, fx1 - fx0, fy1 - fy0}, uv, _color, _sprite.texture.get()));
}

}  // namespace engine
