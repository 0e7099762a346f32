/*
 * Checks rectangle packing by itself, then atlases made from files: a sheet cut up by a JSON
 * description, a folder packed into one sheet, and a description that packs a folder and refines
 * it. The fixture writes small single-colour pictures and a two-colour sheet into a temporary
 * folder and makes that the device's resource root, so atlas paths are relative to it. Drawing
 * checks put a named sprite on one large widget, render a frame and read a pixel back, and its
 * colour tells which picture was used.
 */
#include <fstream>
#include <random>

#include <SDL_image.h>
#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/render/atlas.h"
#include "engine/render/texture_cache.h"
#include "engine/ui/ui_sprite.h"
#include "render_test_util.h"

namespace engine::test {
namespace {

// The comparisons are strict, so rectangles that share only an edge do not overlap: one covering x
// 0 to 10 and one starting at 10 pass.
bool Overlap(glm::ivec2 pa, glm::ivec2 sa, glm::ivec2 pb, glm::ivec2 sb) {
  return pa.x < pb.x + sb.x && pb.x < pa.x + sa.x && pa.y < pb.y + sb.y && pb.y < pa.y + sa.y;
}

TEST(PackRectanglesTest, PackedRectanglesKeepTheirPaddingAndStayInsideTheSheet) {
  // A fixed seed repeats the same sizes on each run, so a failing round can be reproduced.
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> side(1, 90);
  for (int round = 0; round < 20; ++round) {
    // Rounds grow from 1 to 58 rectangles while the padding cycles through 0, 1 and 2.
    std::vector<glm::ivec2> sizes(1 + round * 3);
    for (auto& s : sizes) s = {side(rng), side(rng)};
    const int pad = round % 3;
    const PackResult r = PackRectangles(sizes, pad, 2048);
    ASSERT_TRUE(r.ok);
    for (size_t i = 0; i < sizes.size(); ++i) {
      EXPECT_GE(r.positions[i].x, pad);
      EXPECT_GE(r.positions[i].y, pad);
      EXPECT_LE(r.positions[i].x + sizes[i].x + pad, r.size.x);
      EXPECT_LE(r.positions[i].y + sizes[i].y + pad, r.size.y);
      // Only rectangle i is grown, so the gap required between two neighbours is pad, not twice
      // pad. With pad 2, one at x 10 and 5 wide grows to cover 8 to 17, and its neighbour may
      // start at 17. Taking j below i visits each pair once.
      for (size_t j = 0; j < i; ++j)
        EXPECT_FALSE(Overlap(r.positions[i] - pad, sizes[i] + 2 * pad, r.positions[j], sizes[j]))
            << "round " << round << ": " << i << " and " << j << " touch";
    }
  }
}

TEST(PackRectanglesTest, FailsWhenThePicturesCannotFit) {
  // Side by side or stacked, the two squares need 600 pixels in one direction, although their
  // total area would fit a 512 sheet.
  EXPECT_FALSE(PackRectangles({{300, 300}, {300, 300}}, 0, 512).ok);
  EXPECT_FALSE(PackRectangles({{600, 10}}, 0, 512).ok);
  // Having nothing to pack counts as success, not as an error.
  EXPECT_TRUE(PackRectangles({}, 2, 16).ok);
}

class AtlasTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    device->SetResourcesRoot(dir.Path().string());
    std::filesystem::create_directories(dir.Path() / "Atlases/Letters");
    // A 4x2 sheet: left half red, right half blue.
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_Rect left{0, 0, 2, 2}, right{2, 0, 2, 2};
    SDL_FillRect(s.get(), &left, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    SDL_FillRect(s.get(), &right, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    IMG_SavePNG(s.get(), dir.File("Atlases/sheet.png").c_str());
    WritePng(dir.File("Atlases/Letters/a.png"), 30, 20, {255, 0, 0, 255});
    // Its own size is 10x10, so any other size found in a test comes from the pack options.
    WriteSvg(dir.File("Atlases/Letters/b.svg"), 10, 10, "#00ff00");
    WritePng(dir.File("Atlases/Letters/c.png"), 12, 40, {0, 0, 255, 255});
  }
  void WriteJson(const std::string& name, const std::string& text) { std::ofstream(dir.File(name)) << text; }
  // Shows one sprite full screen and returns the colour in the middle.
  Rgba ShowSprite(const std::shared_ptr<Atlas>& atlas, const std::string& name) {
    // The widget is made on the first call and reused, so later calls also test changing the atlas
    // and sprite of a live widget.
    if (!sprite) {
      sprite = UiObject("Sprite")->AddComponent<UiSprite>();
      // Larger than the 1080 UI units of screen height, so an untrimmed sprite covers the middle
      // pixel.
      sprite->SetSize(2000, 1100);
    }
    sprite->SetAtlas(atlas);
    sprite->SetSpriteName(name);
    Frame();
    return Pixel(_width / 2, _height / 2);
  }
  TempDir dir;
  UiSprite* sprite = nullptr;
};

TEST_F(AtlasTest, SheetDescriptionGivesSpritesByNameWithRectPivotAndTrim) {
  WriteJson("Atlases/ui.json", R"({
    "texture": "sheet.png",
    "sprites": {
      "red":  { "rect": [0, 0, 2, 2], "pivot": [0.5, 0] },
      "blue": { "rect": [2, 0, 2, 2], "sourceSize": [6, 4], "trimOffset": [1, 2], "border": [1, 0, 1, 0] }
    }
  })");
  auto atlas = device->Textures().LoadAtlas("Atlases/ui");
  ASSERT_TRUE(atlas);
  EXPECT_EQ(atlas->Count(), 2u);
  // Comparing the pointers shows that the second load returned the same atlas, not an equal copy.
  EXPECT_EQ(atlas, device->Textures().LoadAtlas("Atlases/ui")) << "atlases are cached by path";
  const Sprite* red = atlas->Find("red");
  const Sprite* blue = atlas->Find("blue");
  ASSERT_TRUE(red && blue);
  EXPECT_FALSE(atlas->Find("green"));
  EXPECT_EQ(red->pivot, glm::vec2(0.5f, 0.0f));
  EXPECT_EQ(red->sourceSize, glm::ivec2(2, 2)) << "untrimmed sprites default to their rect";
  EXPECT_TRUE(blue->IsTrimmed());
  // 6x4 source, 2x2 rect at (1, 2) from the top-left: 1 left, 3 right, 2 top, 0 bottom.
  EXPECT_EQ(blue->TrimInsets(), glm::vec4(1.0f / 6, 0.0f, 3.0f / 6, 2.0f / 4));
  EXPECT_EQ(blue->border, glm::ivec4(1, 0, 1, 0));

  EXPECT_TRUE(Near(ShowSprite(atlas, "red"), {255, 0, 0, 255}));
  // The trimmed sprite keeps its transparent margins: over the 2000x1100 widget it covers
  // x -667..0 and y -550..0 (UI units), i.e. left of and below the screen's centre.
  ShowSprite(atlas, "blue");
  // Row 49 of the 200-pixel-high frame is 51 pixels below the centre. At 1080 / 200 = 5.4 UI units
  // a pixel that is about 275 units, halfway down the blue part. Row 151 is as far above the
  // centre, in the top margin.
  EXPECT_TRUE(Near(Pixel(98, 49), {0, 0, 255, 255}, 0)) << "the sprite is changeable at run time";
  EXPECT_TRUE(Near(Pixel(222, 49), {0, 0, 0, 255}, 0)) << "right margin of the trim";
  EXPECT_TRUE(Near(Pixel(98, 151), {0, 0, 0, 255}, 0)) << "top margin of the trim";
}

TEST_F(AtlasTest, BadDescriptionsAreRejectedNamingTheProblem) {
  // Pairs a faulty description with a piece of the message it must log. In the first, x 3 plus
  // width 2 reaches 5 on a sheet 4 wide. The padding of 1500000000 fits an int, but twice that
  // does not, so it must be refused before any sum uses it.
  struct Case {
    const char* json;
    const char* logged;
  } cases[] = {
      {R"({"texture": "sheet.png", "sprites": {"x": {"rect": [3, 0, 2, 2]}}})", "sprites.x.rect lies outside"},
      {R"({"texture": "sheet.png", "sprites": {"x": {"rect": [0, 0]}}})", "sprites.x.rect must be an array of 4"},
      {R"({"texture": "sheet.png"})", "needs \"texture\""},
      {R"({"pack": {"pictures": [{"name": "q"}]}})", "pack.pictures[0] needs a path"},
      {R"(not json)", "is not a JSON object"},
      {R"({"pack": {"padding": 1500000000, "pictures": []}})", "pack.padding must be a whole number from 0 to"},
      {R"({"pack": {"padding": -2, "pictures": []}})", "pack.padding must be a whole number from 0 to"},
      {R"({"pack": {"padding": 1.5, "pictures": []}})", "pack.padding must be a whole number from 0 to"},
  };
  int i = 0;
  for (const auto& c : cases) {
    // Each case gets its own file, bad0, bad1 and so on, and the name is passed on without its
    // extension.
    const std::string name = "Atlases/bad" + std::to_string(i++);
    WriteJson(name + ".json", c.json);
    // A new capture for each case keeps an earlier case's message from satisfying this one.
    LogCapture log;
    EXPECT_FALSE(Atlas::Load(device->Textures(), name)) << c.json;
    EXPECT_TRUE(log.Contains(c.logged)) << c.json << " logged: " << (log.Lines().empty() ? "" : log.Lines()[0]);
  }
}

TEST_F(AtlasTest, FolderOfSeparatePicturesIsPackedIntoOneSheet) {
  Atlas::PackOptions options;
  // The zero leaves the width to follow from the picture's shape: a 10x10 drawing at height 16
  // becomes 16x16.
  options.svgSize = {0, 16};
  auto atlas = Atlas::PackFolder(device->Textures(), "Atlases/Letters", options);
  ASSERT_TRUE(atlas);
  EXPECT_EQ(atlas->SpriteNames(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(atlas->Find("a")->sourceSize, glm::ivec2(30, 20));
  EXPECT_EQ(atlas->Find("b")->sourceSize, glm::ivec2(16, 16)) << "vector pictures take the pack's size";
  // Sharing one texture is the point of packing; a sprite that kept its own picture would fail
  // here.
  for (auto name : {"a", "b", "c"}) EXPECT_EQ(atlas->Find(name)->texture, atlas->GetTexture());
  // Each sprite shows its own picture's pixels from the shared sheet.
  EXPECT_TRUE(Near(ShowSprite(atlas, "a"), {255, 0, 0, 255}, 0));
  EXPECT_TRUE(Near(ShowSprite(atlas, "b"), {0, 255, 0, 255}, 0));
  EXPECT_TRUE(Near(ShowSprite(atlas, "c"), {0, 0, 255, 255}, 0));
}

TEST_F(AtlasTest, PackDescriptionListsPicturesAndRefinesFolderEntries) {
  WriteJson("Atlases/letters.json", R"({
    "pack": { "folder": "Letters", "svgSize": [0, 8],
              "pictures": [ { "name": "b", "path": "Letters/b", "svgSize": [32, 32], "pivot": [0, 0] },
                            { "name": "red", "path": "Letters/a.png" } ] }
  })");
  auto atlas = device->Textures().LoadAtlas("Atlases/letters");
  ASSERT_TRUE(atlas);
  EXPECT_EQ(atlas->Count(), 4u);  // a, b, c from the folder (b refined) and red
  // The entry's own svgSize wins over the pack's [0, 8], which would have given 8x8.
  EXPECT_EQ(atlas->Find("b")->sourceSize, glm::ivec2(32, 32));
  EXPECT_EQ(atlas->Find("b")->pivot, glm::vec2(0.0f));
  // "red" names the same file as the folder's "a", so one picture may appear under two names.
  EXPECT_TRUE(Near(ShowSprite(atlas, "red"), {255, 0, 0, 255}, 0));
}

TEST_F(AtlasTest, PackedAtlasHasAGreyscaleLook) {
  auto atlas = Atlas::PackFolder(device->Textures(), "Atlases/Letters", {});
  ASSERT_TRUE(atlas);
  auto grey = atlas->GetTexture()->Greyscale();
  ASSERT_TRUE(grey);
  EXPECT_EQ(grey->Width(), atlas->GetTexture()->Width());
  // The second call must return the very same texture; building another on each call would fail
  // this comparison.
  EXPECT_EQ(grey, atlas->GetTexture()->Greyscale()) << "made once";
}

TEST_F(AtlasTest, MissingSpriteNameIsLoggedAndDrawsNothing) {
  auto atlas = Atlas::PackFolder(device->Textures(), "Atlases/Letters", {});
  LogCapture log;
  // The widget is new in this test, so black is the cleared background and not the remains of an
  // earlier sprite.
  EXPECT_TRUE(Near(ShowSprite(atlas, "zzz"), {0, 0, 0, 255}, 0));
  EXPECT_TRUE(log.Contains("no sprite 'zzz'"));
}

}  // namespace
}  // namespace engine::test
