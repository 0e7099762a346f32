#pragma once
// Open fonts by file and size. The default font is Andika (designed for early readers), taken from
// the resources ("Fonts/Andika-Regular.ttf") or else from the system's font package.
#include <map>
#include <string>
#include <utility>

#include <SDL_ttf.h>

namespace engine {

class RenderDevice;

class FontCache {
 public:
  static constexpr const char* DefaultFontPath = "Fonts/Andika-Regular.ttf";
  static constexpr const char* SystemFallbackPath = "/usr/share/fonts/truetype/andika/Andika-Regular.ttf";

  explicit FontCache(RenderDevice& device);
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // Null (and one log line per file) when it cannot be opened. Sizes are pixels, at least 1.
  TTF_Font* Get(const std::string& path, int size);
  TTF_Font* Default(int size);
  // The file the default font comes from, or empty when there is none.
  std::string DefaultFontFile();
  size_t Count() const { return _fonts.size(); }

 private:
  RenderDevice& _device;
  std::map<std::pair<std::string, int>, TTF_Font*> _fonts;
  std::map<std::string, bool> _failed;
  bool _initialised = false;
};

}  // namespace engine
