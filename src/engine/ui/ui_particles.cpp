/*
 * Passes the owner object to ParticleQuads, which fills the widget's quad list.
 */
#include "engine/ui/ui_particles.h"

#include "engine/scene_object.h"

namespace engine {

void UiParticles::BuildDrawQuads(std::vector<DrawQuad>& out, RenderDevice& device) {
  _quads.Build(*Owner(), out, device);
}

}  // namespace engine
