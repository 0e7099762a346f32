#include "engine/render/cube_renderer.h"

namespace engine {

void CubeRenderer::BuildDrawQuads(std::vector<DrawQuad>& out, RenderDevice&) {
  const float h = _size * 0.5f;
  // Corners of each face as seen from outside the cube: bottom-left, top-left, top-right,
  // bottom-right, so every face's front points outwards.
  using V = glm::vec3;
  static const std::array<std::array<V, 4>, 6> corners = {{
      {V(-1, -1, -1), V(-1, 1, -1), V(1, 1, -1), V(1, -1, -1)},  // front (-z)
      {V(1, -1, 1), V(1, 1, 1), V(-1, 1, 1), V(-1, -1, 1)},      // back (+z)
      {V(-1, 1, -1), V(-1, 1, 1), V(1, 1, 1), V(1, 1, -1)},      // top (+y)
      {V(-1, -1, 1), V(-1, -1, -1), V(1, -1, -1), V(1, -1, 1)},  // bottom (-y)
      {V(1, -1, -1), V(1, 1, -1), V(1, 1, 1), V(1, -1, 1)},      // right (+x)
      {V(-1, -1, 1), V(-1, 1, 1), V(-1, 1, -1), V(-1, -1, -1)},  // left (-x)
  }};
  for (int f = 0; f < 6; ++f) {
    const Face& face = _faces[f];
    DrawQuad q;
    q.texture = face.sprite.texture.get();
    q.color = face.color;
    for (int i = 0; i < 4; ++i) q.pos[i] = corners[f][i] * h;
    const glm::vec4 uv = face.sprite.UvBounds();
    q.uv = {glm::vec2(uv.x, uv.w), glm::vec2(uv.x, uv.y), glm::vec2(uv.z, uv.y), glm::vec2(uv.z, uv.w)};
    out.push_back(q);
  }
}

}  // namespace engine
