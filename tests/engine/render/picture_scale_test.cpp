// Pictures kept at the screen's scale: a large bitmap is stored smaller when the screen shows it
// smaller, yet keeps its own size for layouts, and draws over the same area as before.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "engine/render/texture_cache.h"
#include "engine/screen.h"
#include "engine/ui/ui_texture.h"
#include "render_test_util.h"

namespace engine::test {
namespace {

// A picture whose left half is one colour and right half another, so a scaled copy shows where
// its halves land.
void WriteHalves(const std::string& path, int w, int h, SDL_Color left, SDL_Color right, bool alpha = false) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
  SDL_Rect half{0, 0, w / 2, h};
  SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, right.r, right.g, right.b, right.a));
  SDL_FillRect(s.get(), &half, SDL_MapRGBA(s->format, left.r, left.g, left.b, left.a));
  if (!alpha) {
    SurfacePtr rgb(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_RGB24, 0));
    ASSERT_EQ(IMG_SavePNG(rgb.get(), path.c_str()), 0) << IMG_GetError();
  } else {
    ASSERT_EQ(IMG_SavePNG(s.get(), path.c_str()), 0) << IMG_GetError();
  }
}

bool HasAlpha(const TexturePtr& t) {
  Uint32 format = 0;
  SDL_QueryTexture(t->Native(), &format, nullptr, nullptr, nullptr);
  return SDL_ISPIXELFORMAT_ALPHA(format);
}

TEST(PictureScale, LargeBitmapsAreKeptAtTheScaleTheirOwnSizeStays) {
  TempDir dir;
  auto device = RenderDevice::CreateHeadless(64, 64);
  ASSERT_TRUE(device);
  device->SetResourcesRoot(dir.Path().string());
  struct Case {
    const char* what;
    int w, h;
    float scale;
    bool exact;
    int keptW, keptH;
  } cases[] = {
      {"a background at 1280x800 (sides rounded up)", 2340, 1080, 800.0f / 1080.0f, false, 1734, 800},
      {"half the size", 400, 300, 0.5f, false, 200, 150},
      {"an icon is left alone", 100, 100, 0.5f, false, 100, 100},
      {"never enlarged", 400, 300, 1.5f, false, 400, 300},
      {"a sheet cut by pixel rectangles", 400, 300, 0.5f, true, 400, 300},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = "p" + std::to_string(n++);
    WriteHalves(dir.File(name + ".png"), c.w, c.h, {255, 0, 0, 255}, {0, 0, 255, 255});
    device->Textures().SetPictureScale(c.scale);
    TexturePtr t = device->Textures().Load(name, {0, 0}, c.exact);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Width(), c.w);
    EXPECT_EQ(t->Height(), c.h);
    EXPECT_EQ(t->PixelWidth(), c.keptW);
    EXPECT_EQ(t->PixelHeight(), c.keptH);
    int w = 0, h = 0;
    SDL_QueryTexture(t->Native(), nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, c.keptW) << "what the renderer holds";
    EXPECT_EQ(h, c.keptH);
    // The grey look is rebuilt at the size kept, and keeps the picture's own size too.
    TexturePtr grey = t->Greyscale();
    ASSERT_TRUE(grey);
    EXPECT_EQ(grey->PixelWidth(), c.keptW);
    EXPECT_EQ(grey->Width(), c.w);
  }
}

TEST(PictureScale, OpaquePicturesAreKeptWithoutAlpha) {
  TempDir dir;
  auto device = RenderDevice::CreateHeadless(64, 64);
  ASSERT_TRUE(device);
  device->SetResourcesRoot(dir.Path().string());
  WriteHalves(dir.File("solid.png"), 300, 300, {255, 0, 0, 255}, {0, 0, 255, 255});
  WriteHalves(dir.File("solid_rgba.png"), 300, 300, {255, 0, 0, 255}, {0, 0, 255, 255}, true);
  WriteHalves(dir.File("see_through.png"), 300, 300, {255, 0, 0, 255}, {0, 0, 255, 128}, true);
  struct Case {
    const char* path;
    bool alpha;
  } cases[] = {{"solid", false}, {"solid_rgba", false}, {"see_through", true}};
  for (const Case& c : cases) {
    TexturePtr t = device->Textures().Load(c.path);
    ASSERT_TRUE(t) << c.path;
    EXPECT_EQ(t->IsOpaque(), !c.alpha) << c.path;
    EXPECT_EQ(HasAlpha(t), c.alpha) << c.path;
  }
}

class ScaledPictureDraw : public RenderFixture {
 protected:
  ScaledPictureDraw() : RenderFixture(320, 200) {}
};

// The screen is 200 pixels high: 1080 UI units. A 1080-unit-high picture of 2160 x 1080 pixels
// is kept at 400 x 200 and fills the same 400 x 200 screen pixels its full size would; half of it
// lies off the 320-pixel-wide screen, its halves meet at the middle.
TEST_F(ScaledPictureDraw, AScaledPictureCoversTheSameScreenArea) {
  TempDir dir;
  device->SetResourcesRoot(dir.Path().string());
  WriteHalves(dir.File("wide.png"), 2160, 1080, {255, 0, 0, 255}, {0, 0, 255, 255});
  ASSERT_FLOAT_EQ(device->Textures().PictureScale(), 200.0f / Screen::UiVirtualHeight);
  auto* widget = UiObject("picture")->AddComponent<UiTexture>();
  ASSERT_TRUE(widget->LoadTexture("wide"));
  EXPECT_EQ(widget->GetTexture()->PixelWidth(), 400);
  widget->SetSize(2160, 1080);
  Frame();
  struct Case {
    int x, y;
    Rgba colour;
  } cases[] = {{2, 100, {255, 0, 0, 255}}, {155, 100, {255, 0, 0, 255}}, {165, 100, {0, 0, 255, 255}},
               {317, 2, {0, 0, 255, 255}}, {317, 197, {0, 0, 255, 255}}};
  for (const Case& c : cases)
    EXPECT_TRUE(Near(Pixel(c.x, c.y), c.colour)) << c.x << "," << c.y << ": " << ToString(Pixel(c.x, c.y));
}

}  // namespace
}  // namespace engine::test
