#pragma once
// Shared fixture for drawing tests: a headless device, a scene with a render system, a world
// camera and a UI camera over a UI root, and helpers to read pixels and write test pictures.
#include <filesystem>
#include <memory>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "engine/render/camera.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "engine/scene.h"
#include "engine/scene_object.h"

namespace engine::test {

// A folder of its own under the system's temporary folder, removed at destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& Path() const { return _path; }
  std::string File(const std::string& name) const { return (_path / name).string(); }

 private:
  std::filesystem::path _path;
};

// A solid-colour PNG (optionally with a differently coloured left half).
void WritePng(const std::string& path, int w, int h, SDL_Color color);
// An SVG of viewBox w x h filled with one colour.
void WriteSvg(const std::string& path, int w, int h, const std::string& fill);

struct Rgba {
  int r = 0, g = 0, b = 0, a = 0;
};
// The pixel at (x, y) with origin bottom-left, like screen points.
Rgba PixelAt(SDL_Surface* s, int x, int y);
bool Near(Rgba a, Rgba b, int tolerance = 6);
std::string ToString(Rgba c);

class RenderFixture : public ::testing::Test {
 protected:
  explicit RenderFixture(int width = 320, int height = 200) : _width(width), _height(height) {}
  void SetUp() override;
  void TearDown() override;

  SceneObject* UiObject(const std::string& name, SceneObject* parent = nullptr);
  void Frame() { scene->Tick(1.0f / 60.0f); }
  SDL_Surface* Shot();  // the last frame's pixels (kept until the next call)
  Rgba Pixel(int x, int y) { return PixelAt(Shot(), x, y); }

  int _width, _height;
  std::unique_ptr<RenderDevice> device;  // outlives the scene: widgets hold textures
  std::unique_ptr<Scene> scene;
  RenderSystem* render = nullptr;
  Camera* worldCamera = nullptr;
  Camera* uiCamera = nullptr;
  SceneObject* uiRoot = nullptr;
  SurfacePtr _shot;
};

}  // namespace engine::test
