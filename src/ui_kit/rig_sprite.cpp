#include "ui_kit/rig_sprite.h"

void RigSprite::ShowSprite(const std::string& name) {
  SetSpriteName(name);
  MakePixelPerfect();
}

glm::vec4 RigSprite::PivotRect() const {
  const engine::Sprite* s = GetSprite();
  const glm::vec2 pivot = s ? s->pivot : glm::vec2(0.5f);
  const float w = static_cast<float>(Width()), h = static_cast<float>(Height());
  return {-pivot.x * w, -pivot.y * h, w, h};
}

void RigSprite::BuildDrawQuads(std::vector<engine::DrawQuad>& out, engine::RenderDevice&) {
  AppendSpriteQuads(out, PivotRect(), glm::vec4(0.0f));
}
