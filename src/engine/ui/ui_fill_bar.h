#pragma once
// A bar that shows a fraction (0..1) of its sprite, growing from the left (or bottom; or from the
// other end when inverted). Without a sprite it is a plain coloured bar.
#include "engine/ui/ui_sprite.h"

namespace engine {

enum class FillDirection { Horizontal, Vertical };

class UiFillBar : public UiSprite {
 public:
  const char* TypeName() const override { return "UiFillBar"; }

  float Fill() const { return _fill; }
  void SetFill(float f);
  FillDirection Direction() const { return _direction; }
  void SetDirection(FillDirection d);
  bool Inverted() const { return _inverted; }
  void SetInverted(bool on);

  void BuildDrawQuads(std::vector<DrawQuad>& out, RenderDevice& device) override;

 private:
  float _fill = 1.0f;
  FillDirection _direction = FillDirection::Horizontal;
  bool _inverted = false;
};

}  // namespace engine
