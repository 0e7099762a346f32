// A picture scaled far beyond the screen (a script's huge window, a zoom gone wild) is drawn
// only where it is on screen: the frame's memory stays the screen's size, not the picture's.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/texture_cache.h"
#include "engine/ui/ui_texture.h"
#include "render_test_util.h"

namespace engine::test {
namespace {

// SDL's allocations, watched: the largest single one while it is alive.
class LargestAllocation {
 public:
  LargestAllocation() {
    SDL_GetMemoryFunctions(&_malloc, &_calloc, &_realloc, &_free);
    g_self = this;
    SDL_SetMemoryFunctions(
        [](size_t n) { return g_self->Note(n), g_self->_malloc(n); },
        [](size_t n, size_t size) { return g_self->Note(n * size), g_self->_calloc(n, size); },
        [](void* p, size_t n) { return g_self->Note(n), g_self->_realloc(p, n); }, [](void* p) { g_self->_free(p); });
  }
  ~LargestAllocation() {
    SDL_SetMemoryFunctions(_malloc, _calloc, _realloc, _free);
    g_self = nullptr;
  }
  size_t Bytes() const { return _largest; }

 private:
  void Note(size_t n) { _largest = std::max(_largest, n); }
  static inline LargestAllocation* g_self = nullptr;
  SDL_malloc_func _malloc = nullptr;
  SDL_calloc_func _calloc = nullptr;
  SDL_realloc_func _realloc = nullptr;
  SDL_free_func _free = nullptr;
  size_t _largest = 0;
};

class HugePicture : public RenderFixture {};

TEST_F(HugePicture, IsDrawnOnlyWhereItIsOnScreen) {
  TempDir dir;
  WritePng(dir.File("red.png"), 16, 16, SDL_Color{255, 0, 0, 255});
  TexturePtr picture = device->Textures().Load(dir.File("red.png"));
  ASSERT_TRUE(picture);
  struct Case {
    float width, height;  // UI units: the screen is 1080 high (200 pixels)
    glm::vec2 at;
  };
  const std::vector<Case> cases = {
      {60000.0f, 60000.0f, {0.0f, 0.0f}},       // around the screen on every side
      {80000.0f, 900.0f, {30000.0f, 0.0f}},     // far off to one side, a band across the screen
      {50000.0f, 50000.0f, {-20000.0f, 9000.0f}},
  };
  SceneObject* o = UiObject("Huge");
  auto* t = o->AddComponent<UiTexture>();
  t->SetTexture(picture);
  for (const Case& c : cases) {
    t->SetSize(static_cast<int>(c.width), static_cast<int>(c.height));
    o->SetLocalPosition({c.at, 0.0f});
    LargestAllocation watch;
    Frame();
    Frame();  // a picture drawn twice at one size may be kept scaled
    const size_t screenBytes = static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4;
    EXPECT_LE(watch.Bytes(), 2 * screenBytes) << c.width << "x" << c.height << " at " << c.at.x << "," << c.at.y;
  }
  // And it is drawn: the screen's middle shows the picture of the first case.
  t->SetSize(60000, 60000);
  o->SetLocalPosition({0.0f, 0.0f, 0.0f});
  Frame();
  EXPECT_TRUE(Near(Pixel(_width / 2, _height / 2), Rgba{255, 0, 0, 255})) << ToString(Pixel(_width / 2, _height / 2));
}

}  // namespace
}  // namespace engine::test
