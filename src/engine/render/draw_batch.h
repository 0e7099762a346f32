#pragma once
// Projects quads through a camera and submits them to SDL_RenderGeometry, merging consecutive
// quads that share a texture and a clip rectangle into one call.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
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
  DrawBatch() = default;
  ~DrawBatch();
  DrawBatch(const DrawBatch&) = delete;
  DrawBatch& operator=(const DrawBatch&) = delete;
  // viewportSize: the camera's viewport in pixels; SDL positions are relative to it.
  void Begin(SDL_Renderer* renderer, const glm::mat4& viewProjection, glm::vec2 viewportSize, bool perspective);
  // Null: no clipping. In viewport pixels, y down.
  void SetClip(const std::optional<SDL_Rect>& clip);
  // False when the quad produced no pixels (edge-on, behind the camera, or a culled back face).
  bool Add(const glm::mat4& localToWorld, const DrawQuad& quad, float alpha, bool cullBackFace);
  void Flush();

  // Expires with the renderer (which frees its textures itself).
  void SetRendererLifetime(std::weak_ptr<void> alive) { _alive = std::move(alive); }
  // Frame bounds: pictures scaled for the last frame and not drawn in this one are let go.
  void BeginFrame();
  void EndFrame();

  DrawStats& Stats() { return _stats; }
  // Pictures kept at their drawn size (software renderer only).
  size_t ScaledCount() const { return _scaled.size(); }
  // Where the last added quad landed, in viewport pixels, y down.
  const std::array<glm::vec2, 4>& LastProjected() const { return _lastProjected; }

 private:
  enum class Clipped { No, ToScreen, Away };
  // An upright quad far larger than the output is cut to the screen (its texture coordinates
  // with it).
  Clipped ClipHugeUpright(std::array<glm::vec2, 4>& p, std::array<glm::vec2, 4>& uv) const;
  bool DrawAxisAligned(const std::array<glm::vec2, 4>& p, const DrawQuad& q, SDL_Texture* tex, SDL_Color c);
  // The texture's area src scaled once to w x h, when the software renderer would scale it the
  // same way every frame; null when it must be scaled as drawn.
  SDL_Texture* Scaled(const DrawQuad& q, SDL_Texture* tex, const SDL_Rect& src, const SDL_Rect& dst);

  // A scaled picture: its source texture's id, the source area and the drawn size.
  using ScaledKey = std::tuple<uint64_t, int, int, int, int, int, int>;
  struct ScaledPicture {
    SDL_Texture* texture = nullptr;  // null until drawn at this size in two frames running
    uint64_t frame = 0;              // the last frame that drew it
  };
  std::map<ScaledKey, ScaledPicture> _scaled;
  std::weak_ptr<void> _alive;
  void DropScaled();
  uint64_t _frame = 0;
  bool _software = false;
  SDL_Rect _viewport{};
  int _outputW = 0, _outputH = 0;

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
