#include "engine/render/draw_batch.h"

#include <cmath>

#include "engine/render/texture.h"

namespace engine {
namespace {
Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(glm::clamp(v, 0.0f, 1.0f) * 255.0f)); }
float Cross(glm::vec2 o, glm::vec2 a, glm::vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }
// Below this many square pixels a quad covers no pixel centre; edge-on quads land here.
constexpr float MinArea = 1e-3f;
}  // namespace

void DrawBatch::Begin(SDL_Renderer* renderer, const glm::mat4& viewProjection, glm::vec2 viewportSize,
                      bool perspective) {
  Flush();
  _renderer = renderer;
  _viewProjection = viewProjection;
  _viewportSize = viewportSize;
  _perspective = perspective;
  _clip.reset();
  if (_renderer) SDL_RenderSetClipRect(_renderer, nullptr);
}

void DrawBatch::SetClip(const std::optional<SDL_Rect>& clip) {
  const bool same = clip.has_value() == _clip.has_value() &&
                    (!clip || (clip->x == _clip->x && clip->y == _clip->y && clip->w == _clip->w && clip->h == _clip->h));
  if (same) return;
  Flush();
  _clip = clip;
  if (_renderer) SDL_RenderSetClipRect(_renderer, _clip ? &*_clip : nullptr);
}

bool DrawBatch::Add(const glm::mat4& localToWorld, const DrawQuad& q, float alpha, bool cullBackFace) {
  const glm::mat4 mvp = _viewProjection * localToWorld;
  std::array<glm::vec2, 4> p;
  for (int i = 0; i < 4; ++i) {
    const glm::vec4 clip = mvp * glm::vec4(q.pos[i], 1.0f);
    if (_perspective && clip.w <= 1e-4f) {  // behind the eye: we do not split quads at the near plane
      ++_stats.quadsDegenerate;
      return false;
    }
    const float w = _perspective ? clip.w : 1.0f;
    p[i] = {(clip.x / w * 0.5f + 0.5f) * _viewportSize.x, (0.5f - clip.y / w * 0.5f) * _viewportSize.y};
  }
  _lastProjected = p;
  // Positive when the quad's front (its -z side, facing a camera that looks along +z) shows.
  const float area = Cross(p[0], p[1], p[2]) + Cross(p[0], p[2], p[3]);
  if (!std::isfinite(area) || std::abs(area) < MinArea) {
    ++_stats.quadsDegenerate;
    return false;
  }
  if (cullBackFace && area < 0.0f) {
    ++_stats.quadsCulled;
    return false;
  }
  SDL_Texture* tex = q.texture ? q.texture->Native() : nullptr;
  if (q.texture && !tex) return false;
  if (tex != _texture) {
    Flush();
    _texture = tex;
  }
  const SDL_Color c{ToByte(q.color.r), ToByte(q.color.g), ToByte(q.color.b), ToByte(q.color.a * alpha)};
  if (c.a == 0) return false;
  const int base = static_cast<int>(_vertices.size());
  for (int i = 0; i < 4; ++i) _vertices.push_back(SDL_Vertex{{p[i].x, p[i].y}, c, {q.uv[i].x, q.uv[i].y}});
  for (int i : {0, 1, 2, 0, 2, 3}) _indices.push_back(base + i);
  ++_stats.quadsDrawn;
  return true;
}

void DrawBatch::Flush() {
  if (!_vertices.empty() && _renderer) {
    SDL_RenderGeometry(_renderer, _texture, _vertices.data(), static_cast<int>(_vertices.size()), _indices.data(),
                       static_cast<int>(_indices.size()));
    ++_stats.drawCalls;
  }
  _vertices.clear();
  _indices.clear();
}

}  // namespace engine
