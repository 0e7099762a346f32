/*
 * Sets up the headless scene that drawing tests run in, writes their test pictures and reads back
 * pixels. SetUp makes the device before the scene that draws on it, and TearDown drops them in
 * reverse. A pixel read captures the device's picture, then looks the point up counting from the
 * bottom-left.
 */
#include "render_test_util.h"

#include <fstream>
#include <random>

#include <SDL_image.h>

#include "engine/ui/ui_root.h"

namespace engine::test {

TempDir::TempDir() {
  std::random_device rd;
  _path = std::filesystem::temp_directory_path() / ("render_test_" + std::to_string(rd()));
  std::filesystem::create_directories(_path);
}
TempDir::~TempDir() {
  // With an error code remove_all reports a failure instead of throwing, and an exception leaving
  // a destructor would end the whole test run.
  std::error_code ec;
  std::filesystem::remove_all(_path, ec);
}

void WritePng(const std::string& path, int w, int h, SDL_Color c) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
  SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
  // ASSERT returns from this helper only: the test is marked failed, but its caller carries on.
  ASSERT_EQ(IMG_SavePNG(s.get(), path.c_str()), 0) << IMG_GetError();
}

void WriteSvg(const std::string& path, int w, int h, const std::string& fill) {
  std::ofstream out(path);
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h << "\" viewBox=\"0 0 " << w
      << " " << h << "\"><rect x=\"0\" y=\"0\" width=\"" << w << "\" height=\"" << h << "\" fill=\"" << fill
      << "\"/></svg>";
}

Rgba PixelAt(SDL_Surface* s, int x, int y) {
  // Outside the picture, or without one, each channel is -1, a value no real pixel has.
  if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return {-1, -1, -1, -1};
  SurfacePtr rgba;
  SDL_Surface* src = s;
  if (s->format->format != SDL_PIXELFORMAT_RGBA32) {
    rgba.reset(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0));
    src = rgba.get();
  }
  // Surface rows run from the top, so y = 0 reads row h - 1. Rows are pitch bytes apart, which may
  // exceed w * 4.
  const Uint8* p = static_cast<const Uint8*>(src->pixels) + (src->h - 1 - y) * src->pitch + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

// Alpha is not compared.
bool Near(Rgba a, Rgba b, int t) {
  return std::abs(a.r - b.r) <= t && std::abs(a.g - b.g) <= t && std::abs(a.b - b.b) <= t;
}

std::string ToString(Rgba c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a) + ")";
}

void RenderFixture::SetUp() {
  device = RenderDevice::CreateHeadless(_width, _height);
  ASSERT_TRUE(device);
  scene = std::make_unique<Scene>();
  render = scene->AddSystem<RenderSystem>(*device);
  render->SetRecording(true);
  SceneObject* wc = scene->CreateObject("WorldCamera");
  wc->SetLocalPosition({0, 0, -10});
  worldCamera = wc->AddComponent<Camera>();
  worldCamera->SetClearColor({0, 0, 0, 1});
  uiRoot = scene->CreateObject("UiRoot");
  uiRoot->SetLayer(layers::Ui);
  uiRoot->AddComponent<UiRoot>();
  SceneObject* uc = uiRoot->CreateChild("UiCamera");
  uc->SetLocalPosition({0, 0, -1000});  // scaled by the root: -1000 UI units in front
  uiCamera = uc->AddComponent<Camera>();
  uiCamera->SetCullingMask(LayerBit(layers::Ui));
  // The UI camera draws after the world camera and must not clear, or it would wipe the world's
  // picture.
  uiCamera->SetClear(CameraClear::None);
  uiCamera->SetDepth(1);
}

// The raw pointers to cameras, root and render system dangle once the scene is gone, so an
// override must not use them after calling this.
void RenderFixture::TearDown() {
  _shot.reset();
  scene.reset();
  device.reset();
}

SceneObject* RenderFixture::UiObject(const std::string& name, SceneObject* parent) {
  return (parent ? parent : uiRoot)->CreateChild(name);
}

// Each call captures anew and frees the previous surface, so a pointer from an earlier call must
// not be kept.
SDL_Surface* RenderFixture::Shot() {
  _shot = device->Capture();
  return _shot.get();
}

}  // namespace engine::test
