#pragma once
// The drawing backend: an SDL_Renderer, accelerated in a window or software on an SDL_Surface
// when headless, plus the resources bound to it (textures, fonts). Creating a device sets the
// Screen size; the host calls HandleResize() when the window changes.
#include <memory>
#include <string>

#include <SDL.h>
#include <glm/glm.hpp>

namespace engine {

class TextureCache;
class FontCache;

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

struct WindowOptions {
  std::string title = "Game";
  int width = 1280;
  int height = 800;
  bool fullscreen = false;
  bool resizable = true;
  bool vsync = true;
};

class RenderDevice {
 public:
  // A window with an accelerated renderer (falls back to the window's software renderer).
  // SDL video must be initialised. Returns null (and logs) on failure.
  static std::unique_ptr<RenderDevice> CreateWindowed(const WindowOptions& options);
  // A software renderer drawing into an offscreen surface: no window, no video driver needed.
  static std::unique_ptr<RenderDevice> CreateHeadless(int width, int height);
  // The most recently created device still alive, for components that load pictures.
  static RenderDevice* Main();

  ~RenderDevice();
  RenderDevice(const RenderDevice&) = delete;
  RenderDevice& operator=(const RenderDevice&) = delete;

  SDL_Renderer* Native() const { return _renderer; }
  SDL_Window* Window() const { return _window; }
  bool IsHeadless() const { return _window == nullptr; }
  int Width() const { return _width; }
  int Height() const { return _height; }

  // Re-reads the output size (window) or reallocates the surface (headless) and updates Screen.
  void HandleResize();
  // Windowed only: a headless device is made at its size and keeps it.
  void Resize(int width, int height);

  // The window's full-screen switch (desktop-sized). Headless, the wish is only remembered. Once
  // locked (the user asked for full screen when starting the program) it stays on whatever is
  // asked later.
  bool IsFullscreen() const { return _fullscreen; }
  void SetFullscreen(bool on);
  void LockFullscreen();
  bool FullscreenLocked() const { return _fullscreenLocked; }

  void Clear(const glm::vec4& color);
  void Present();

  // The pixels of the frame drawn so far (before Present), as RGBA32.
  SurfacePtr Capture() const;
  bool SaveScreenshot(const std::string& path) const;

  // The folder that relative picture and font paths are resolved against.
  void SetResourcesRoot(const std::string& root);
  const std::string& ResourcesRoot() const { return _resourcesRoot; }

  // Expires when the device is destroyed; textures check it before freeing themselves.
  std::weak_ptr<void> Lifetime() const { return _lifetime; }
  // A 1x1 white picture: plain coloured quads draw with it.
  const std::shared_ptr<class Texture>& WhiteTexture() const { return _white; }

  TextureCache& Textures() { return *_textures; }
  FontCache& Fonts() { return *_fonts; }

 private:
  RenderDevice();
  void InitCaches();
  void SyncScreen();

  SDL_Window* _window = nullptr;
  bool _fullscreen = false;
  bool _fullscreenLocked = false;
  SDL_Renderer* _renderer = nullptr;
  SDL_Surface* _surface = nullptr;  // headless target
  int _width = 0;
  int _height = 0;
  std::string _resourcesRoot;
  std::unique_ptr<TextureCache> _textures;
  std::unique_ptr<FontCache> _fonts;
  RenderDevice* _previousMain = nullptr;
  std::shared_ptr<int> _lifetime = std::make_shared<int>(0);
  std::shared_ptr<class Texture> _white;
};

}  // namespace engine
