#pragma once
// Projects quads through a camera and submits them to SDL_RenderGeometry, merging consecutive
// quads that share a texture and a clip rectangle into one call.
#include <cstdint>
#include <optional>
#include <vector>

#include <SDL.h>
#include <glm/glm.hpp>

#include "engine/render/draw_quad.h"

namespace engine {

struct DrawStats {
  uint64_t quadsDrawn = 0;
  uint64_t quadsCulled = 0;      // back faces
  uint64_t quadsDegenerate = 0;  // seen edge-on (no area) or behind the camera
  uint64_t drawCalls = 0;
};

class DrawBatch {
 public:
  // viewportSize: the camera's viewport in pixels; SDL positions are relative to it.
  void Begin(SDL_Renderer* renderer, const glm::mat4& viewProjection, glm::vec2 viewportSize, bool perspective);
  // Null: no clipping. In viewport pixels, y down.
  void SetClip(const std::optional<SDL_Rect>& clip);
  // False when the quad produced no pixels (edge-on, behind the camera, or a culled back face).
  bool Add(const glm::mat4& localToWorld, const DrawQuad& quad, float alpha, bool cullBackFace);
  void Flush();

  DrawStats& Stats() { return _stats; }
  // Where the last added quad landed, in viewport pixels, y down.
  const std::array<glm::vec2, 4>& LastProjected() const { return _lastProjected; }

 private:
  bool DrawAxisAligned(const std::array<glm::vec2, 4>& p, const DrawQuad& q, SDL_Texture* tex, SDL_Color c);

  SDL_Renderer* _renderer = nullptr;
  glm::mat4 _viewProjection{1.0f};
  glm::vec2 _viewportSize{0.0f};
  bool _perspective = false;
  SDL_Texture* _texture = nullptr;
  std::optional<SDL_Rect> _clip;
  std::vector<SDL_Vertex> _vertices;
  std::vector<int> _indices;
  std::array<glm::vec2, 4> _lastProjected{};
  DrawStats _stats;
};

}  // namespace engine
