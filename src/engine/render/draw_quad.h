#pragma once
// What widgets and renderers hand to the render system: quads in their object's local space.
// The system transforms them by the object's full 3D transform, projects them through the camera
// and multiplies their alpha by the panels above.
#include <array>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Texture;

struct DrawQuad {
  const Texture* texture = nullptr;  // null: a plain coloured quad
  std::array<glm::vec3, 4> pos{};    // bottom-left, top-left, top-right, bottom-right
  std::array<glm::vec2, 4> uv{};     // texture coordinates, 0..1, origin top-left
  glm::vec4 color{1.0f};
};

// An axis-aligned quad over rect (x, y of bottom-left, width, height) at z, showing the texture
// area uv (left, top, right, bottom).
inline DrawQuad RectQuad(const glm::vec4& rect, const glm::vec4& uv, const glm::vec4& color, const Texture* texture,
                         float z = 0.0f) {
  DrawQuad q;
  q.texture = texture;
  q.color = color;
  const float x0 = rect.x, y0 = rect.y, x1 = rect.x + rect.z, y1 = rect.y + rect.w;
  q.pos = {glm::vec3(x0, y0, z), glm::vec3(x0, y1, z), glm::vec3(x1, y1, z), glm::vec3(x1, y0, z)};
  q.uv = {glm::vec2(uv.x, uv.w), glm::vec2(uv.x, uv.y), glm::vec2(uv.z, uv.y), glm::vec2(uv.z, uv.w)};
  return q;
}

}  // namespace engine
