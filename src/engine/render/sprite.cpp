/*
 * Builds whole-texture sprites and turns their pixel rectangles into fractions for placing and
 * texturing quads.
 */
#include "engine/render/sprite.h"

namespace engine {

Sprite Sprite::WholeTexture(TexturePtr texture, float pixelsPerUnit) {
  Sprite s;
  if (texture) {
    // The texture is read here, before it is moved from below.
    s.name = texture->Name();
    s.rect = {0, 0, texture->Width(), texture->Height()};
    s.sourceSize = {texture->Width(), texture->Height()};
  }
  s.texture = std::move(texture);
  s.pixelsPerUnit = pixelsPerUnit;
  return s;
}

// With a source 100 wide, offset 10 and rect width 70, left is 0.1 and right (100 - 10 - 70) / 100
// = 0.2.
glm::vec4 Sprite::TrimInsets() const {
  if (sourceSize.x <= 0 || sourceSize.y <= 0) return glm::vec4(0.0f);
  const float sw = static_cast<float>(sourceSize.x), sh = static_cast<float>(sourceSize.y);
  const float left = trimOffset.x / sw;
  const float top = trimOffset.y / sh;
  const float right = (sourceSize.x - trimOffset.x - rect.z) / sw;
  const float bottom = (sourceSize.y - trimOffset.y - rect.w) / sh;
  return {left, bottom, right, top};
}

glm::vec4 Sprite::UvBounds() const {
  // Avoids dividing by zero.
  if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return {0, 0, 1, 1};
  const float tw = static_cast<float>(texture->Width()), th = static_cast<float>(texture->Height());
  return {rect.x / tw, rect.y / th, (rect.x + rect.z) / tw, (rect.y + rect.w) / th};
}

}  // namespace engine
