#pragma once
// The quads of the live particles of an object's ParticleSystem, in the object's space, with the
// settings' texture (loaded through the device's cache; a plain square without one), oldest first.
// Shared by the renderers that draw particles among sprites and among widgets.
#include <string>
#include <vector>

#include "engine/particles/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace engine {

class SceneObject;

class ParticleQuads {
 public:
  void Build(const SceneObject& owner, std::vector<DrawQuad>& out, RenderDevice& device);

 private:
  std::string _texturePath;
  TexturePtr _texture;
  std::vector<ParticleView> _views;
};

}  // namespace engine
