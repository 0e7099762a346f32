/*
 * Opens fonts on demand and keeps them open until the cache is destroyed, so callers borrow the
 * pointers and must not close them. Default picks a file, the resources before the system path,
 * and leaves the caching to Get. If TTF_Init failed, Get returns null.
 */
#include "engine/render/font_cache.h"

#include <algorithm>
#include <filesystem>

#include "engine/log.h"
#include "engine/render/render_device.h"

namespace engine {

FontCache::FontCache(RenderDevice& device) : _device(device) {
  // Always our own reference (SDL_ttf counts them): quitting one we did not take would close the
  // library under the host or another cache.
  if (TTF_Init() != 0) {
    LogError(std::string("FontCache: TTF_Init failed: ") + TTF_GetError());
    return;
  }
  _initialised = true;
}

FontCache::~FontCache() {
  for (auto& [key, font] : _fonts) TTF_CloseFont(font);
  _fonts.clear();
  if (_initialised) TTF_Quit();  // reference counted by SDL_ttf
}

std::string FontCache::DefaultFontFile() {
  std::error_code ec;
  if (!_device.ResourcesRoot().empty()) {
    const auto inRoot = std::filesystem::path(_device.ResourcesRoot()) / DefaultFontPath;
    if (std::filesystem::is_regular_file(inRoot, ec)) return inRoot.string();
  }
  if (std::filesystem::is_regular_file(SystemFallbackPath, ec)) return SystemFallbackPath;
  return {};
}

TTF_Font* FontCache::Get(const std::string& path, int size) {
  if (!_initialised) return nullptr;
  // Clamped before the key is built, so sizes 0 and 1 share one entry.
  size = std::max(size, 1);
  const auto key = std::make_pair(path, size);
  if (auto it = _fonts.find(key); it != _fonts.end()) return it->second;
  // Failure is remembered by path alone: a failed open at size 12 also refuses size 20 for this
  // cache's lifetime.
  if (_failed.count(path)) return nullptr;
  TTF_Font* font = TTF_OpenFont(path.c_str(), size);
  if (!font) {
    LogError("FontCache::Get: cannot open '" + path + "': " + TTF_GetError());
    _failed[path] = true;
    return nullptr;
  }
  _fonts[key] = font;
  return font;
}

TTF_Font* FontCache::Default(int size) {
  const std::string file = DefaultFontFile();
  if (file.empty()) {
    if (!_failed.count("<default>")) LogError("FontCache::Default: Andika is neither in the resources nor installed");
    // Only silences the repeated log line; the files are looked for again on each call.
    _failed["<default>"] = true;
    return nullptr;
  }
  return Get(file, size);
}

}  // namespace engine
