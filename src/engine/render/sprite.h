#pragma once
// A rectangle of a texture shown as one picture: the unit atlases hand out and sprite renderers
// draw. Pixel rectangles use the image convention (origin top-left); pivots and borders the
// scene's (origin bottom-left).
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/texture.h"

namespace engine {

struct Sprite {
  std::string name;
  TexturePtr texture;
  glm::ivec4 rect{0};           // x, y (top-left), width, height in texture pixels
  glm::vec2 pivot{0.5f, 0.5f};  // fraction of the source size, (0, 0) bottom-left
  float pixelsPerUnit = 100.0f;
  // The untrimmed picture: rect sits at trimOffset (left, top) inside sourceSize.
  glm::ivec2 sourceSize{0};
  glm::ivec2 trimOffset{0};
  glm::ivec4 border{0};  // 9-slice insets in pixels: left, bottom, right, top

  // A sprite covering a whole texture.
  static Sprite WholeTexture(TexturePtr texture, float pixelsPerUnit = 100.0f);

  bool IsTrimmed() const { return sourceSize.x != rect.z || sourceSize.y != rect.w; }
  bool HasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
  // Trim as fractions of the source size: left, bottom, right, top insets.
  glm::vec4 TrimInsets() const;
  // Texture coordinates (0..1, origin top-left) of the rect's left, top, right, bottom.
  glm::vec4 UvBounds() const;
};

}  // namespace engine
