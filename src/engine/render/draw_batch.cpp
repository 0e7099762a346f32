#include "engine/render/draw_batch.h"

#include <algorithm>
#include <cmath>

#include "engine/render/texture.h"

namespace engine {
namespace {
Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(glm::clamp(v, 0.0f, 1.0f) * 255.0f)); }
float Cross(glm::vec2 o, glm::vec2 a, glm::vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }
// Below this many square pixels a quad covers no pixel centre; edge-on quads land here.
constexpr float MinArea = 1e-3f;
}  // namespace

DrawBatch::~DrawBatch() { DropScaled(); }

void DrawBatch::DropScaled() {
  // A renderer that is gone has freed them with itself.
  if (!_alive.expired())
    for (auto& [key, picture] : _scaled)
      if (picture.texture) SDL_DestroyTexture(picture.texture);
  _scaled.clear();
}

void DrawBatch::BeginFrame() { ++_frame; }

void DrawBatch::EndFrame() {
  for (auto it = _scaled.begin(); it != _scaled.end();) {
    if (it->second.frame + 1 < _frame) {
      if (it->second.texture && !_alive.expired()) SDL_DestroyTexture(it->second.texture);
      it = _scaled.erase(it);
    } else {
      ++it;
    }
  }
}

void DrawBatch::Begin(SDL_Renderer* renderer, const glm::mat4& viewProjection, glm::vec2 viewportSize,
                      bool perspective) {
  Flush();
  if (renderer && renderer != _renderer) {
    DropScaled();
    SDL_RendererInfo info{};
    _software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) &&
                (info.flags & SDL_RENDERER_TARGETTEXTURE);
  }
  _renderer = renderer;
  if (_renderer) {
    SDL_RenderGetViewport(_renderer, &_viewport);
    SDL_GetRendererOutputSize(_renderer, &_outputW, &_outputH);
  }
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
  const SDL_Color c{ToByte(q.color.r), ToByte(q.color.g), ToByte(q.color.b), ToByte(q.color.a * alpha)};
  if (c.a == 0) return false;
  std::array<glm::vec2, 4> uv{q.uv[0], q.uv[1], q.uv[2], q.uv[3]};
  const Clipped clipped = ClipHugeUpright(p, uv);
  if (clipped == Clipped::Away) {
    ++_stats.quadsCulled;
    return false;
  }
  if (clipped == Clipped::No && DrawAxisAligned(p, q, tex, c)) {
    ++_stats.quadsDrawn;
    return true;
  }
  if (tex != _texture) {
    Flush();
    _texture = tex;
  }
  const int base = static_cast<int>(_vertices.size());
  for (int i = 0; i < 4; ++i) _vertices.push_back(SDL_Vertex{{p[i].x, p[i].y}, c, {uv[i].x, uv[i].y}});
  for (int i : {0, 1, 2, 0, 2, 3}) _indices.push_back(base + i);
  ++_stats.quadsDrawn;
  return true;
}

DrawBatch::Clipped DrawBatch::ClipHugeUpright(std::array<glm::vec2, 4>& p, std::array<glm::vec2, 4>& uv) const {
  // A copy that reaches off the screen is scaled whole first (by the software renderer, or by
  // Scaled), into a picture of its full size: for a quad far larger than the output that is
  // gigabytes and seconds a frame. Cut to the screen, only the pixels on it are drawn, with the
  // texture coordinates the cut edges had.
  constexpr float eps = 1e-3f;
  auto same = [](float a, float b) { return std::abs(a - b) <= eps; };
  if (!same(p[0].x, p[1].x) || !same(p[2].x, p[3].x) || !same(p[1].y, p[2].y) || !same(p[0].y, p[3].y))
    return Clipped::No;
  const double w = std::abs(double(p[3].x) - double(p[0].x)), h = std::abs(double(p[1].y) - double(p[0].y));
  const double output = double(std::max(_outputW, 1)) * double(std::max(_outputH, 1));
  // Only far beyond any page's own size (a background reaching past the edges stays a copy).
  if (w * h <= 16.0 * output) return Clipped::No;
  float x0 = 0.0f, y0 = 0.0f, x1 = _viewportSize.x, y1 = _viewportSize.y;
  if (_clip) {
    x0 = std::max(x0, float(_clip->x));
    y0 = std::max(y0, float(_clip->y));
    x1 = std::min(x1, float(_clip->x + _clip->w));
    y1 = std::min(y1, float(_clip->y + _clip->h));
  }
  const glm::vec2 origin = p[0], along = p[3] - p[0], up = p[1] - p[0];
  const glm::vec2 uvOrigin = uv[0], uvAlong = uv[3] - uv[0], uvUp = uv[1] - uv[0];
  std::array<glm::vec2, 4> cut;
  for (int i = 0; i < 4; ++i) cut[i] = {std::clamp(p[i].x, x0, x1), std::clamp(p[i].y, y0, y1)};
  if (same(cut[0].x, cut[3].x) || same(cut[0].y, cut[1].y)) return Clipped::Away;
  for (int i = 0; i < 4; ++i) {
    // Kept inside the quad: a coordinate a rounding step outside the texture is read outside it.
    const float s = std::clamp((cut[i].x - origin.x) / along.x, 0.0f, 1.0f);
    const float t = std::clamp((cut[i].y - origin.y) / up.y, 0.0f, 1.0f);
    uv[i] = uvOrigin + s * uvAlong + t * uvUp;
    p[i] = cut[i];
  }
  return Clipped::ToScreen;
}

bool DrawBatch::DrawAxisAligned(const std::array<glm::vec2, 4>& p, const DrawQuad& q, SDL_Texture* tex, SDL_Color c) {
  // Most interface quads land on screen as upright rectangles showing an upright texture area.
  // The software rasteriser's triangle path is far slower than its blitter, so those go through
  // SDL_RenderCopy / SDL_RenderFillRect; everything turned keeps the triangle path.
  constexpr float eps = 1e-3f;
  auto same = [](float a, float b, float e) { return std::abs(a - b) <= e; };
  if (!_renderer || !same(p[0].x, p[1].x, eps) || !same(p[2].x, p[3].x, eps) || !same(p[1].y, p[2].y, eps) ||
      !same(p[0].y, p[3].y, eps))
    return false;
  if (!same(q.uv[0].x, q.uv[1].x, 1e-6f) || !same(q.uv[2].x, q.uv[3].x, 1e-6f) || !same(q.uv[1].y, q.uv[2].y, 1e-6f) ||
      !same(q.uv[0].y, q.uv[3].y, 1e-6f))
    return false;
  SDL_Rect src{};
  if (tex) {
    // Only whole texels: a fractional source area (cropped fill bars) needs the exact path.
    const float tw = static_cast<float>(q.texture->PixelWidth()), th = static_cast<float>(q.texture->PixelHeight());
    const float u0 = std::min(q.uv[1].x, q.uv[2].x) * tw, u1 = std::max(q.uv[1].x, q.uv[2].x) * tw;
    const float v0 = std::min(q.uv[1].y, q.uv[0].y) * th, v1 = std::max(q.uv[1].y, q.uv[0].y) * th;
    for (float v : {u0, u1, v0, v1})
      if (!same(v, std::round(v), 0.01f)) return false;
    src = {int(std::lround(u0)), int(std::lround(v0)), int(std::lround(u1 - u0)), int(std::lround(v1 - v0))};
    if (src.w <= 0 || src.h <= 0) return false;
  }
  Flush();
  // Edges snapped to whole pixels one by one, so quads that share an edge (the nine pieces of a
  // sliced sprite) meet without a seam: rounding each rectangle's size would leave gaps.
  const float left = std::min(p[0].x, p[3].x), right = std::max(p[0].x, p[3].x);
  const float top = std::min(p[0].y, p[1].y), bottom = std::max(p[0].y, p[1].y);
  const int x0 = static_cast<int>(std::lround(left)), x1 = static_cast<int>(std::lround(right));
  const int y0 = static_cast<int>(std::lround(top)), y1 = static_cast<int>(std::lround(bottom));
  if (x1 <= x0 || y1 <= y0) return true;  // less than half a pixel: nothing to draw
  const SDL_FRect dst{float(x0), float(y0), float(x1 - x0), float(y1 - y0)};
  if (!tex) {
    SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
    if (c.a == 255) SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);  // opaque: a plain fill
    SDL_RenderFillRectF(_renderer, &dst);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
  } else {
    // Mirrored on screen or in the texture (not both) shows the picture flipped.
    const bool screenFlipX = p[0].x > p[3].x, screenFlipY = p[1].y > p[0].y;
    const bool texFlipX = q.uv[1].x > q.uv[2].x, texFlipY = q.uv[1].y > q.uv[0].y;
    int flip = SDL_FLIP_NONE;
    if (screenFlipX != texFlipX) flip |= SDL_FLIP_HORIZONTAL;
    if (screenFlipY != texFlipY) flip |= SDL_FLIP_VERTICAL;
    const SDL_Rect dstRect{x0, y0, x1 - x0, y1 - y0};
    // A picture kept at the screen's scale has its sides rounded up: where its edges snap to a
    // pixel less, the last texel goes unseen rather than the whole picture being scaled anew.
    if (q.texture->PixelWidth() < q.texture->Width() && src.w - dstRect.w >= 0 && src.w - dstRect.w <= 1 &&
        src.h - dstRect.h >= 0 && src.h - dstRect.h <= 1) {
      src.w = dstRect.w;
      src.h = dstRect.h;
    }
    SDL_Texture* scaled = flip == SDL_FLIP_NONE ? Scaled(q, tex, src, dstRect) : nullptr;
    SDL_Texture* drawn = scaled ? scaled : tex;
    const SDL_Rect whole{0, 0, dstRect.w, dstRect.h};
    // An opaque picture at full alpha covers what is under it: a copy, not a blend.
    const bool opaque = q.texture->IsOpaque() && c.a == 255;
    if (opaque) SDL_SetTextureBlendMode(drawn, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(drawn, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(drawn, c.a);
    // The software renderer's Ex path goes through a temporary surface: only flips take it.
    if (flip == SDL_FLIP_NONE) SDL_RenderCopyF(_renderer, drawn, scaled ? &whole : &src, &dst);
    else SDL_RenderCopyExF(_renderer, drawn, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
    SDL_SetTextureColorMod(drawn, 255, 255, 255);
    SDL_SetTextureAlphaMod(drawn, 255);
    if (opaque) SDL_SetTextureBlendMode(drawn, SDL_BLENDMODE_BLEND);
  }
  ++_stats.drawCalls;
  return true;
}

SDL_Texture* DrawBatch::Scaled(const DrawQuad& q, SDL_Texture* tex, const SDL_Rect& src, const SDL_Rect& dst) {
  // The software renderer scales a picture anew on every draw (the page backgrounds: most of a
  // frame). Scaled once and copied as it is, it gives the same pixels when the renderer would
  // have scaled the whole area too: the quad lies inside the clip, or reaches off the screen
  // (then the renderer scales all of it first and clips the copy).
  // Only opaque pictures: a blended copy of the scaled picture can differ from the renderer's own
  // blend by a level here and there.
  if (!_software || _alive.expired() || !q.texture->IsOpaque() || (src.w == dst.w && src.h == dst.h)) return nullptr;
  constexpr int SmallestScaled = 64 * 64;
  if (dst.w * dst.h < SmallestScaled) return nullptr;
  SDL_Rect onScreen{dst.x + _viewport.x, dst.y + _viewport.y, dst.w, dst.h};
  const bool offScreen = onScreen.x < 0 || onScreen.y < 0 || onScreen.x + onScreen.w > _outputW ||
                         onScreen.y + onScreen.h > _outputH;
  if (!offScreen) {
    SDL_Rect clip = _viewport;
    if (_clip) {
      const SDL_Rect c{_clip->x + _viewport.x, _clip->y + _viewport.y, _clip->w, _clip->h};
      SDL_IntersectRect(&clip, &c, &clip);
    }
    SDL_Rect inside{};
    if (!SDL_IntersectRect(&onScreen, &clip, &inside) || inside.w != onScreen.w || inside.h != onScreen.h)
      return nullptr;
  }
  const ScaledKey key{q.texture->Id(), src.x, src.y, src.w, src.h, dst.w, dst.h};
  ScaledPicture& picture = _scaled[key];
  const bool drawnLastFrame = picture.frame + 1 == _frame || picture.frame == _frame;
  picture.frame = _frame;
  if (picture.texture) return picture.texture;
  if (!drawnLastFrame) return nullptr;  // a size that changes every frame (a zoom) is scaled as drawn

  Uint32 format = 0;
  SDL_ScaleMode scaleMode = SDL_ScaleModeLinear;
  if (SDL_QueryTexture(tex, &format, nullptr, nullptr, nullptr) != 0) return nullptr;
  SDL_GetTextureScaleMode(tex, &scaleMode);
  SDL_Texture* made = SDL_CreateTexture(_renderer, format, SDL_TEXTUREACCESS_TARGET, dst.w, dst.h);
  if (!made) return nullptr;
  SDL_Texture* target = SDL_GetRenderTarget(_renderer);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
  const bool ok = SDL_SetRenderTarget(_renderer, made) == 0 && SDL_RenderCopy(_renderer, tex, &src, nullptr) == 0;
  SDL_SetRenderTarget(_renderer, target);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  if (!ok) {
    SDL_DestroyTexture(made);
    return nullptr;
  }
  SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(made, scaleMode);
  // The render target switch reset the viewport and clip of the screen: put them back.
  SDL_RenderSetViewport(_renderer, &_viewport);
  SDL_RenderSetClipRect(_renderer, _clip ? &*_clip : nullptr);
  picture.texture = made;
  return made;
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
