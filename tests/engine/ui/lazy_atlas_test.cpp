// A sprite widget given its atlas by path (as scenes give it) loads the sheet only when it is first
// needed, and lets go of it while inactive, so that pages off screen hold no sheets.
#include <fstream>

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/render/atlas.h"
#include "engine/render/texture_cache.h"
#include "engine/ui/ui_sprite.h"
#include "../render/render_test_util.h"

namespace engine::test {
namespace {

// Gives each test a resources folder holding one sheet with a single solid red sprite, so a red
// centre pixel proves that the sheet was loaded and drawn.
class LazyAtlas : public RenderFixture {
 protected:
  void SetUp() override {
    // The base set-up must run first, since the next line already uses the device.
    RenderFixture::SetUp();
    device->SetResourcesRoot(dir.Path().string());
    std::filesystem::create_directories(dir.Path() / "Atlases");
    WritePng(dir.File("Atlases/red.png"), 20, 20, {255, 0, 0, 255});
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before a test can load it.
    std::ofstream(dir.File("Atlases/sheet.json"))
        << R"({"pack": {"pictures": [{"name": "red", "path": "red.png"}]}})";
  }
  TempDir dir;
};

TEST_F(LazyAtlas, LoadsWhenFirstDrawnAndLetsGoWhileInactive) {
  SceneObject* page = UiObject("page");
  auto* sprite = UiObject("sprite", page)->AddComponent<UiSprite>();
  sprite->SetSize(100, 100);
  // The page is switched off before the path is set, so neither setter nor the frame has a visible
  // widget to load for. The cache's miss count shows whether a load took place.
  page->SetActive(false);
  const uint64_t missesBefore = device->Textures().Misses();
  sprite->SetAtlasPath("Atlases/sheet");
  sprite->SetSpriteName("red");
  Frame();
  EXPECT_EQ(device->Textures().Misses(), missesBefore) << "an inactive page loads nothing";

  page->SetActive(true);
  Frame();
  EXPECT_GT(device->Textures().Misses(), missesBefore) << "loaded when first drawn";
  EXPECT_TRUE(Near(Pixel(_width / 2, _height / 2), {255, 0, 0, 255})) << ToString(Pixel(_width / 2, _height / 2));
  // A weak pointer watches the atlas without keeping it alive; a shared one would make the expiry
  // check below fail.
  std::weak_ptr<Atlas> held = sprite->GetAtlas();
  ASSERT_FALSE(held.expired());

  page->SetActive(false);
  device->Textures().UnloadUnused();
  EXPECT_TRUE(held.expired()) << "an inactive widget holds no sheet";

  page->SetActive(true);
  Frame();
  EXPECT_TRUE(Near(Pixel(_width / 2, _height / 2), {255, 0, 0, 255})) << "shown again: loaded again";
  EXPECT_EQ(sprite->AtlasPath(), "Atlases/sheet");
}

TEST_F(LazyAtlas, AnAtlasGivenItselfIsKeptAndAnUnknownSpriteIsLoggedWhenTheSheetLoads) {
  auto* sprite = UiObject("sprite")->AddComponent<UiSprite>();
  LogCapture log;
  sprite->SetAtlasPath("Atlases/sheet");
  sprite->SetSpriteName("blue");
  EXPECT_EQ(log.Count("has no sprite"), 0u) << "nothing is loaded to check against yet";
  // Asking for the sprite forces the load, and only then can "blue" be found absent from the sheet
  // and logged.
  EXPECT_EQ(sprite->GetSprite(), nullptr);
  EXPECT_EQ(log.Count("has no sprite"), 1u);

  auto atlas = device->Textures().LoadAtlas("Atlases/sheet");
  sprite->SetAtlas(atlas);
  // Setting an atlas object clears the path, so there would be nothing to reload from if
  // deactivation dropped it.
  EXPECT_TRUE(sprite->AtlasPath().empty());
  sprite->Owner()->SetActive(false);
  EXPECT_EQ(sprite->GetAtlas(), atlas) << "an atlas given by code stays";
}

}  // namespace
}  // namespace engine::test
