// Fill bars, greyscale textures, sliced sprites and the rendered notification.
#include <gtest/gtest.h>

#include "../render/render_test_util.h"
#include "engine/render/atlas.h"
#include "engine/render/font_cache.h"
#include "engine/render/texture_cache.h"
#include "engine/ui/ui_fill_bar.h"
#include "engine/ui/ui_texture.h"

namespace engine::test {
namespace {

class UiWidgetsTest : public RenderFixture {
 protected:
  // Counts the pixels of one row whose red value is above 128, the length of a bright shape along
  // x. This works only if the shape is bright in red and the background is not.
  int LitColumns(int y) {
    SDL_Surface* s = Shot();
    int n = 0;
    for (int x = 0; x < _width; ++x) n += PixelAt(s, x, y).r > 128;
    return n;
  }
  int LitRows(int x) {
    SDL_Surface* s = Shot();
    int n = 0;
    for (int y = 0; y < _height; ++y) n += PixelAt(s, x, y).r > 128;
    return n;
  }
};

TEST_F(UiWidgetsTest, FillBarShowsItsFractionFromTheChosenEnd) {
  auto* bar = UiObject("bar")->AddComponent<UiFillBar>();
  // Centred on the 320 x 200 screen, the bar covers x 60 to 260 and y 50 to 150. A quarter fill
  // therefore lights x 60 to 110, or 210 to 260 when inverted. A vertical half fill lights y 50 to
  // 100, which is the lower half, or 100 to 150 when inverted.
  bar->SetSize(1080, 540);  // 200 x 100 pixels
  struct Case {
    float fill;
    FillDirection dir;
    bool inverted;
    int lit;        // pixels along the fill axis
    // The count alone can't tell which end is filled, so this pixel lies near the expected end. A
    // negative x means there is none to check, as for an empty bar.
    glm::ivec2 on;  // a pixel that must be lit
  } cases[] = {
      {1.0f, FillDirection::Horizontal, false, 200, {255, 100}},
      {0.25f, FillDirection::Horizontal, false, 50, {70, 100}},
      {0.25f, FillDirection::Horizontal, true, 50, {250, 100}},
      {0.5f, FillDirection::Vertical, false, 50, {160, 60}},
      {0.5f, FillDirection::Vertical, true, 50, {160, 140}},
      {0.0f, FillDirection::Horizontal, false, 0, {-1, -1}},
  };
  for (const auto& c : cases) {
    bar->SetFill(c.fill);
    bar->SetDirection(c.dir);
    bar->SetInverted(c.inverted);
    Frame();
    // Row 100 and column 160 run through the middle of the bar, so each count crosses its whole
    // length.
    const int lit = c.dir == FillDirection::Horizontal ? LitColumns(100) : LitRows(160);
    // One pixel of slack covers a fill edge that lands on a pixel boundary.
    EXPECT_NEAR(lit, c.lit, 1) << c.fill << (c.inverted ? " inverted" : "");
    if (c.on.x >= 0) {
      EXPECT_GT(Pixel(c.on.x, c.on.y).r, 128) << c.fill;
    }
  }
  // Fractions above 1 are clamped when set, so the getter returns 1 and not 7.
  bar->SetFill(7.0f);
  EXPECT_EQ(bar->Fill(), 1.0f);
}

TEST_F(UiWidgetsTest, GreyscaleMaterialDrawsTheTextureInGrey) {
  TempDir dir;
  WritePng(dir.File("orange.png"), 4, 4, {255, 128, 0, 255});
  auto* tex = UiObject("t")->AddComponent<UiTexture>();
  // The name is given without its extension, though the file on disk is orange.png.
  ASSERT_TRUE(tex->LoadTexture(dir.File("orange")));
  tex->MakePixelPerfect();
  EXPECT_EQ(tex->Width(), 4);
  // 2000 x 1100 units come to about 370 x 204 pixels, more than the screen, so the sampled pixel
  // is well inside the texture.
  tex->SetSize(2000, 1100);
  Frame();
  EXPECT_TRUE(Near(Pixel(160, 100), {255, 128, 0, 255}, 1));
  tex->SetMaterial(Material::GreyscaleMaterial());
  Frame();
  const Rgba grey = Pixel(160, 100);
  EXPECT_EQ(grey.r, grey.g);
  EXPECT_EQ(grey.g, grey.b);
  // Grey is a weighted sum of the channels in 8-bit fixed point: (19635 + 19200) >> 8 = 151. Blue
  // is 0 in this texture, so its weight plays no part.
  EXPECT_NEAR(grey.r, (255 * 77 + 128 * 150) >> 8, 2);
  tex->SetMaterial(nullptr);
  tex->ClearTexture();
  Frame();
  EXPECT_TRUE(render->Records().empty()) << "a texture widget without a texture draws nothing";
}

TEST_F(UiWidgetsTest, SlicedSpriteKeepsItsBordersAtPixelSize) {
  // 8x8 sheet: a 2-pixel red frame around a blue middle.
  SurfacePtr sheet(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32));
  SDL_FillRect(sheet.get(), nullptr, SDL_MapRGBA(sheet->format, 255, 0, 0, 255));
  SDL_Rect middle{2, 2, 4, 4};
  SDL_FillRect(sheet.get(), &middle, SDL_MapRGBA(sheet->format, 0, 0, 255, 255));
  auto texture = Texture::FromSurface(*device, sheet.get(), "frame");
  Sprite s;
  s.name = "frame";
  s.rect = {0, 0, 8, 8};
  // The border matches the 2-pixel red frame of the sheet, so the cuts fall exactly where red
  // meets blue.
  s.border = {2, 2, 2, 2};
  auto atlas = Atlas::FromSheet("frames", texture, {s});
  auto* sprite = UiObject("s")->AddComponent<UiSprite>();
  sprite->SetAtlas(atlas);
  sprite->SetSpriteName("frame");
  sprite->SetDrawType(SpriteDrawType::Sliced);
  // Scaled up 50x: a 2-unit border is 100 UI units = 18.5 px; the widget is 22 x 11 units,
  // 204 px wide from x = 58.
  sprite->Owner()->SetLocalScale(glm::vec3(50.0f));
  sprite->SetSize(22, 11);
  Frame();
  // Slicing cuts the sprite into three columns by three rows, each piece with its own record.
  EXPECT_EQ(render->Records().size(), 9u);
  EXPECT_TRUE(Near(Pixel(160, 100), {0, 0, 255, 255}, 0));
  // The left border covers x 58 to about 76, so 67 is within it and 88, checked next, is already
  // in the middle piece.
  EXPECT_TRUE(Near(Pixel(58 + 9, 100), {255, 0, 0, 255}, 0));
  EXPECT_TRUE(Near(Pixel(58 + 30, 100), {0, 0, 255, 255}, 0)) << "the border does not stretch";
  sprite->SetDrawType(SpriteDrawType::Simple);
  Frame();
  EXPECT_EQ(render->Records().size(), 1u);
  // Unsliced, the frame takes 2 of 8 texels, a quarter of the 204 pixels. It reaches about 51
  // pixels in, so x = 88 is now red.
  EXPECT_TRUE(Near(Pixel(58 + 30, 100), {255, 0, 0, 255}, 0)) << "simple: the frame stretches with the widget";
}

TEST_F(UiWidgetsTest, SlicedSpritePiecesMeetWithoutSeamsAtFractionalPositions) {
  SurfacePtr sheet(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32));
  SDL_FillRect(sheet.get(), nullptr, SDL_MapRGBA(sheet->format, 255, 0, 0, 255));
  SDL_Rect middle{2, 2, 4, 4};
  SDL_FillRect(sheet.get(), &middle, SDL_MapRGBA(sheet->format, 0, 0, 255, 255));
  Sprite s;
  s.name = "frame";
  s.rect = {0, 0, 8, 8};
  s.border = {2, 2, 2, 2};
  auto* sprite = UiObject("s")->AddComponent<UiSprite>();
  sprite->SetAtlas(Atlas::FromSheet("frames", Texture::FromSurface(*device, sheet.get(), "frame"), {s}));
  sprite->SetSpriteName("frame");
  sprite->SetDrawType(SpriteDrawType::Sliced);
  sprite->SetSize(22, 11);
  const Rgba background = Pixel(5, 5);
  // Piece edges land between pixels at these offsets and scales; no pixel of the background may
  // show through anywhere inside the sprite.
  for (float offset : {0.0f, 0.13f, 0.37f, 0.5f, 0.71f}) {
    sprite->Owner()->SetLocalScale(glm::vec3(47.3f));
    sprite->Owner()->SetLocalPosition(glm::vec3(offset * 5.0f, offset * 3.0f, 0.0f));
    Frame();
    // At this scale the sprite is about 193 pixels wide, from x 64 to 256, and its borders are
    // about 17.5 pixels. The scan stays inside the sprite at every offset and crosses both upright
    // joins, near 81 and 239. The assertion stops the test at the first bad pixel.
    for (int x = 70; x <= 250; ++x) ASSERT_FALSE(Near(Pixel(x, 100), background, 0)) << "offset " << offset << " x " << x;
    for (int y = 85; y <= 115; ++y) ASSERT_FALSE(Near(Pixel(160, y), background, 0)) << "offset " << offset << " y " << y;
  }
}

TEST_F(UiWidgetsTest, RenderedEventFollowsEachDrawnFrameAndScreenshotsAreTakenBeforePresenting) {
  int rendered = 0;
  uint64_t framesWhenRaised = 0;
  // The handler holds references to the two locals above, so no frame may be drawn after they go
  // out of scope.
  render->Rendered += [&] {
    ++rendered;
    framesWhenRaised = render->FramesRendered();
  };
  TempDir dir;
  // A request made before the frame is served by that frame: the file exists as soon as Frame
  // returns.
  render->RequestScreenshot(dir.File("frame.png"));
  Frame();
  EXPECT_EQ(rendered, 1);
  // The frame counter has already gone up when the event is raised, so a handler reads 1 during
  // the first frame.
  EXPECT_EQ(framesWhenRaised, 1u);
  EXPECT_TRUE(std::filesystem::exists(dir.File("frame.png")));
  Frame();
  EXPECT_EQ(rendered, 2);
}

TEST_F(UiWidgetsTest, DebugOverlayDrawsOverEverythingAndPrintsLastOneFrame) {
  if (device->Fonts().DefaultFontFile().empty()) GTEST_SKIP() << "Andika is not installed";
  // A line set under a key stays until changed, while a printed one is dropped once a frame has
  // shown it.
  render->Debug().SetLine("fps", "60 fps");
  render->Debug().Print("this frame only");
  EXPECT_EQ(render->Debug().Lines(), (std::vector<std::string>{"60 fps", "this frame only"}));
  auto* box = UiObject("box")->AddComponent<UiTexture>();
  box->SetTexture(device->WhiteTexture());
  // Large enough to cover the whole screen, so the corner pixel below would be pure blue without
  // the overlay.
  box->SetSize(3000, 2000);
  box->SetColor({0, 0, 1, 1});
  Frame();
  EXPECT_EQ(render->Debug().Lines(), (std::vector<std::string>{"60 fps"}));
  // Top-left corner: the overlay's dark box over the blue widget.
  const Rgba corner = Pixel(2, _height - 2);
  EXPECT_LT(corner.b, 200) << ToString(corner);
}

}  // namespace
}  // namespace engine::test
