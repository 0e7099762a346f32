/*
 * Draws two kinds of debug output straight through the SDL renderer: a text block in the corner,
 * and the rectangles and texts of the debug GUI. Both rasterise text in white and keep the
 * textures between frames, since rendering a string costs far more than copying it. Draw keeps one
 * texture for all its lines joined, while DrawGui keeps one for each size and text and drops those
 * the latest frame did not use.
 */
#include "engine/render/debug_overlay.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/render/font_cache.h"
#include "engine/screen.h"

namespace engine {

void DebugOverlay::SetLine(const std::string& key, std::string text) {
  if (text.empty()) _kept.erase(key);
  else _kept[key] = std::move(text);
}

void DebugOverlay::Clear() {
  _kept.clear();
  _frameLines.clear();
}

std::vector<std::string> DebugOverlay::Lines() const {
  std::vector<std::string> out;
  for (auto& [key, text] : _kept) out.push_back(text);
  out.insert(out.end(), _frameLines.begin(), _frameLines.end());
  return out;
}

void DebugOverlay::Draw(RenderDevice& device) {
  const std::vector<std::string> lines = Lines();
  // Cleared once copied and before the early returns, so printed lines don't pile up when nothing
  // can be drawn.
  _frameLines.clear();
  if (lines.empty()) return;
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
  // A missing texture also counts as changed, so a failed rendering is tried again next frame.
  if (text != _cachedText || _fontSize != _cachedSize || !_cached) {
    // Dropped first, so that a failure below shows nothing rather than the old text.
    _cached.reset();
    _cachedText = text;
    _cachedSize = _fontSize;
    if (TTF_Font* font = device.Fonts().Default(_fontSize)) {
      // A wrap width of 0 breaks lines only at the newlines joined in above.
      SurfacePtr s(TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, 0));
      if (s) _cached = Texture::FromSurface(device, s.get(), "<debug text>");
    }
  }
  if (!_cached) return;
  SDL_Renderer* r = device.Native();
  // Undoes the viewport and clip left by earlier drawing, which would shift or cut the block.
  SDL_RenderSetViewport(r, nullptr);
  SDL_RenderSetClipRect(r, nullptr);
  const int pad = 4;
  SDL_Rect back{0, 0, _cached->Width() + 2 * pad, _cached->Height() + 2 * pad};
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 160);
  SDL_RenderFillRect(r, &back);
  SDL_Rect dst{pad, pad, _cached->Width(), _cached->Height()};
  SDL_RenderCopy(r, _cached->Native(), nullptr, &dst);
}

void DebugOverlay::DrawGui(RenderDevice& device, const std::vector<DebugDrawItem>& items) {
  // Collects the textures drawn in this call and replaces _guiTexts at the end, which is what
  // drops the stale ones.
  std::map<std::pair<int, std::string>, TexturePtr> used;
  if (items.empty()) {
    _guiTexts.clear();
    return;
  }
  SDL_Renderer* r = device.Native();
  // The buttons are laid out on the picture, where their presses are taken.
  const PixelRect picture = Screen::View();
  // Screen::View counts y from the bottom, SDL from the top: with an output 1080 high, a picture
  // at y 100 and 800 high starts at 1080 - 100 - 800 = 180.
  const SDL_Rect pictureRect{static_cast<int>(picture.x),
                             static_cast<int>(static_cast<float>(device.Height()) - picture.y - picture.height),
                             static_cast<int>(picture.width), static_cast<int>(picture.height)};
  SDL_RenderSetViewport(r, Screen::IsLetterboxed() ? &pictureRect : nullptr);
  SDL_RenderSetClipRect(r, nullptr);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  auto channel = [](float c) { return static_cast<Uint8>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); };
  for (const DebugDrawItem& item : items) {
    const SDL_Color color{channel(item.color.r), channel(item.color.g), channel(item.color.b), channel(item.color.a)};
    const SDL_FRect rect{item.rect.x, item.rect.y, item.rect.width, item.rect.height};
    if (item.kind == DebugDrawItem::Kind::Rect) {
      SDL_SetRenderDrawColor(r, color.r, color.g, color.b, color.a);
      SDL_RenderFillRectF(r, &rect);
      continue;
    }
    if (item.text.empty()) continue;
    const int size = std::max(4, static_cast<int>(std::lround(item.fontSize)));
    // Colour is not part of the key: the white texture is tinted when drawn, so one texture serves
    // a text in several colours.
    const std::pair<int, std::string> key{size, item.text};
    TexturePtr texture;
    if (auto it = _guiTexts.find(key); it != _guiTexts.end()) {
      texture = it->second;
    } else if (TTF_Font* font = device.Fonts().Default(size)) {
      SurfacePtr s(TTF_RenderUTF8_Blended(font, item.text.c_str(), SDL_Color{255, 255, 255, 255}));
      if (s) texture = Texture::FromSurface(device, s.get(), "<debug gui text>");
    }
    if (!texture) continue;
    used[key] = texture;
    // Set on every draw, as another item with the same text may have left its own tint on the
    // shared texture.
    SDL_SetTextureColorMod(texture->Native(), color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture->Native(), color.a);
    const float w = static_cast<float>(texture->Width());
    const float h = static_cast<float>(texture->Height());
    // Centred, a text 60 wide in a box at x 10 and 100 wide starts at 10 + (100 - 60) / 2 = 30. A
    // text wider than its box sticks out equally on both sides.
    const float x = item.align == GuiAlign::Center ? rect.x + (rect.w - w) * 0.5f : rect.x;
    const SDL_FRect dst{x, rect.y + (rect.h - h) * 0.5f, w, h};
    SDL_RenderCopyF(r, texture->Native(), nullptr, &dst);
  }
  SDL_RenderSetViewport(r, nullptr);  // a screenshot reads the whole window
  _guiTexts = std::move(used);
}

}  // namespace engine
