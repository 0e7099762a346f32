/*
 * Picks the texture to bind: the widget's own first, then the material's main texture, and the
 * grey copy of either when the shader is Greyscale.
 */
#include "engine/render/material.h"

namespace engine {

const std::shared_ptr<Material>& Material::Default() {
  static const auto m = std::make_shared<Material>(Shader::UnlitTransparentColored, "Default");
  return m;
}

const std::shared_ptr<Material>& Material::GreyscaleMaterial() {
  static const auto m = std::make_shared<Material>(Shader::Greyscale, "Greyscale");
  return m;
}

const Texture* Material::Resolve(const TexturePtr& texture, const Material* material) {
  const TexturePtr& t = texture ? texture : (material ? material->MainTexture() : texture);
  if (!t) return nullptr;
  if (material && material->GetShader() == Shader::Greyscale) {
    // Without a grey copy, the coloured texture is returned instead.
    if (auto grey = t->Greyscale()) return grey.get();
  }
  return t.get();
}

}  // namespace engine
