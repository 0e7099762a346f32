#pragma once
// The screen and the one place where its coordinate spaces meet.
//
//  - Screen pixels: origin bottom-left, y up, x in [0, Width], y in [0, Height] (touch positions).
//  - World units: the world camera is orthographic with size 1 centred on the origin, so y runs
//    from -1 to 1 and x from -Aspect to Aspect.
//  - UI units ("virtual pixels"): the UI root is scaled by 2 / UiVirtualHeight, so the screen is
//    always UiVirtualHeight units high and UiWidth() units wide, whatever its resolution. Every
//    layout is authored in these units; the game looks the same on every screen.
//
// Thresholds given in real pixels (drag detection) stay in pixels: use the *Pixels* helpers.
//
// The window may be any shape; the game's picture keeps an aspect between MinAspect and MaxAspect.
// SetWindowSize centres the largest such picture in the window and the rest is filled with
// LetterboxColor: Width() and Height() are the picture's, and screen pixels count from its corner.
// SetSize makes the window and the picture one.
#include <glm/glm.hpp>

namespace engine {

struct PixelRect {
  float x = 0, y = 0, width = 0, height = 0;  // origin bottom-left
  bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
};

class Screen {
 public:
  static constexpr float UiVirtualHeight = 1080.0f;
  // No screen is larger; larger frames take seconds to draw and gigabytes to hold.
  static constexpr int MaxSide = 8192;

  static constexpr float MinAspect = 4.0f / 3.0f;
  static constexpr float MaxAspect = 19.5f / 9.0f;

  static int Width() { return _width; }
  static int Height() { return _height; }
  static float Aspect() { return _height > 0 ? static_cast<float>(_width) / static_cast<float>(_height) : 1.0f; }
  static bool IsLandscape() { return _windowWidth >= _windowHeight; }
  // The part of the screen not covered by notches and rounded corners, in pixels.
  static PixelRect SafeArea() { return _safeArea.width > 0 ? _safeArea : PixelRect{0, 0, float(_width), float(_height)}; }
  static void SetSize(int width, int height);
  static void SetWindowSize(int width, int height);
  static int WindowWidth() { return _windowWidth; }
  static int WindowHeight() { return _windowHeight; }
  // The picture's place in the window, in window pixels from its bottom-left corner.
  static PixelRect View() { return {_viewX, _viewY, float(_width), float(_height)}; }
  static bool IsLetterboxed() { return _width != _windowWidth || _height != _windowHeight; }
  static glm::vec2 WindowToScreen(glm::vec2 windowPx) { return {windowPx.x - _viewX, windowPx.y - _viewY}; }
  static glm::vec4 LetterboxColor() { return _letterboxColor; }
  static void SetLetterboxColor(const glm::vec4& color) { _letterboxColor = color; }
  static void SetSafeArea(PixelRect area) { _safeArea = area; }
  static float Dpi() { return _dpi; }
  static void SetDpi(float dpi) { _dpi = dpi; }

  // ---- conversions (the world camera at the origin, orthographic size 1)
  static float WorldUnitsPerPixel() { return 2.0f / static_cast<float>(_height > 0 ? _height : 1); }
  static glm::vec2 ScreenToWorld(glm::vec2 px) {
    return {(px.x - _width * 0.5f) * WorldUnitsPerPixel(), (px.y - _height * 0.5f) * WorldUnitsPerPixel()};
  }
  static glm::vec2 WorldToScreen(glm::vec2 w) {
    return {w.x / WorldUnitsPerPixel() + _width * 0.5f, w.y / WorldUnitsPerPixel() + _height * 0.5f};
  }
  static float UiUnitsPerPixel() { return UiVirtualHeight / static_cast<float>(_height > 0 ? _height : 1); }
  static float PixelsToUi(float px) { return px * UiUnitsPerPixel(); }
  static float UiToPixels(float ui) { return ui / UiUnitsPerPixel(); }
  static float UiWidth() { return UiVirtualHeight * Aspect(); }
  static float UiRootScale() { return 2.0f / UiVirtualHeight; }  // UI units -> world units
  static float WorldToUi(float w) { return w / UiRootScale(); }
  static float UiToWorld(float ui) { return ui * UiRootScale(); }

 private:
  static inline int _width = 1280;
  static inline int _height = 800;
  static inline int _windowWidth = 1280;
  static inline int _windowHeight = 800;
  static inline float _viewX = 0.0f;
  static inline float _viewY = 0.0f;
  static inline glm::vec4 _letterboxColor{0.0f, 0.0f, 0.0f, 1.0f};
  static inline PixelRect _safeArea{};
  static inline float _dpi = 160.0f;
};

inline void Screen::SetSize(int width, int height) {
  _width = _windowWidth = width > 0 ? width : 1;
  _height = _windowHeight = height > 0 ? height : 1;
  _viewX = _viewY = 0.0f;
}

inline void Screen::SetWindowSize(int width, int height) {
  SetSize(width, height);
  const float aspect = static_cast<float>(_windowWidth) / static_cast<float>(_windowHeight);
  // A pixel is kept rather than lost to rounding: the picture is never wider than the window.
  if (aspect < MinAspect) {
    _height = static_cast<int>(static_cast<float>(_windowWidth) / MinAspect + 0.5f);
  } else if (aspect > MaxAspect) {
    _width = static_cast<int>(static_cast<float>(_windowHeight) * MaxAspect + 0.5f);
  }
  _width = _width < 1 ? 1 : (_width > _windowWidth ? _windowWidth : _width);
  _height = _height < 1 ? 1 : (_height > _windowHeight ? _windowHeight : _height);
  _viewX = static_cast<float>((_windowWidth - _width) / 2);
  _viewY = static_cast<float>((_windowHeight - _height) / 2);
}

}  // namespace engine
