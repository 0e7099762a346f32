#pragma once
// A picture on the GPU (or in the software renderer). Shared by everything that shows it; the
// cache keeps one per path. A texture remembers how to rebuild its pixels so that derived looks
// (greyscale) can be made on demand without keeping a CPU copy.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <SDL.h>
#include <glm/glm.hpp>

#include "engine/render/render_device.h"

namespace engine {

// How sampling outside 0..1 behaves. The SDL renderer always clamps; the mode is kept for
// content that declares it (tiling pictures) and for renderers that can repeat.
enum class TextureWrapMode { Repeat, Clamp };

class Texture {
 public:
  using SourceFn = std::function<SurfacePtr()>;

  // Uploads the surface (any format); null (and a log line) on failure. `size` is the picture's
  // own size when the surface holds it scaled down ({0, 0}: the surface's size); an opaque
  // surface is stored without alpha.
  static std::shared_ptr<Texture> FromSurface(RenderDevice& device, SDL_Surface* surface, std::string name,
                                              SourceFn source = {}, glm::ivec2 size = {0, 0});
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // Null once the device that made it is gone (SDL frees its textures with the renderer).
  SDL_Texture* Native() const { return _deviceAlive.expired() ? nullptr : _texture; }
  // The picture's own size, which layouts, sprite rectangles and texture coordinates use.
  int Width() const { return _width; }
  int Height() const { return _height; }
  // What the texture holds: smaller than Width x Height for a picture decoded at the screen's scale.
  int PixelWidth() const { return _pixelWidth; }
  int PixelHeight() const { return _pixelHeight; }
  // Unique in the process, never reused: a frame that shows the same ids shows the same pixels.
  uint64_t Id() const { return _id; }
  // The path it was loaded from (or a descriptive name for made textures).
  const std::string& Name() const { return _name; }

  // Every pixel fully opaque: drawn at full alpha it needs no blending.
  bool IsOpaque() const { return _opaque; }

  TextureWrapMode WrapMode() const { return _wrapMode; }
  void SetWrapMode(TextureWrapMode mode) { _wrapMode = mode; }

  // The same picture in grey (luminance), made on first use; null when the pixels cannot be rebuilt.
  std::shared_ptr<Texture> Greyscale();
  bool CanRebuild() const { return static_cast<bool>(_source); }

 private:
  Texture() = default;
  RenderDevice* _device = nullptr;
  std::weak_ptr<void> _deviceAlive;
  SDL_Texture* _texture = nullptr;
  uint64_t _id = 0;
  bool _opaque = false;
  int _width = 0;
  int _height = 0;
  int _pixelWidth = 0;
  int _pixelHeight = 0;
  std::string _name;
  TextureWrapMode _wrapMode = TextureWrapMode::Clamp;
  SourceFn _source;
  std::shared_ptr<Texture> _grey;
};

using TexturePtr = std::shared_ptr<Texture>;

// Converts to RGBA32 (a new surface), or null.
SurfacePtr ConvertToRgba(SDL_Surface* surface);
// True when no pixel of the surface is even slightly transparent.
bool SurfaceIsOpaque(SDL_Surface* surface);
// The surface scaled to width x height (bilinear, in a 32-bit format), or null.
SurfacePtr ScaleSurface(SDL_Surface* surface, int width, int height);
// Replaces each pixel's colour by its luminance, in place (RGBA32 surfaces).
void MakeGreyscale(SDL_Surface* rgba);

}  // namespace engine
