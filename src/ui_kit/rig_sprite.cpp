/*
 * Places a sprite by its own joint: the widget takes the picture's pixel size and the quads start
 * at minus the pivot.
 */
#include "ui_kit/rig_sprite.h"

void RigSprite::ShowSprite(const std::string& name) {
  SetSpriteName(name);
  MakePixelPerfect();
}

glm::vec4 RigSprite::PivotRect() const {
  const engine::Sprite* s = GetSprite();
  glm::vec2 pivot = s ? s->pivot : glm::vec2(0.5f);
  // A mirrored picture keeps its joint: the pivot mirrors with it.
  if (FlipX()) pivot.x = 1.0f - pivot.x;
  if (FlipY()) pivot.y = 1.0f - pivot.y;
  const float w = static_cast<float>(Width()), h = static_cast<float>(Height());
  // A 100 by 40 picture with pivot (0.25, 0.5) gives {-25, -20, 100, 40}.
  return {-pivot.x * w, -pivot.y * h, w, h};
}

void RigSprite::BuildDrawQuads(std::vector<engine::DrawQuad>& out, engine::RenderDevice&) {
  AppendSpriteQuads(out, PivotRect(), glm::vec4(0.0f));
}
