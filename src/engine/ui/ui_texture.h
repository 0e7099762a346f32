#pragma once
// A widget showing a whole texture (or a part of it), with a material choosing its look.
#include <memory>
#include <string>

#include "engine/render/material.h"
#include "engine/ui/widget.h"

namespace engine {

class UiTexture : public Widget {
 public:
  const char* TypeName() const override { return "UiTexture"; }

  const TexturePtr& GetTexture() const { return _texture; }
  void SetTexture(TexturePtr texture);
  void ClearTexture() { SetTexture(nullptr); }
  // Loads through the main device's texture cache and keeps the widget's size; false when absent.
  bool LoadTexture(const std::string& path, glm::ivec2 svgSize = {0, 0});

  // Null is the default look.
  const std::shared_ptr<Material>& GetMaterial() const { return _material; }
  void SetMaterial(std::shared_ptr<Material> material);

  // The shown part of the texture: x, y (bottom-left), width, height as fractions.
  const glm::vec4& UvRect() const { return _uvRect; }
  void SetUvRect(const glm::vec4& r);

  // The texture's own pixel size.
  void MakePixelPerfect() override;

  void BuildDrawQuads(std::vector<DrawQuad>& out, RenderDevice& device) override;

 private:
  TexturePtr _texture;
  std::shared_ptr<Material> _material;
  glm::vec4 _uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine
