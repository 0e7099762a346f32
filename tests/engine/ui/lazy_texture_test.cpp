// A texture widget given its picture by path (as scenes give it) decodes it only when it is first
// drawn or asked for, and lets go of it while inactive, so that pages off screen hold no pixels.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/render/texture_cache.h"
#include "engine/serialize/scene_loader.h"
#include "engine/ui/ui_texture.h"
#include "../render/render_test_util.h"

namespace engine::test {
namespace {

// Gives each test a resources folder with one solid green picture, which is named by its path
// without the extension.
class LazyTexture : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    device->SetResourcesRoot(dir.Path().string());
    std::filesystem::create_directories(dir.Path() / "Images");
    WritePng(dir.File("Images/green.png"), 20, 20, {0, 255, 0, 255});
  }
  TempDir dir;
};

TEST_F(LazyTexture, LoadsWhenFirstDrawnAndLetsGoWhileInactive) {
  SceneObject* page = UiObject("page");
  auto* picture = UiObject("picture", page)->AddComponent<UiTexture>();
  picture->SetSize(100, 100);
  page->SetActive(false);
  // Decoding shows up as a cache miss, so an unchanged count after the frame means that the
  // picture was not touched.
  const uint64_t missesBefore = device->Textures().Misses();
  picture->SetTexturePath("Images/green");
  Frame();
  EXPECT_EQ(device->Textures().Misses(), missesBefore) << "an inactive page decodes nothing";
  // Find only looks in the cache and does not load, so the check cannot cause what it tests for.
  EXPECT_EQ(device->Textures().Find("Images/green"), nullptr);

  page->SetActive(true);
  Frame();
  EXPECT_TRUE(Near(Pixel(_width / 2, _height / 2), {0, 255, 0, 255})) << ToString(Pixel(_width / 2, _height / 2));
  // Held weakly so that the test itself does not keep the texture alive past the unload below.
  std::weak_ptr<Texture> held = picture->GetTexture();
  ASSERT_FALSE(held.expired());

  page->SetActive(false);
  // Deactivating makes the widget release its reference; the cache is then told to drop what
  // nobody uses. Were the widget still holding on, the texture would survive this call.
  device->Textures().UnloadUnused();
  EXPECT_TRUE(held.expired()) << "an inactive widget holds no picture";

  page->SetActive(true);
  Frame();
  EXPECT_TRUE(Near(Pixel(_width / 2, _height / 2), {0, 255, 0, 255})) << "shown again: decoded again";
  EXPECT_EQ(picture->TexturePath(), "Images/green");
}

TEST_F(LazyTexture, ATextureGivenByCodeStaysAndAMissingPictureIsLoggedOnce) {
  auto* picture = UiObject("picture")->AddComponent<UiTexture>();
  picture->SetSize(100, 100);
  LogCapture log;
  picture->SetTexturePath("Images/absent");
  EXPECT_EQ(log.Errors().size(), 0u) << "nothing is decoded before it is needed";
  // Several frames and then a direct request each give the widget a reason to look again, yet the
  // error count must stay at one, so the failure has to be remembered.
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(picture->GetTexture(), nullptr);
  EXPECT_EQ(log.Count("no picture at 'Images/absent'"), 1u) << "a missing picture is not looked for every frame";

  TexturePtr given = device->Textures().Load("Images/green");
  picture->SetTexture(given);
  // A texture set directly replaces the path, so the widget could not fetch it again by name and
  // must keep it through deactivation.
  EXPECT_TRUE(picture->TexturePath().empty());
  picture->Owner()->SetActive(false);
  EXPECT_EQ(picture->GetTexture(), given) << "a texture given by code stays";
}

TEST_F(LazyTexture, ASceneFieldNamesThePictureWithoutDecodingIt) {
  const uint64_t missesBefore = device->Textures().Misses();
  // Loads the object beneath the UI root so that the later frame draws it. The Texture field takes
  // a path string, which arrives as the widget's texture path.
  auto result = SceneLoader::LoadFromString(*scene, R"({"objects": [{"name": "p", "components": [
      {"type": "UiTexture", "fields": {"Texture": "Images/green", "Width": 100, "Height": 100}}]}]})",
                                            "lazy.json", uiRoot);
  // Stops the test on failure, because the first loaded object is indexed below.
  ASSERT_TRUE(result.Ok());
  EXPECT_EQ(device->Textures().Misses(), missesBefore) << "building the scene decodes no picture";
  auto* picture = result.objects[0]->GetComponent<UiTexture>();
  EXPECT_EQ(picture->TexturePath(), "Images/green");
  // The first frame after loading is what triggers the decoding, and the green centre pixel
  // confirms it.
  Frame();
  EXPECT_TRUE(Near(Pixel(_width / 2, _height / 2), {0, 255, 0, 255})) << "drawn once shown";
}

}  // namespace
}  // namespace engine::test
