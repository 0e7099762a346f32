/*
 * Hands quad building to a member that keeps its texture between calls.
 */
#include "engine/render/particle_renderer.h"

#include "engine/scene_object.h"

namespace engine {

void ParticleRenderer::BuildDrawQuads(std::vector<DrawQuad>& out, RenderDevice& device) {
  _quads.Build(*Owner(), out, device);
}

}  // namespace engine
