#include "engine/render/render_device.h"

#include <SDL_image.h>

#include <cstring>
#include <filesystem>

#include "engine/log.h"
#include "engine/render/font_cache.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"
#include "engine/screen.h"

#if defined(__SANITIZE_ADDRESS__) && defined(__linux__) && !defined(__ANDROID__)
#define KEEP_GL_DRIVERS_LOADED 1
#include <dlfcn.h>
#include <link.h>

#include <string_view>
#include <vector>
#endif

namespace engine {
namespace {
RenderDevice* g_main = nullptr;

// Whether the renderer is OpenGL drawn by the processor (Mesa's llvmpipe or softpipe, on a machine
// or a virtual display without a GPU).
bool IsSoftwareGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned int GlRenderer = 0x1F01;
  const unsigned char* name = getString ? getString(GlRenderer) : nullptr;
  if (!name) return false;
  const char* text = reinterpret_cast<const char*>(name);
  for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
    if (std::strstr(text, soft)) return true;
  return false;
}

#ifdef KEEP_GL_DRIVERS_LOADED
// Mesa unloads its DRI driver with the display, before the leak check runs at exit. The caches the
// driver keeps in its globals are then reachable from nowhere and reported as leaks of an unknown
// module, which no suppression can name. Marked never to be unloaded, the driver keeps them
// reachable, and a leak of the game's own is still reported. Only the sanitizer build does this.
void KeepGlDriversLoaded() {
  std::vector<std::string> drivers;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
        if (name.ends_with("_dri.so")) static_cast<std::vector<std::string>*>(out)->emplace_back(name);
        return 0;
      },
      &drivers);
  for (const std::string& driver : drivers) {
    // Already loaded: this only adds the flag, and the reference it takes is given back at once.
    if (void* handle = dlopen(driver.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE)) dlclose(handle);
  }
}
#endif

// Whether the system has a GPU that a GL driver could draw with. Without one (no render node on
// Linux), every GL is drawn by the processor.
bool HasGpu() {
#if defined(__linux__) && !defined(__ANDROID__)
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
    if (entry.path().filename().string().starts_with("renderD")) return true;
  return false;
#else
  return true;
#endif
}
}  // namespace

RenderDevice* RenderDevice::Main() { return g_main; }

RenderDevice::RenderDevice() = default;

void RenderDevice::SetFullscreen(bool on) {
  if (_fullscreenLocked || on == _fullscreen) return;
  if (_window && SDL_SetWindowFullscreen(_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    LogError(std::string("RenderDevice::SetFullscreen: ") + SDL_GetError());
    return;
  }
  _fullscreen = on;
  if (_window) HandleResize();
}

void RenderDevice::LockFullscreen() {
  SetFullscreen(true);
  _fullscreenLocked = true;
}

std::unique_ptr<RenderDevice> RenderDevice::CreateWindowed(const WindowOptions& options) {
  // Hidden until the renderer is chosen: a window made again must not flash.
  Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  auto create = [&] {
    return SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                            options.height, flags);
  };
  SDL_Window* window = create();
  if (!window) {
    LogError(std::string("RenderDevice::CreateWindowed: ") + SDL_GetError());
    return nullptr;
  }
  Uint32 rflags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  const bool chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;  // the user's choice stands
  if (!chosen && !HasGpu()) {
    // Decided before any GL is loaded: a GL context would map its compiler for good.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    rflags = SDL_RENDERER_SOFTWARE;
  }
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, rflags);
  if (renderer && !chosen && IsSoftwareGl(renderer)) {
    // OpenGL without a GPU draws no faster than SDL's own rasterizer and keeps about 60 MB of
    // compiler mapped. The window goes with it (it unloads the GL library), and the software
    // renderer's picture reaches the screen directly, not through a GL texture again.
    Log("RenderDevice: OpenGL is drawn in software here; the software renderer draws instead");
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    window = create();
    if (!window) {
      LogError(std::string("RenderDevice::CreateWindowed: ") + SDL_GetError());
      return nullptr;
    }
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    LogError(std::string("RenderDevice::CreateWindowed: no renderer: ") + SDL_GetError());
    SDL_DestroyWindow(window);
    return nullptr;
  }
#ifdef KEEP_GL_DRIVERS_LOADED
  KeepGlDriversLoaded();
#endif
  SDL_ShowWindow(window);
  std::unique_ptr<RenderDevice> d(new RenderDevice());
  d->_window = window;
  d->_renderer = renderer;
  d->_fullscreen = options.fullscreen;
  d->InitCaches();
  d->HandleResize();
  return d;
}

std::unique_ptr<RenderDevice> RenderDevice::CreateHeadless(int width, int height) {
  std::unique_ptr<RenderDevice> d(new RenderDevice());
  d->Resize(width, height);
  if (!d->_renderer) return nullptr;
  d->InitCaches();
  return d;
}

void RenderDevice::InitCaches() {
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
  _textures = std::make_unique<TextureCache>(*this);
  if (_height > 0) _textures->SetPictureScale(static_cast<float>(_height) / Screen::UiVirtualHeight);
  _fonts = std::make_unique<FontCache>(*this);
  SurfacePtr white(SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32));
  SDL_FillRect(white.get(), nullptr, 0xFFFFFFFFu);
  _white = Texture::FromSurface(*this, white.get(), "<white>");
  _previousMain = g_main;
  g_main = this;
}

RenderDevice::~RenderDevice() {
  if (g_main == this) g_main = _previousMain;
  _white.reset();
  _textures.reset();
  _fonts.reset();
  _lifetime.reset();  // textures still held elsewhere stop touching the renderer
  if (_renderer) SDL_DestroyRenderer(_renderer);
  if (_surface) SDL_FreeSurface(_surface);
  if (_window) SDL_DestroyWindow(_window);
}

void RenderDevice::SyncScreen() {
  Screen::SetWindowSize(_width, _height);
  // Pictures are authored in UI units, one pixel each: the screen (the picture inside any
  // letterbox) shows them at its own scale.
  if (_textures && Screen::Height() > 0)
    _textures->SetPictureScale(static_cast<float>(Screen::Height()) / Screen::UiVirtualHeight);
}

void RenderDevice::HandleResize() {
  if (_window) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(_renderer, &w, &h) != 0) SDL_GetWindowSize(_window, &w, &h);
    _width = w;
    _height = h;
  }
  SyncScreen();
}

void RenderDevice::Resize(int width, int height) {
  width = width > 0 ? width : 1;
  height = height > 0 ? height : 1;
  if (_window) {
    SDL_SetWindowSize(_window, width, height);
    HandleResize();
    return;
  }
  if (_renderer) {
    // The software renderer is bound to its surface and its textures to the renderer.
    LogError("RenderDevice::Resize: a headless device keeps its size; create a new one");
    return;
  }
  _surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (_surface) _renderer = SDL_CreateSoftwareRenderer(_surface);
  if (!_renderer) {
    LogError(std::string("RenderDevice::CreateHeadless: ") + SDL_GetError());
    return;
  }
  _width = width;
  _height = height;
  SyncScreen();
}

void RenderDevice::Clear(const glm::vec4& c) {
  SDL_RenderSetViewport(_renderer, nullptr);
  SDL_RenderSetClipRect(_renderer, nullptr);
  auto b = [](float v) { return static_cast<Uint8>(glm::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  SDL_SetRenderDrawColor(_renderer, b(c.r), b(c.g), b(c.b), b(c.a));
  SDL_RenderClear(_renderer);
}

void RenderDevice::Present() {
  if (_window) SDL_RenderPresent(_renderer);
  else SDL_RenderFlush(_renderer);
}

SurfacePtr RenderDevice::Capture() const {
  SDL_RenderFlush(_renderer);
  SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, _width, _height, 32, SDL_PIXELFORMAT_RGBA32));
  if (!out) return nullptr;
  // Read the whole output, whatever viewport the last camera left set.
  SDL_Rect viewport;
  SDL_RenderGetViewport(_renderer, &viewport);
  SDL_RenderSetViewport(_renderer, nullptr);
  const int rc = SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out->pixels, out->pitch);
  SDL_RenderSetViewport(_renderer, &viewport);
  if (rc != 0) {
    LogError(std::string("RenderDevice::Capture: ") + SDL_GetError());
    return nullptr;
  }
  return out;
}

bool RenderDevice::SaveScreenshot(const std::string& path) const {
  SurfacePtr frame = Capture();
  if (!frame) return false;
  if (IMG_SavePNG(frame.get(), path.c_str()) != 0) {
    LogError("RenderDevice::SaveScreenshot: '" + path + "': " + IMG_GetError());
    return false;
  }
  return true;
}

void RenderDevice::SetResourcesRoot(const std::string& root) { _resourcesRoot = root; }

}  // namespace engine
