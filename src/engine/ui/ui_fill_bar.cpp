/*
 * Draws the bar as its rectangle with the unfilled share cropped from one end, either through the
 * sprite or as one plain quad.
 */
#include "engine/ui/ui_fill_bar.h"

#include <algorithm>

namespace engine {

void UiFillBar::SetFill(float f) {
  f = std::clamp(f, 0.0f, 1.0f);
  if (f == _fill) return;
  _fill = f;
  MarkAsChanged();
}

void UiFillBar::SetDirection(FillDirection d) {
  _direction = d;
  MarkAsChanged();
}

void UiFillBar::SetInverted(bool on) {
  _inverted = on;
  MarkAsChanged();
}

void UiFillBar::BuildDrawQuads(std::vector<DrawQuad>& out, RenderDevice&) {
  if (_fill <= 0.0f) return;
  const float cut = 1.0f - _fill;
  glm::vec4 crop(0.0f);  // left, bottom, right, top
  if (_direction == FillDirection::Horizontal) (_inverted ? crop.x : crop.z) = cut;
  else (_inverted ? crop.y : crop.w) = cut;
  const glm::vec4 r = LocalRect();
  if (GetSprite()) {
    AppendSpriteQuads(out, r, crop);
    return;
  }
  // The crop holds fractions of the rectangle: 200 wide at fill 0.25 gives cut 0.75, so 50 units
  // stay at the left, or from x + 150 when inverted.
  const glm::vec4 kept{r.x + crop.x * r.z, r.y + crop.y * r.w, r.z * (1.0f - crop.x - crop.z),
                       r.w * (1.0f - crop.y - crop.w)};
  out.push_back(RectQuad(kept, {0, 0, 1, 1}, Color(), nullptr));
}

}  // namespace engine
