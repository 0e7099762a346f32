/*
 * Checks the component that fills images, sprites, materials and named fields when its page
 * becomes active and clears them when the page goes inactive, and the older loader with a single
 * target. Most tests build targets and entries under an inactive page, then switch the page on and
 * off, which is what starts loading and unloading. Files come from the fixture's temp folder, and
 * the texture cache can be asked afterwards whether a picture was kept. Field registrations last
 * for the whole process, so they are guarded to happen once.
 */
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture_cache.h"
#include "engine/serialize/type_registry.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_texture.h"
#include "resources/alternative/reflection_loader.h"
#include "resources/alternative/resources_loader_deprecated.h"
#include "resources/alternative/resources_wrapper.h"
#include "resources/resources_loader_settings_toolkit.h"
#include "resources_fixture.h"

namespace resources_test {
namespace {

// A component with image fields but no accessor: it is filled by field name.
class Gallery : public engine::Component {
 public:
  const char* TypeName() const override { return "Gallery"; }
  engine::TexturePtr Poster;
  engine::Sprite Badge;
  std::vector<engine::TexturePtr> Frames;
  std::vector<engine::Sprite> Stickers;
};

class SettingsTest : public ResourcesFixture {
 protected:
  SettingsTest() {
    // The constructor runs for each test while the registered fields are shared by the process, so
    // only the first test registers them.
    static bool registered = false;
    if (!registered) {
      registered = true;
      ReflectionLoader::RegisterField("Poster", &Gallery::Poster);
      ReflectionLoader::RegisterField("Badge", &Gallery::Badge);
      ReflectionLoader::RegisterField("Frames", &Gallery::Frames);
      ReflectionLoader::RegisterField("Stickers", &Gallery::Stickers);
    }
    WritePicture("Images/Backgrounds/forest.png", 8, 8);
    WritePicture("Atlases/sheet.png", 16, 16);
    // Two 8 by 8 sprites on the diagonal of the 16 by 16 sheet: a starts at 0, 0 and b at 8, 8, so
    // a test can tell from the rectangle which one it was given.
    WriteText("Atlases/sheet.json",
              R"({"texture": "sheet.png", "sprites": {"a": {"rect": [0, 0, 8, 8]}, "b": {"rect": [8, 8, 8, 8]}}})");
    page = scene->CreateObject("Page");
    // Kept inactive so that targets and entries can be added before anything loads;
    // SetActive(true) in the test is the trigger.
    page->SetActive(false);
  }

  // A settings component on the (inactive) page; it acts once the page is activated.
  ResourcesLoaderSettingsToolkit* Settings() {
    auto* settings = page->AddComponent<ResourcesLoaderSettingsToolkit>();
    return settings;
  }
  static AssetToLoad Entry(std::string path, std::vector<ObjectToAttach> objects) {
    AssetToLoad entry;
    entry.Path = std::move(path);
    entry.ObjectsToLoading = std::move(objects);
    return entry;
  }
  bool Cached(const std::string& path) const { return device->Textures().Find(path) != nullptr; }

  engine::SceneObject* page = nullptr;
};

// One entry fills a whole texture, the other picks sprite b out of an atlas by name. Leaving must
// clear both targets and the entry's own LoadedTexture, since a reference left in one of them
// would keep the picture in use, and the cache check at the end expects it to be gone.
TEST_F(SettingsTest, ImagesLoadWhenThePageArrivesAndAreReleasedWhenItLeaves) {
  auto* background = page->CreateChild("Background")->AddComponent<engine::UiTexture>();
  auto* tree = page->CreateChild("Tree")->AddComponent<engine::SpriteRenderer>();
  auto* settings = Settings();
  settings->ImagesToLoad.push_back(Entry("Images/Backgrounds/forest.png", {{background}}));
  ObjectToAttach treeTarget{tree};
  treeTarget.SpriteName = "b";
  settings->ImagesToLoad.push_back(Entry("Atlases/sheet.png", {treeTarget}));

  page->SetActive(true);
  ASSERT_TRUE(background->GetTexture());
  EXPECT_EQ(background->GetTexture()->Name(), "Images/Backgrounds/forest");
  EXPECT_EQ(settings->ImagesToLoad[0].LoadedTexture, background->GetTexture());
  ASSERT_TRUE(tree->HasSprite());
  EXPECT_EQ(tree->GetSprite().name, "b");
  EXPECT_EQ(tree->GetSprite().rect, glm::ivec4(8, 8, 8, 8));

  page->SetActive(false);
  EXPECT_FALSE(background->GetTexture());
  EXPECT_FALSE(tree->HasSprite());
  EXPECT_FALSE(settings->ImagesToLoad[0].LoadedTexture);
  EXPECT_FALSE(Cached("Images/Backgrounds/forest")) << "the page's picture was handed back to the store";
}

// With both flags off, activation and deactivation must leave the target alone, and only the
// direct LoadAssets and UnloadAssets calls change it. The page is active when LoadAssets is called
// and inactive when UnloadAssets is, so unloading has to work on an inactive page too.
TEST_F(SettingsTest, WithTheFlagsOffActivationLeavesLoadingToThePage) {
  auto* background = page->CreateChild("Background")->AddComponent<engine::UiTexture>();
  auto* settings = Settings();
  settings->LoadOnEnable = false;
  settings->UnloadOnDisable = false;
  settings->ImagesToLoad.push_back(Entry("Images/Backgrounds/forest.png", {{background}}));
  page->SetActive(true);
  EXPECT_FALSE(background->GetTexture()) << "the page loads from its arrival event";
  settings->LoadAssets();
  EXPECT_TRUE(background->GetTexture());
  page->SetActive(false);
  EXPECT_TRUE(background->GetTexture()) << "the page unloads from its leaving events";
  settings->UnloadAssets();
  EXPECT_FALSE(background->GetTexture());
}

TEST_F(SettingsTest, EntryEdgeCases) {
  auto* material = new engine::Material();
  std::shared_ptr<engine::Material> shared(material);
  auto* settings = Settings();
  // An image entry without targets is not loaded; a material entry without any still is.
  settings->ImagesToLoad.push_back(Entry("Images/Backgrounds/forest.png", {}));
  settings->MaterialsToLoad.push_back(Entry("Atlases/sheet.png", {}));
  ObjectToAttach withMaterial;
  withMaterial.Material = shared;
  settings->MaterialsToLoad.push_back(Entry("Images/Backgrounds/forest.png", {withMaterial, ObjectToAttach{}}));
  settings->ImagesToLoad.push_back(Entry("", {{page->CreateChild("x")->AddComponent<engine::UiTexture>()}}));

  // The capture spans both activation and deactivation, so the count of the missing material
  // message grows from 1 on load to 2 on unload.
  engine::LogCapture log;
  page->SetActive(true);
  EXPECT_FALSE(settings->ImagesToLoad[0].LoadedTexture);
  EXPECT_TRUE(settings->MaterialsToLoad[0].LoadedTexture);
  EXPECT_TRUE(material->MainTexture());
  EXPECT_EQ(log.Count("Missing material! Images/Backgrounds/forest.png"), 1u);

  page->SetActive(false);
  EXPECT_FALSE(settings->MaterialsToLoad[0].LoadedTexture) << "released at reset";
  EXPECT_FALSE(material->MainTexture());
  EXPECT_EQ(log.Count("Missing material! Images/Backgrounds/forest.png"), 2u);
}

TEST_F(SettingsTest, ASpriteNameThatMatchesNothingSetsNone) {
  auto* tree = page->CreateChild("Tree")->AddComponent<engine::SpriteRenderer>();
  // The renderer starts with a sprite, so the check shows that an unmatched name clears the old
  // one instead of leaving it in place.
  tree->SetSprite(engine::Sprite::WholeTexture(device->WhiteTexture()));
  ObjectToAttach target{tree};
  target.SpriteName = "no such sprite";
  Settings()->ImagesToLoad.push_back(Entry("Atlases/sheet.png", {target}));
  page->SetActive(true);
  EXPECT_FALSE(tree->HasSprite());
}

// Flags in PositionsInCollection choose which list elements are written. Frames holds 1 element
// against 3 flags, so it is replaced by a new list of 3: element 0 is empty, 1 and 2 get the
// picture. Stickers holds 4 against 3, so it is kept: 0 and 2 become sprite b, while 1 (flag
// false) and 3 (beyond the flags) stay old.
TEST_F(SettingsTest, NamedFieldsAreFilledAndListsShorterThanTheFlagsAreReplaced) {
  auto* gallery = page->CreateChild("Gallery")->AddComponent<Gallery>();
  auto kept = device->WhiteTexture();
  gallery->Frames = {kept};  // shorter than the flags: replaced, so this one is dropped
  engine::Sprite old;
  old.name = "old";
  gallery->Stickers = {old, old, old, old};  // long enough: kept where not flagged
  auto field = [&](const char* name, std::vector<bool> positions = {}, const char* sprite = "") {
    ObjectToAttach target{gallery};
    target.FieldName = name;
    target.PositionsInCollection = std::move(positions);
    target.SpriteName = sprite;
    return target;
  };
  auto* settings = Settings();
  settings->ImagesToLoad.push_back(Entry("Images/Backgrounds/forest.png",
                                         {field("Poster"), field("Frames", {false, true, true})}));
  settings->ImagesToLoad.push_back(Entry("Atlases/sheet.png", {field("Badge", {}, "a"), field("Stickers", {true, false, true}, "b")}));

  page->SetActive(true);
  const auto& forest = settings->ImagesToLoad[0].LoadedTexture;
  ASSERT_TRUE(forest);
  EXPECT_EQ(gallery->Poster, forest);
  ASSERT_EQ(gallery->Frames.size(), 3u);
  EXPECT_EQ(gallery->Frames[0], nullptr) << "the old element went with the old list";
  EXPECT_EQ(gallery->Frames[1], forest);
  EXPECT_EQ(gallery->Frames[2], forest);
  EXPECT_EQ(gallery->Badge.name, "a");
  ASSERT_EQ(gallery->Stickers.size(), 4u);
  EXPECT_EQ(gallery->Stickers[0].name, "b");
  EXPECT_EQ(gallery->Stickers[1].name, "old");
  EXPECT_EQ(gallery->Stickers[2].name, "b");
  EXPECT_EQ(gallery->Stickers[3].name, "old");

  // Unloading follows the same flags: flagged elements are emptied, and the unflagged sticker
  // keeps its old sprite.
  page->SetActive(false);
  EXPECT_FALSE(gallery->Poster);
  EXPECT_FALSE(gallery->Badge.texture);
  EXPECT_EQ(gallery->Frames[1], nullptr);
  EXPECT_EQ(gallery->Stickers[0].name, "");
  EXPECT_EQ(gallery->Stickers[1].name, "old");
}

// The misspelt name matches no registered field. The log must give the component and the field
// name, since otherwise the picture would just stay missing without a hint.
TEST_F(SettingsTest, AFieldNameThatNamesNothingIsLogged) {
  auto* gallery = page->CreateChild("Gallery")->AddComponent<Gallery>();
  ObjectToAttach target{gallery};
  target.FieldName = "Postr";
  Settings()->ImagesToLoad.push_back(Entry("Images/Backgrounds/forest.png", {target}));
  engine::LogCapture log;
  page->SetActive(true);
  EXPECT_TRUE(log.Contains("Gallery has no image field 'Postr'"));
}

// A component whose picture fields are asset paths of the field registry.
class PathHolder : public engine::Component {
 public:
  const char* TypeName() const override { return "ResourcesTestPathHolder"; }
  engine::AssetPath Picture;
  std::vector<engine::AssetPath> Pictures;
};

// For a field of type AssetPath the loader writes the path, without the extension, and not a
// texture. The list has 1 element against 2 flags, so the replacement rule applies here too:
// Images/old is dropped, element 0 is empty and element 1 holds the path. Unloading empties the
// single field and the flagged element.
TEST_F(SettingsTest, AssetPathFieldsOfTheFieldRegistryAreGivenThePath) {
  static bool registered = false;
  if (!registered) {
    registered = true;
    engine::TypeRegistry::Instance()
        .RegisterComponent<PathHolder>("ResourcesTestPathHolder")
        .Field("Picture", &PathHolder::Picture)
        .Field("Pictures", &PathHolder::Pictures);
  }
  auto* holder = page->CreateChild("Holder")->AddComponent<PathHolder>();
  holder->Pictures = {engine::AssetPath("Images/old")};
  ObjectToAttach one{holder};
  one.FieldName = "Picture";
  ObjectToAttach list{holder};
  list.FieldName = "Pictures";
  list.PositionsInCollection = {false, true};
  Settings()->ImagesToLoad.push_back(Entry("Images/Backgrounds/forest.png", {one, list}));
  page->SetActive(true);
  EXPECT_EQ(holder->Picture.path, "Images/Backgrounds/forest");
  EXPECT_EQ(holder->Pictures, (std::vector<engine::AssetPath>{engine::AssetPath(""), engine::AssetPath("Images/Backgrounds/forest")}));
  page->SetActive(false);
  EXPECT_TRUE(holder->Picture.Empty());
  EXPECT_TRUE(holder->Pictures[1].Empty());
}

// Each load handler records whether the picture is set at that moment: LoadStarted must see none
// and LoadFinished must see it, which fixes the events to both sides of the work.
TEST_F(SettingsTest, EventsBracketEachStepAndRemoveSafelyKeepsTheImages) {
  auto* background = page->CreateChild("Background")->AddComponent<engine::UiTexture>();
  auto* settings = Settings();
  settings->ImagesToLoad.push_back(Entry("Images/Backgrounds/forest.png", {{background}}));
  std::vector<std::string> order;
  settings->LoadStarted += [&] { order.push_back("LoadStarted:" + std::to_string(background->GetTexture() != nullptr)); };
  settings->LoadFinished += [&] { order.push_back("LoadFinished:" + std::to_string(background->GetTexture() != nullptr)); };
  settings->UnloadStarted += [&] { order.push_back("UnloadStarted"); };
  settings->UnloadFinished += [&] { order.push_back("UnloadFinished"); };
  page->SetActive(true);
  page->SetActive(false);
  EXPECT_EQ(order, (std::vector<std::string>{"LoadStarted:0", "LoadFinished:1", "UnloadStarted", "UnloadFinished"}));

  page->SetActive(true);
  // The page is still active here. Removal must skip the unload, so the picture stays and the last
  // recorded event is still the load's.
  settings->RemoveSafely();
  EXPECT_EQ(page->GetComponent<ResourcesLoaderSettingsBase>(), nullptr);
  EXPECT_TRUE(background->GetTexture()) << "removing the settings left the image in place";
  EXPECT_EQ(order.back(), "LoadFinished:1");
}

// Each listed entry gives two lines, the file and its .meta, each led by a line break, and the
// text for MaterialsToLoad comes before that for ImagesToLoad. The files named here are not
// written and the page is not activated: the rules are made from the paths alone.
TEST_F(SettingsTest, LoadUnloadRulesListEachFileAndItsMetadata) {
  auto* settings = Settings();
  EXPECT_EQ(settings->GetLoadUnloadRules(), "");
  settings->MaterialsToLoad.push_back(Entry("Images/a.png", {}));
  EXPECT_EQ(settings->GetLoadUnloadRules(), "\nAssets/Resources/Images/a.png\nAssets/Resources/Images/a.png.meta");
  settings->ImagesToLoad.push_back(Entry("b.jpg", {}));
  EXPECT_EQ(settings->GetLoadUnloadRules(),
            "\nAssets/Resources/Images/a.png\nAssets/Resources/Images/a.png.meta"
            "\nAssets/Resources/b.jpg\nAssets/Resources/b.jpg.meta");
}

TEST_F(SettingsTest, PicturesGoThroughTheApplicationsLoader) {
  ResourcesLoaderBase::SetCurrent(std::make_shared<ResourcesLoaderBytes>());
  WritePicture("Images/Things/cat.jpg", 6, 6);
  auto* picture = page->CreateChild("Cat")->AddComponent<engine::UiTexture>();
  auto* settings = Settings();
  settings->ImagesToLoad.push_back(Entry("Images/Things/cat.jpg", {{picture}}));
  page->SetActive(true);
  ASSERT_TRUE(picture->GetTexture());
  // The name tells the two ways apart: the bytes loader names the texture by the file alone, cat,
  // where the cached way gives the whole path, as forest has in the first test.
  EXPECT_EQ(picture->GetTexture()->Name(), "cat") << "decoded from the file's bytes, not taken from the cache";
  EXPECT_FALSE(Cached("Images/Things/cat"));
}

// ---- the single-target loader

TEST_F(SettingsTest, DeprecatedLoaderFillsItsTargetAndReleasesIt) {
  auto* widget = page->CreateChild("Picture")->AddComponent<engine::UiTexture>();
  auto* loader = page->AddComponent<ResourcesLoaderDeprecated>();
  loader->TargetTexture = widget;
  loader->PathForLoading = "Images/Backgrounds/forest";
  page->SetActive(true);
  ASSERT_TRUE(widget->GetTexture());
  EXPECT_EQ(loader->LoadedTexture(), widget->GetTexture());
  page->SetActive(false);
  EXPECT_FALSE(widget->GetTexture());
  EXPECT_FALSE(Cached("Images/Backgrounds/forest"));

  auto* sprite = page->CreateChild("Sprite")->AddComponent<engine::UiSprite>();
  auto* atlasLoader = page->AddComponent<ResourcesLoaderDeprecated>();
  atlasLoader->TargetSprite = sprite;
  atlasLoader->PathForLoading = "Atlases/sheet";
  page->SetActive(true);
  ASSERT_TRUE(sprite->GetAtlas());
  EXPECT_EQ(sprite->GetAtlas()->Count(), 2u);
  page->SetActive(false);
  EXPECT_FALSE(sprite->GetAtlas());
}

// Each case adds one loader, activates the page and looks for one message. The widget is shared
// and must stay empty in each case. The loader is destroyed at the end of its round, because one
// left on the page would run again, and log again, in the next.
TEST_F(SettingsTest, DeprecatedLoaderFaultsAreLogged) {
  struct Case {
    const char* name;
    bool target;
    const char* path;
    const char* logged;
  };
  const std::vector<Case> cases = {
      {"no target", false, "Images/Backgrounds/forest", "ResourcesLoaderDeprecated on Page: set TargetTexture or TargetSprite."},
      {"no path", true, "", "ResourcesLoaderDeprecated on Page: get correct PathForLoading."},
      {"missing file", true, "Images/none", "ResourcesLoaderDeprecated on Page: Can not load Texture. Get correct PathForLoading."},
      {"path leaving the folder", true, "../forest", "leaves the resources folder"},
  };
  auto* widget = page->CreateChild("Picture")->AddComponent<engine::UiTexture>();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* loader = page->AddComponent<ResourcesLoaderDeprecated>();
    if (c.target) loader->TargetTexture = widget;
    loader->PathForLoading = c.path;
    engine::LogCapture log;
    page->SetActive(true);
    EXPECT_TRUE(log.Contains(c.logged));
    EXPECT_FALSE(widget->GetTexture());
    page->SetActive(false);
    scene->Destroy(loader);
  }
}

// The bytes way keeps its own count of decoded textures. It goes to 1 on load and back to 0 on
// unload, which shows that the loader gives back what it decoded, while the device's cache does
// not hold the picture.
TEST_F(SettingsTest, DeprecatedLoaderDecodesBytesInBytesMode) {
  ResourcesLoaderBase::SetCurrent(std::make_shared<ResourcesLoaderBytes>());
  auto* widget = page->CreateChild("Picture")->AddComponent<engine::UiTexture>();
  auto* loader = page->AddComponent<ResourcesLoaderDeprecated>();
  loader->TargetTexture = widget;
  loader->PathForLoading = "Images/Backgrounds/forest";
  page->SetActive(true);
  ASSERT_TRUE(widget->GetTexture());
  EXPECT_EQ(ResourcesWrapper::DecodedCount(), 1u);
  EXPECT_FALSE(Cached("Images/Backgrounds/forest"));
  page->SetActive(false);
  EXPECT_EQ(ResourcesWrapper::DecodedCount(), 0u);
}

// No scene is needed: the loader is made directly and only turns the editor's path into a loading
// path. Assets/Resources/Images/Things/cat.png loses the leading folders and the extension and
// becomes Images/Things/cat. A path outside that folder gives an empty loading path and a log
// message.
TEST(ResourcesLoaderDeprecatedTest, PathForLoadFromTheEditorPath) {
  struct Case {
    const char* fullPath;
    const char* pathForLoading;
    ResourcesLoaderDeprecated::PathStatus status;
  };
  using Status = ResourcesLoaderDeprecated::PathStatus;
  const std::vector<Case> cases = {
      {"Assets/Resources/Images/Things/cat.png", "Images/Things/cat", Status::CorrectPath},
      {"Assets/Resources/cat.png", "cat", Status::CorrectPath},
      {"Assets/Art/cat.png", "", Status::OutsideOfResources},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fullPath);
    ResourcesLoaderDeprecated loader;
    loader.FullPath = c.fullPath;
    engine::LogCapture log;
    loader.UpdatePathForLoad();
    EXPECT_EQ(loader.PathForLoading, c.pathForLoading);
    EXPECT_EQ(loader.CurrentPathStatus, c.status);
    // Compares two truth values, so the message must appear for the path outside and must be
    // absent for the correct ones.
    EXPECT_EQ(log.Contains("Please place the file cat.png inside the 'Resources' folder"), c.status != Status::CorrectPath);
  }
}

}  // namespace
}  // namespace resources_test
