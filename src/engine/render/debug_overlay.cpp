#include "engine/render/debug_overlay.h"

#include <SDL_ttf.h>

#include "engine/render/font_cache.h"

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
  _frameLines.clear();
  if (lines.empty()) return;
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
  if (text != _cachedText || _fontSize != _cachedSize || !_cached) {
    _cached.reset();
    _cachedText = text;
    _cachedSize = _fontSize;
    if (TTF_Font* font = device.Fonts().Default(_fontSize)) {
      SurfacePtr s(TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, 0));
      if (s) _cached = Texture::FromSurface(device, s.get(), "<debug text>");
    }
  }
  if (!_cached) return;
  SDL_Renderer* r = device.Native();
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

}  // namespace engine
