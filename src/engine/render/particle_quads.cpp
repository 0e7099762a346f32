/*
 * Turns each particle view into a rotated quad, computed in world space and then moved into the
 * owner's space. The texture and the view buffer are kept between calls.
 */
#include "engine/render/particle_quads.h"

#include <cmath>

#include "engine/render/render_device.h"
#include "engine/render/texture_cache.h"
#include "engine/scene_object.h"

namespace engine {

void ParticleQuads::Build(const SceneObject& owner, std::vector<DrawQuad>& out, RenderDevice& device) {
  const ParticleSystem* system = owner.GetComponent<ParticleSystem>();
  if (!system) return;
  // Loads only when the path changes; a null result is kept until then too.
  if (system->Texture() != _texturePath) {
    _texturePath = system->Texture();
    _texture = _texturePath.empty() ? nullptr : device.Textures().Load(_texturePath);
  }
  system->Views(_views);
  if (_views.empty()) return;
  // Views are in world space; quads are given in the object's space.
  const glm::mat4 toLocal = owner.WorldToLocal();
  for (const auto& v : _views) {
    const float a = glm::radians(v.rotation);
    const glm::vec2 right = glm::vec2(std::cos(a), std::sin(a)) * (v.size.x * 0.5f);
    const glm::vec2 up = glm::vec2(-std::sin(a), std::cos(a)) * (v.size.y * 0.5f);
    const glm::vec2 c(v.position);
    // Corner order must match uv below. With size (4, 2) and rotation 90, right is (0, 2) and up
    // is (-1, 0), so the first corner is c + (1, -2).
    const glm::vec2 world[4] = {c - right - up, c - right + up, c + right + up, c + right - up};
    DrawQuad q;
    q.texture = _texture.get();
    q.color = v.color;
    for (int i = 0; i < 4; ++i) q.pos[i] = glm::vec3(toLocal * glm::vec4(world[i], v.position.z, 1.0f));
    q.uv = {glm::vec2(0, 1), glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1)};
    out.push_back(q);
  }
}

}  // namespace engine
