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

  // A texture named by path (SetTexturePath) is loaded here, when first asked for.
  const TexturePtr& GetTexture() const;
  void SetTexture(TexturePtr texture);
  void ClearTexture() { SetTexture(nullptr); }
  // Loads through the main device's texture cache and keeps the widget's size; false when absent.
  bool LoadTexture(const std::string& path, glm::ivec2 svgSize = {0, 0});
  // Names the picture without loading it: it is loaded when the widget is first drawn (or its
  // texture asked for) and let go when the widget is disabled, so a hidden page holds no pixels.
  void SetTexturePath(std::string path);
  const std::string& TexturePath() const { return _texturePath; }

  // Null is the default look.
  const std::shared_ptr<Material>& GetMaterial() const { return _material; }
  void SetMaterial(std::shared_ptr<Material> material);

  // The shown part of the texture: x, y (bottom-left), width, height as fractions.
  const glm::vec4& UvRect() const { return _uvRect; }
  void SetUvRect(const glm::vec4& r);

  // The texture's own pixel size.
  void MakePixelPerfect() override;

  void BuildDrawQuads(std::vector<DrawQuad>& out, RenderDevice& device) override;

 protected:
  void OnDisable() override;

 private:
  mutable TexturePtr _texture;
  std::string _texturePath;
  mutable bool _pathFailed = false;  // logged once; not retried on every frame
  std::shared_ptr<Material> _material;
  glm::vec4 _uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine
