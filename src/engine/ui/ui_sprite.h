#pragma once
// A widget showing one sprite of an atlas, chosen by name (changeable at run time). Simple sprites
// stretch over the widget (trimmed transparent margins are kept as margins); sliced sprites keep
// their border insets at pixel size and stretch only the middle (9-patch).
#include <memory>
#include <string>

#include "engine/render/atlas.h"
#include "engine/anim/sprite_name_target.h"
#include "engine/ui/widget.h"

namespace engine {

enum class SpriteDrawType { Simple, Sliced };

class UiSprite : public Widget, public SpriteNameTarget {
 public:
  const char* TypeName() const override { return "UiSprite"; }

  // The atlas; one named by path is loaded on first use (drawing, a sprite asked for).
  const std::shared_ptr<Atlas>& GetAtlas() const;
  void SetAtlas(std::shared_ptr<Atlas> atlas);
  // The atlas at path (the texture cache's), loaded when first needed rather than now, and let go
  // while the widget is inactive, so that pages off screen hold no sheets.
  void SetAtlasPath(std::string path);
  const std::string& AtlasPath() const { return _atlasPath; }
  const std::string& SpriteName() const { return _spriteName; }
  // Logs when the atlas has no such sprite; the widget then draws nothing.
  void SetSpriteName(const std::string& name);
  void SetAnimatedSpriteName(const std::string& name) override { SetSpriteName(name); }
  // The sprite shown, or null (no atlas, no name, or a name the atlas lacks).
  const Sprite* GetSprite() const;

  SpriteDrawType DrawType() const { return _drawType; }
  void SetDrawType(SpriteDrawType t);
  void SetFlip(bool x, bool y);
  bool FlipX() const { return _flipX; }
  bool FlipY() const { return _flipY; }

  // Size of the sprite's source picture, in pixels (one pixel per UI unit).
  void MakePixelPerfect() override;

  void BuildDrawQuads(std::vector<DrawQuad>& out, RenderDevice& device) override;

 protected:
  void OnDisable() override;
  // Quads for the sprite over rect (local units), cropped to the fraction `crop` of the widget
  // (left, bottom, right, top insets, 0..1) for fill bars.
  void AppendSpriteQuads(std::vector<DrawQuad>& out, const glm::vec4& rect, const glm::vec4& crop) const;

 private:
  void CheckSprite() const;
  mutable std::shared_ptr<Atlas> _atlas;
  std::string _atlasPath;
  std::string _spriteName;
  SpriteDrawType _drawType = SpriteDrawType::Simple;
  bool _flipX = false;
  bool _flipY = false;
};

}  // namespace engine
