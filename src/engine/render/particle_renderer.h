#pragma once
// Draws the live particles of the ParticleSystem on the same object as textured quads (the
// settings' texture, loaded through the device's cache; a plain square without one), oldest
// first. Sorted with the other renderers by sorting order.
#include <vector>

#include "engine/render/particle_quads.h"
#include "engine/render/renderer.h"

namespace engine {

class ParticleRenderer : public Renderer {
 public:
  const char* TypeName() const override { return "ParticleRenderer"; }
  void BuildDrawQuads(std::vector<DrawQuad>& out, RenderDevice& device) override;

 private:
  ParticleQuads _quads;
};

}  // namespace engine
