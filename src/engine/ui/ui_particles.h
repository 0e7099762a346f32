#pragma once
// Draws the live particles of the ParticleSystem on the same object as a widget, so that they
// sort with the other widgets of their panel by depth (a ParticleRenderer under the UI draws
// before every widget, behind a page's background). Quads and texture as ParticleRenderer's.
#include <vector>

#include "engine/render/particle_quads.h"
#include "engine/ui/widget.h"

namespace engine {

class UiParticles : public Widget {
 public:
  const char* TypeName() const override { return "UiParticles"; }
  void BuildDrawQuads(std::vector<DrawQuad>& out, RenderDevice& device) override;

 private:
  ParticleQuads _quads;
};

}  // namespace engine
