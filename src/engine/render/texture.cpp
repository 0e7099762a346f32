/*
 * Prepares SDL surfaces and uploads them as textures tied to one device. FromSurface() does the
 * uploading; Greyscale() goes through it again with pixels fetched anew from the source function.
 * Each texture holds the device's lifetime weakly and checks it before touching SDL.
 */
#include "engine/render/texture.h"

#include "engine/log.h"

namespace engine {

SurfacePtr ConvertToRgba(SDL_Surface* surface) {
  if (!surface) return nullptr;
  return SurfacePtr(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
}

// Answers true only when sure: palettes, FOURCC formats and alpha formats not four bytes wide
// count as not opaque. The scan stops at the first pixel whose alpha is not full.
bool SurfaceIsOpaque(SDL_Surface* surface) {
  if (!surface) return false;
  const SDL_PixelFormat* f = surface->format;
  if (f->palette || SDL_ISPIXELFORMAT_FOURCC(f->format)) return false;
  if (!f->Amask) return true;
  if (f->BytesPerPixel != 4) return false;
  bool opaque = true;
  SDL_LockSurface(surface);
  for (int y = 0; y < surface->h && opaque; ++y) {
    // Rows are stepped by pitch, in bytes, because they may be padded.
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < surface->w; ++x) {
      if ((row[x] & f->Amask) != f->Amask) {
        opaque = false;
        break;
      }
    }
  }
  SDL_UnlockSurface(surface);
  return opaque;
}

SurfacePtr ScaleSurface(SDL_Surface* surface, int width, int height) {
  if (!surface || width <= 0 || height <= 0) return nullptr;
  // The linear stretch wants the same 32-bit format on both sides.
  const bool alpha = surface->format->Amask != 0 || surface->format->palette;
  // RGB888 also takes 32 bits per pixel in SDL2, so either choice suits the stretch. A palette
  // counts as alpha since its colours can carry it.
  SurfacePtr source(SDL_ConvertSurfaceFormat(surface, alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB888, 0));
  if (!source) return nullptr;
  SurfacePtr scaled(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, source->format->format));
  if (!scaled) return nullptr;
  if (SDL_SoftStretchLinear(source.get(), nullptr, scaled.get(), nullptr) != 0) return nullptr;
  return scaled;
}

void MakeGreyscale(SDL_Surface* rgba) {
  if (!rgba || rgba->format->format != SDL_PIXELFORMAT_RGBA32) return;
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    auto* row = static_cast<Uint8*>(rgba->pixels) + y * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) {
      Uint8* p = row + x * 4;  // RGBA32 is byte order R, G, B, A on every platform
      // The weights add up to 256, so the shift keeps white at 255; pure red gives 255 * 77 >> 8 =
      // 76.
      const int lum = (p[0] * 77 + p[1] * 150 + p[2] * 29) >> 8;
      p[0] = p[1] = p[2] = static_cast<Uint8>(lum);
    }
  }
  SDL_UnlockSurface(rgba);
}

std::shared_ptr<Texture> Texture::FromSurface(RenderDevice& device, SDL_Surface* surface, std::string name,
                                              SourceFn source, glm::ivec2 size) {
  SDL_Renderer* renderer = device.Native();
  if (!renderer || !surface) {
    LogError("Texture::FromSurface: no renderer or no pixels for '" + name + "'");
    return nullptr;
  }
  const bool opaque = SurfaceIsOpaque(surface);
  // Without an alpha channel the renderer picks a texture format without one: a copy, never a blend.
  SurfacePtr solid;
  if (opaque && surface->format->Amask) solid.reset(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB888, 0));
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, solid ? solid.get() : surface);
  if (!t) {
    LogError("Texture::FromSurface: '" + name + "': " + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  static uint64_t s_lastId = 0;
  std::shared_ptr<Texture> tex(new Texture());
  // Ids start at 1, which leaves 0 free for quads without a texture in the render system's
  // signature.
  tex->_id = ++s_lastId;
  tex->_opaque = opaque;
  tex->_device = &device;
  tex->_deviceAlive = device.Lifetime();
  tex->_texture = t;
  tex->_pixelWidth = surface->w;
  tex->_pixelHeight = surface->h;
  // The reported size may differ from the pixel size; a component of zero or less takes the
  // surface's.
  tex->_width = size.x > 0 ? size.x : surface->w;
  tex->_height = size.y > 0 ? size.y : surface->h;
  tex->_name = std::move(name);
  tex->_source = std::move(source);
  return tex;
}

Texture::~Texture() {
  // Destroying an SDL renderer frees its textures, so after the device is gone the handle must not
  // be destroyed again.
  if (_texture && !_deviceAlive.expired()) SDL_DestroyTexture(_texture);
}

// Built on first use, then kept for as long as this texture lives. Failures are not cached, so a
// later call tries again.
std::shared_ptr<Texture> Texture::Greyscale() {
  if (_grey) return _grey;
  if (_deviceAlive.expired()) return nullptr;
  if (!_source) {
    LogError("Texture::Greyscale: '" + _name + "' cannot be rebuilt");
    return nullptr;
  }
  SurfacePtr rgba = ConvertToRgba(_source().get());
  if (!rgba) {
    LogError("Texture::Greyscale: '" + _name + "' could not be reloaded");
    return nullptr;
  }
  MakeGreyscale(rgba.get());
  // Passing the reported size keeps layouts the same if the reloaded pixels differ in size. The
  // copy gets no source, so it cannot be rebuilt itself.
  _grey = FromSurface(*_device, rgba.get(), _name + "#grey", {}, {_width, _height});
  return _grey;
}

}  // namespace engine
