#pragma once
// How a textured widget is shaded. The SDL renderer has no programmable shaders, so a material is
// a choice among the looks the engine implements: the plain tinted look, and greyscale (drawn
// from a grey copy of the texture, made once per texture).
#include <memory>
#include <string>

#include "engine/render/texture.h"

namespace engine {

enum class Shader { UnlitTransparentColored, Greyscale };

class Material {
 public:
  explicit Material(Shader shader = Shader::UnlitTransparentColored, std::string name = {})
      : _shader(shader), _name(std::move(name)) {}

  // Shared instances for the two looks.
  static const std::shared_ptr<Material>& Default();
  static const std::shared_ptr<Material>& GreyscaleMaterial();

  Shader GetShader() const { return _shader; }
  const std::string& Name() const { return _name; }
  // Drawn when the widget itself has no texture.
  const TexturePtr& MainTexture() const { return _mainTexture; }
  void SetMainTexture(TexturePtr t) { _mainTexture = std::move(t); }

  // The texture to bind for this look (the grey copy for greyscale); null when none.
  static const Texture* Resolve(const TexturePtr& texture, const Material* material);

 private:
  Shader _shader;
  std::string _name;
  TexturePtr _mainTexture;
};

}  // namespace engine
