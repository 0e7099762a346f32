#pragma once
// Draws the live particles of the ParticleSystem on the same object as a widget, so that they
// sort with the other widgets of their panel by depth (a ParticleRenderer under the UI draws
// before every widget, behind a page's background). Quads and texture as ParticleRenderer's.
#include <string>
#include <vector>

#include "engine/particles/particle_system.h"
#include "engine/render/texture.h"
#include "engine/ui/widget.h"

namespace engine {

class UiParticles : public Widget {
 public:
  const char* TypeName() const override { return "UiParticles"; }
  void BuildDrawQuads(std::vector<DrawQuad>& out, RenderDevice& device) override;

 private:
  std::string _texturePath;
  TexturePtr _texture;
  std::vector<ParticleView> _views;
};

}  // namespace engine
