/*
 * Exercises the texture cache and the headless render device against real picture files written
 * into a temporary directory. The fixture builds a new device and new pictures for each test, so
 * hit, miss and entry counts start from zero. The cache tests go from name lookup through SVG
 * sizes and failures to prefetching, where a worker decodes pixels and a later load turns them
 * into a texture. Two of the prefetch tests delete the source file between those steps, so a load
 * that succeeds can only have used the pixels decoded ahead. The last two tests use no cache and
 * check what the device draws and saves.
 */
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <SDL_image.h>
#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/render/atlas.h"
#include "engine/render/texture_cache.h"
#include "render_test_util.h"

namespace engine::test {
namespace {

class TextureCacheTest : public ::testing::Test {
 protected:
  // The pictures differ in width, so a width alone tells which file answered a name: 8 is red, 40
  // is blue, 3 is the bitmap of both and 50 its SVG.
  void SetUp() override {
    device = RenderDevice::CreateHeadless(64, 64);
    ASSERT_TRUE(device);
    device->SetResourcesRoot(dir.Path().string());
    std::filesystem::create_directories(dir.Path() / "Images");
    WritePng(dir.File("Images/red.png"), 8, 4, {255, 0, 0, 255});
    WriteSvg(dir.File("Images/blue.svg"), 40, 20, "#0000ff");
    // Both formats under one name: the bitmap wins.
    WritePng(dir.File("Images/both.png"), 3, 3, {0, 255, 0, 255});
    WriteSvg(dir.File("Images/both.svg"), 50, 50, "#00ff00");
  }
  // Declared before the device because members are destroyed in reverse order: the device goes
  // first, while its resources directory still exists.
  TempDir dir;
  std::unique_ptr<RenderDevice> device;
};

// Covers relative names, a name that carries its extension, and an absolute path without one.
// Images/both gives 3 and Images/both.svg gives 50, so a written extension overrides the
// preference for the bitmap.
TEST_F(TextureCacheTest, ResolvesNamesWithoutExtensionPngFirstThenSvgThenAsGiven) {
  TextureCache& cache = device->Textures();
  struct Case {
    std::string path;
    int width;
  } cases[] = {{"Images/red", 8}, {"Images/blue", 40}, {"Images/both", 3}, {"Images/both.svg", 50},
               {"Images/red.png", 8}, {dir.File("Images/red"), 8}};
  for (const auto& c : cases) {
    TexturePtr t = cache.Load(c.path);
    ASSERT_TRUE(t) << c.path;
    EXPECT_EQ(t->Width(), c.width) << c.path;
  }
}

TEST_F(TextureCacheTest, SecondLoadIsACacheHitAndUnloadForgetsWithoutBreakingHolders) {
  TextureCache& cache = device->Textures();
  TexturePtr first = cache.Load("Images/red");
  TexturePtr again = cache.Load("Images/red");
  EXPECT_EQ(first.get(), again.get());
  // The first load is the miss and the second the hit. The counters are read before the unload,
  // since the reload below would add another miss.
  EXPECT_EQ(cache.Hits(), 1u);
  EXPECT_EQ(cache.Misses(), 1u);

  EXPECT_TRUE(cache.Unload("Images/red"));
  EXPECT_FALSE(cache.Find("Images/red"));
  EXPECT_NE(first->Native(), nullptr) << "a holder keeps its texture after unload";
  TexturePtr reloaded = cache.Load("Images/red");
  // The old texture is still held by first, so a new one cannot land on the same address and the
  // comparison of pointers is meaningful.
  EXPECT_NE(reloaded.get(), first.get());
  EXPECT_FALSE(cache.Unload("Images/never-loaded"));
}

TEST_F(TextureCacheTest, UnloadUnusedDropsOnlyWhatNobodyHolds) {
  TextureCache& cache = device->Textures();
  TexturePtr held = cache.Load("Images/red");
  // The returned pointer is dropped at once, which leaves the cache as the only holder of blue,
  // while red is also held by the test.
  cache.Load("Images/blue");
  EXPECT_EQ(cache.UnloadUnused(), 1u);
  EXPECT_TRUE(cache.Find("Images/red"));
  EXPECT_FALSE(cache.Find("Images/blue"));
}

// A zero in the request leaves that axis free, and two zeros give the natural 40x20. For 80x0 the
// scale is 80/40 = 2, giving 80x40; for 64x64 the smaller of 1.6 and 3.2 applies, giving 64x32.
// The four requests make four entries under one name, and a single unload removes them together.
TEST_F(TextureCacheTest, SvgRendersAtTheRequestedSizeEachSizeCachedApart) {
  // The picture fits inside the requested box with its aspect kept.
  TextureCache& cache = device->Textures();
  struct Case {
    glm::ivec2 request, expect;
  } cases[] = {{{0, 0}, {40, 20}}, {{80, 0}, {80, 40}}, {{0, 10}, {20, 10}}, {{64, 64}, {64, 32}}};
  for (const auto& c : cases) {
    TexturePtr t = cache.Load("Images/blue", c.request);
    ASSERT_TRUE(t);
    EXPECT_EQ(glm::ivec2(t->Width(), t->Height()), c.expect) << c.request.x << "x" << c.request.y;
  }
  EXPECT_EQ(cache.Count(), 4u);
  EXPECT_TRUE(cache.Unload("Images/blue"));
  EXPECT_EQ(cache.Count(), 0u) << "unload forgets every size";
}

TEST_F(TextureCacheTest, MissingPictureLogsAndReturnsNull) {
  LogCapture log;
  EXPECT_FALSE(device->Textures().Load("Images/nothing"));
  EXPECT_TRUE(log.Contains("Images/nothing"));
}

TEST_F(TextureCacheTest, APictureClaimingAHugeSizeIsRefusedBeforeDecoding) {
  // A real picture whose header is changed to claim 60000 x 60000 pixels: decoding it would ask
  // for about 14 GB.
  const auto file = dir.File("Images/huge.png");
  WritePng(file, 8, 8, {255, 0, 0, 255});
  std::string bytes;
  {
    // The stream lives in its own block so that the file is closed again before it is reopened for
    // writing below.
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // The patch writes up to index 23, so a shorter file must stop the test here.
  ASSERT_GE(bytes.size(), 24u);
  // In a PNG the width is at byte 16 and the height at byte 20, each four bytes with the highest
  // first. 0x0000EA60 is 0xEA * 256 + 0x60 = 59904 + 96 = 60000.
  for (int at : {16, 20}) {
    bytes[at] = 0;
    bytes[at + 1] = 0;
    bytes[at + 2] = static_cast<char>(0xEA);
    bytes[at + 3] = 0x60;
  }
  // The stream is a temporary, destroyed at the end of the statement, so the bytes are flushed and
  // the file closed before the load reads it.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  LogCapture log;
  EXPECT_FALSE(device->Textures().Load("Images/huge"));
  EXPECT_TRUE(log.Contains("huge.png")) << (log.Lines().empty() ? "" : log.Lines()[0]);
  // The size in the message tells this refusal apart from an ordinary decoding error.
  EXPECT_TRUE(log.Contains("60000x60000"));
}

// Decoding ahead runs on a worker; the test waits for it as a frame never would.
bool WaitPrefetched(const TextureCache& cache, const std::string& path) {
  // The limit turns a worker that never finishes into a failed assertion instead of a hung test
  // run. A steady clock is used because changes to the system time do not move it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!cache.IsPrefetched(path)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::yield();
  }
  return true;
}

TEST_F(TextureCacheTest, APicturePrefetchedIsTakenByItsLoadAtTheScaleOfTheCache) {
  TextureCache& cache = device->Textures();
  WritePng(dir.File("Images/wide.png"), 600, 300, {0, 0, 255, 255});
  // Must be set before the prefetch, which decodes at the scale in force. The 600 pixel picture
  // then holds 600 * 0.5 = 300 pixels across, while Width() still reports 600, so layout does not
  // depend on the scale.
  cache.SetPictureScale(0.5f);
  cache.Prefetch("Images/wide");
  cache.Prefetch("Images/wide");  // once on its way, asked again: one decoding
  EXPECT_EQ(cache.PrefetchingCount(), 1u);
  ASSERT_TRUE(WaitPrefetched(cache, "Images/wide"));
  EXPECT_FALSE(cache.Find("Images/wide")) << "nothing is uploaded ahead";
  // The file is gone: only the pixels decoded ahead can make the picture now.
  std::filesystem::remove(dir.File("Images/wide.png"));
  TexturePtr t = cache.Load("Images/wide");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->Width(), 600);
  EXPECT_EQ(t->PixelWidth(), 300);
  // The load takes the decoded pixels out of the waiting set.
  EXPECT_EQ(cache.PrefetchingCount(), 0u);
  cache.Prefetch("Images/wide");
  EXPECT_EQ(cache.PrefetchingCount(), 0u) << "a cached picture is not decoded again";
}

// Pixels decoded ahead are used only if they suit the load. They are made at scale 0.5, so 300
// wide: a load at 0.25 needs 600 * 0.25 = 150, and an exact load ignores the scale and needs all
// 600.
TEST_F(TextureCacheTest, APicturePrefetchedForAnotherUseIsDecodedAgainByItsLoad) {
  TextureCache& cache = device->Textures();
  WritePng(dir.File("Images/wide.png"), 600, 300, {0, 0, 255, 255});
  struct Case {
    const char* what;
    bool exact;
    float scaleAtLoad;
    int pixelWidth;
  } cases[] = {{"the scale changed meanwhile", false, 0.25f, 150}, {"an exact load", true, 0.5f, 600}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this the second case would find the texture of the first in the cache and decode
    // nothing.
    cache.Clear();
    cache.SetPictureScale(0.5f);
    cache.Prefetch("Images/wide");
    ASSERT_TRUE(WaitPrefetched(cache, "Images/wide"));
    cache.SetPictureScale(c.scaleAtLoad);
    TexturePtr t = cache.Load("Images/wide", {0, 0}, c.exact);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->PixelWidth(), c.pixelWidth);
    // Pixels that do not suit are discarded by the load too, not left waiting.
    EXPECT_EQ(cache.PrefetchingCount(), 0u);
  }
}

TEST_F(TextureCacheTest, PrefetchingAMissingOrBrokenPictureLeavesItsFailureToTheLoad) {
  TextureCache& cache = device->Textures();
  cache.Prefetch("Images/nothing");
  // A name that leads to no file starts no work, so nothing is counted. The broken file below does
  // exist, so it is queued and becomes ready even though its decoding fails.
  EXPECT_EQ(cache.PrefetchingCount(), 0u);
  std::ofstream(dir.File("Images/broken.png"), std::ios::binary) << "not a picture";
  cache.Prefetch("Images/broken");
  ASSERT_TRUE(WaitPrefetched(cache, "Images/broken"));
  // Capturing starts only after the worker is done, so the message found must come from the load.
  LogCapture log;
  EXPECT_FALSE(cache.Load("Images/broken"));
  EXPECT_TRUE(log.Contains("broken.png"));
}

TEST_F(TextureCacheTest, PicturesDecodedAheadAndNeverLoadedCanBeDropped) {
  TextureCache& cache = device->Textures();
  cache.Prefetch("Images/red");
  cache.Prefetch("Images/blue");
  // There is no wait before the drop: both requests count, whether or not the worker has finished
  // them.
  EXPECT_EQ(cache.DropPrefetched(), 2u);
  EXPECT_EQ(cache.PrefetchingCount(), 0u);
  TexturePtr t = cache.Load("Images/red");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->Width(), 8);
}

TEST_F(TextureCacheTest, AnAtlasSheetPrefetchedIsTakenByTheAtlasLoad) {
  TextureCache& cache = device->Textures();
  // Large enough to be scaled were it not a sheet: the prefetch must decode it as the atlas load asks.
  WritePng(dir.File("Images/sheet.png"), 600, 300, {0, 255, 0, 255});
  std::ofstream(dir.File("Images/sheet.json")) << R"({"texture": "sheet.png", "sprites": {"x": {"rect": [0, 0, 600, 300]}}})";
  cache.SetPictureScale(0.5f);
  cache.PrefetchAtlas("Images/sheet");
  ASSERT_EQ(cache.PrefetchingCount(), 1u);
  // The wait names the sheet picture by its full path, because the prefetch is of that picture and
  // not of the atlas name.
  ASSERT_TRUE(WaitPrefetched(cache, dir.File("Images/sheet.png")));
  std::filesystem::remove(dir.File("Images/sheet.png"));
  auto atlas = cache.LoadAtlas("Images/sheet");
  ASSERT_TRUE(atlas);
  EXPECT_EQ(cache.PrefetchingCount(), 0u);
  cache.PrefetchAtlas("Images/sheet");
  EXPECT_EQ(cache.PrefetchingCount(), 0u) << "a loaded atlas is not decoded again";
  cache.PrefetchAtlas("Images/no-atlas");
  EXPECT_EQ(cache.PrefetchingCount(), 0u);
}

TEST_F(TextureCacheTest, TexturesOutlivingTheirDeviceAreHarmless) {
  TexturePtr t = device->Textures().Load("Images/red");
  device.reset();
  // The pointer keeps the texture object alive, but what it held in the renderer went with the
  // device, so both accessors must answer null.
  EXPECT_EQ(t->Native(), nullptr);
  EXPECT_FALSE(t->Greyscale());
}  // destroying t here must not touch the freed renderer (ASan would report it)

TEST(RenderDeviceTest, HeadlessDeviceSetsTheScreenAndDrawsDeterministically) {
  auto device = RenderDevice::CreateHeadless(200, 150);
  ASSERT_TRUE(device);
  EXPECT_EQ(Screen::Width(), 200);
  EXPECT_EQ(Screen::Height(), 150);
  auto draw = [&] {
    device->Clear({0.1f, 0.2f, 0.3f, 1});
    SDL_Vertex v[3] = {{{10, 10}, {255, 0, 0, 255}, {0, 0}},
                       {{190, 20}, {255, 0, 0, 128}, {0, 0}},
                       {{100, 140}, {255, 0, 0, 255}, {0, 0}}};
    // No texture and no index list: the three vertices are taken in order and coloured by
    // themselves.
    SDL_RenderGeometry(device->Native(), nullptr, v, 3, nullptr, 0);
    return device->Capture();
  };
  SurfacePtr a = draw(), b = draw();
  ASSERT_TRUE(a && b);
  // Equal pitches must be established first, because the comparison below reads pitch * height
  // bytes from both surfaces.
  ASSERT_EQ(a->pitch, b->pitch);
  EXPECT_EQ(0, std::memcmp(a->pixels, b->pixels, size_t(a->pitch) * a->h));
  // The point (2, 2) lies outside the triangle and shows the clear colour: 0.1 * 255 = 25.5, 0.2 *
  // 255 = 51 and 0.3 * 255 = 76.5. The tolerance of 1 allows the halves to round either way.
  EXPECT_TRUE(Near(PixelAt(a.get(), 2, 2), {26, 51, 77, 255}, 1));
}

TEST(RenderDeviceTest, ScreenshotWritesThePixelsOfTheFrame) {
  TempDir dir;
  auto device = RenderDevice::CreateHeadless(40, 30);
  device->Clear({0, 1, 0, 1});
  const std::string path = dir.File("shot.png");
  ASSERT_TRUE(device->SaveScreenshot(path));
  SurfacePtr back(IMG_Load(path.c_str()));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->w, 40);
  EXPECT_EQ(back->h, 30);
  // No tolerance is needed: 0 and 1 map exactly to 0 and 255, and PNG is lossless.
  EXPECT_TRUE(Near(PixelAt(back.get(), 20, 15), {0, 255, 0, 255}, 0));
}

}  // namespace
}  // namespace engine::test
