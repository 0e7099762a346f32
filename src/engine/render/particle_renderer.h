#pragma once
// Draws the live particles of the ParticleSystem on the same object as textured quads (the
// settings' texture, loaded through the device's cache; a plain square without one), oldest
// first. Sorted with the other renderers by sorting order.
#include <string>
#include <vector>

#include "engine/particles/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace engine {

class ParticleRenderer : public Renderer {
 public:
  const char* TypeName() const override { return "ParticleRenderer"; }
  void BuildDrawQuads(std::vector<DrawQuad>& out, RenderDevice& device) override;

 private:
  std::string _texturePath;
  TexturePtr _texture;
  std::vector<ParticleView> _views;
};

}  // namespace engine
