/*
 * Exercises the resource loaders on small pictures, sounds, metadata and manifests that each test
 * writes below the fixture's root folder. The loaders share one set of calls but differ in their
 * source: the built-in store, encoded picture files with metadata beside them, or opened asset
 * packages. The usual path is Load, then ExtractSprites with the loaded texture, then Unload,
 * which drops the asset from the cache that keeps it. The cache of cut textures and the packages
 * folder are static, so they outlive a single loader and have to be reset between uses.
 */
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/log.h"
#include "engine/render/atlas.h"
#include "engine/render/texture_cache.h"
#include "resources/alternative/resources_loader_from_asset_bundle.h"
#include "resources/alternative/resources_loader_streaming_assets.h"
#include "resources/resources_loader_default.h"
#include "resources_fixture.h"

namespace resources_test {
namespace {

using LoadersTest = ResourcesFixture;

// Lets a test pick a sprite by name without relying on the order in the list. The pointer refers
// into the given vector, so it is valid only while that vector lives unchanged; an unknown name
// gives null.
const engine::Sprite* Named(const std::vector<engine::Sprite>& sprites, const std::string& name) {
  for (const auto& s : sprites)
    if (s.name == name) return &s;
  return nullptr;
}

TEST_F(LoadersTest, EachLoadTypeBuildsItsLoader) {
  struct Case {
    int loadType;
    const std::type_info& type;
  };
  engine::LogCapture log;  // the package loader warns that the scene has no helper
  // 7 is a number with no loader of its own, and the default loader is expected for it.
  for (const Case& c : {Case{0, typeid(ResourcesLoaderDefault)}, Case{1, typeid(ResourcesLoaderBytes)},
                        Case{2, typeid(ResourcesLoaderStreamingAssets)}, Case{7, typeid(ResourcesLoaderDefault)}}) {
    auto loader = ResourcesLoaderBase::Create(c.loadType);
    ASSERT_TRUE(loader);
    // typeid needs the dereferenced object to report the class actually created; applied to the
    // pointer it would name only the pointer type.
    EXPECT_EQ(typeid(*loader), c.type) << "load type " << c.loadType;
  }
}

// ---- built-in store

TEST_F(LoadersTest, DefaultLoadsEachAssetTypeFromTheStore) {
  WritePicture("Images/cat.png", 8, 4);
  WriteText("RewardsData.json", R"({"toys": []})");
  WriteWav("Sounds/hello.wav", 0.5);
  ResourcesLoaderDefault loader;

  auto texture = loader.Load<engine::Texture>("Images/cat");
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->Width(), 8);
  EXPECT_EQ(loader.Load<engine::Texture>("Images/cat"), texture) << "the store caches pictures";
  auto text = loader.Load<TextAsset>("RewardsData");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->text, R"({"toys": []})");
  auto clip = loader.Load<engine::AudioClip>("Sounds/hello");
  ASSERT_TRUE(clip);
  EXPECT_NEAR(clip->Length(), 0.5, 1e-3);

  engine::LogCapture log;
  EXPECT_FALSE(loader.Load<engine::Texture>("Images/dog"));
  EXPECT_FALSE(loader.Load<TextAsset>("Nothing"));
  EXPECT_FALSE(loader.Load<engine::AudioClip>("Sounds/nothing")) << "a clip that cannot load is none";
}

TEST_F(LoadersTest, EveryLoaderRefusesPathsThatLeaveTheResourcesFolder) {
  WritePicture("Images/cat.png", 8, 4);
  std::vector<std::shared_ptr<ResourcesLoaderBase>> loaders;
  {
    // The capture ends with this block, so the warning about the missing helper is swallowed here
    // and cannot mix with the refusals checked below.
    engine::LogCapture quiet;
    loaders = {std::make_shared<ResourcesLoaderDefault>(), std::make_shared<ResourcesLoaderBytes>(),
               std::make_shared<ResourcesLoaderStreamingAssets>(), std::make_shared<ResourcesLoaderFromAssetBundle>()};
  }
  // Four ways out of the folder: climbing at once, climbing after a step down (Images/../../cat
  // comes to ../cat), a path from the root, and a drive letter.
  for (const char* path : {"../outside/cat", "Images/../../cat", "/etc/passwd", "C:/Windows/cat"}) {
    for (auto& loader : loaders) {
      SCOPED_TRACE(std::string(typeid(*loader).name()) + " " + path);
      engine::LogCapture log;
      EXPECT_FALSE(loader->Load<engine::Texture>(path));
      EXPECT_FALSE(loader->Load<TextAsset>(path));
      EXPECT_TRUE(loader->ExtractSprites(path, nullptr).empty());
      EXPECT_TRUE(log.Contains("leaves the resources folder")) << "a refusal says why";
    }
  }
}

TEST_F(LoadersTest, DefaultSpritesComeFromTheAtlasOrTheWholePicture) {
  WritePicture("Images/cat.png", 8, 4);
  WritePicture("Atlases/sheet.png", 16, 16);
  WriteText("Atlases/sheet.json",
            R"({"texture": "sheet.png", "sprites": {"a": {"rect": [0, 0, 8, 8]}, "b": {"rect": [8, 8, 8, 8]}}})");
  ResourcesLoaderDefault loader;

  // There is no cat.json beside this picture, so the whole 8 by 4 area becomes one sprite, named
  // after the file without its extension.
  auto whole = loader.ExtractSprites("Images/cat.png", nullptr);
  ASSERT_EQ(whole.size(), 1u);
  EXPECT_EQ(whole[0].name, "cat");
  EXPECT_EQ(whole[0].rect, glm::ivec4(0, 0, 8, 4));

  // The sheet.json beside the picture decides the sprites here: two entries give two sprites, each
  // with its rectangle as x, y, width and height.
  auto sheet = loader.ExtractSprites("Atlases/sheet.png", nullptr);
  ASSERT_EQ(sheet.size(), 2u);
  ASSERT_TRUE(Named(sheet, "b"));
  EXPECT_EQ(Named(sheet, "b")->rect, glm::ivec4(8, 8, 8, 8));
}

TEST_F(LoadersTest, DefaultUnloadReleasesStoreAssetsAndDestroysSceneObjects) {
  WritePicture("Images/cat.png", 8, 4);
  WriteWav("Sounds/hello.wav", 0.25);
  ResourcesLoaderDefault loader;
  auto texture = loader.Load<engine::Texture>("Images/cat");
  auto clip = loader.Load<engine::AudioClip>("Sounds/hello");
  ASSERT_TRUE(texture && clip);

  // The test still holds both assets when it unloads them, so Unload does not wait for the last
  // holder: the store forgets them, and the clip even loses its samples while the pointer stays
  // valid.
  loader.Unload(texture);
  EXPECT_FALSE(device->Textures().Find("Images/cat")) << "the store forgot the picture";
  loader.Unload(clip);
  EXPECT_FALSE(audio->IsCached("Sounds/hello"));
  EXPECT_FALSE(clip->IsLoaded()) << "a released clip frees its samples";

  engine::SceneObject* object = scene->CreateObject("Spawned");
  // The handle turns false once its object is destroyed, which a plain pointer could not show.
  engine::Handle<engine::SceneObject> handle(object);
  loader.Unload(handle);
  EXPECT_FALSE(handle);
  loader.Unload(handle);  // already gone: nothing happens
}

TEST_F(LoadersTest, UnloadUnusedAssetsKeepsOnlyWhatIsHeld) {
  WritePicture("Images/a.png", 2, 2);
  WritePicture("Images/b.png", 2, 2);
  ResourcesLoaderDefault loader;
  auto held = loader.Load<engine::Texture>("Images/a");
  // The result is dropped on purpose: only the store still holds this texture, so the sweep below
  // takes it and leaves the one kept in held.
  loader.Load<engine::Texture>("Images/b");
  loader.UnloadUnusedAssets();
  EXPECT_TRUE(device->Textures().Find("Images/a"));
  EXPECT_FALSE(device->Textures().Find("Images/b"));
}

// ---- encoded bytes

TEST_F(LoadersTest, BytesDecodesTheFirstCandidateExtension) {
  // The two cat files differ in size, 6 by 3 and 9 by 9, so the width alone tells which extension
  // was tried first.
  WritePicture("Images/cat.jpg", 6, 3);
  WritePicture("Images/cat.bmp", 9, 9);
  WritePicture("Images/dog.bmp", 5, 7);
  ResourcesLoaderBytes loader;
  auto cat = loader.Load<engine::Texture>("Images/cat");
  ASSERT_TRUE(cat);
  EXPECT_EQ(cat->Width(), 6) << ".jpg comes before .bmp";
  EXPECT_EQ(cat->Name(), "cat");
  auto dog = loader.Load<engine::Texture>("Images/dog");
  ASSERT_TRUE(dog);
  EXPECT_EQ(dog->Height(), 7);
  EXPECT_NE(loader.Load<engine::Texture>("Images/dog"), dog) << "a plain load decodes anew: the caller owns it";

  engine::LogCapture log;
  EXPECT_FALSE(loader.Load<engine::Texture>("Images/cow"));
  EXPECT_TRUE(log.Contains("Incorrect asset name:Images/cow"));
}

TEST_F(LoadersTest, BytesWrapModeComesFromThePngMetadataName) {
  struct Case {
    const char* picture;
    const char* metaFile;  // null: none
    const char* metaText;
    engine::TextureWrapMode mode;
  };
  using engine::TextureWrapMode;
  // Only the name with .png.meta is looked up. Without that file the texture clamps, but a file
  // that lacks the wrapMode key gives Repeat, the parser's own default; cases c and d show the
  // difference.
  const std::vector<Case> cases = {
      {"Images/a.png", "Images/a.png.meta", "  textureSettings:\n    wrapMode: 0\n", TextureWrapMode::Repeat},
      {"Images/b.png", "Images/b.png.meta", "  textureSettings:\n    wrapMode: 1\n", TextureWrapMode::Clamp},
      {"Images/c.png", nullptr, "", TextureWrapMode::Clamp},
      {"Images/d.png", "Images/d.png.meta", "TextureImporter:\n", TextureWrapMode::Repeat},
      // A JPEG's own metadata is not where the wrap mode is looked up, so it clamps.
      {"Images/e.jpg", "Images/e.jpg.meta", "  textureSettings:\n    wrapMode: 0\n", TextureWrapMode::Clamp},
  };
  ResourcesLoaderBytes loader;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    WritePicture(c.picture, 4, 4);
    if (c.metaFile) WriteText(c.metaFile, c.metaText);
    // The loader gets the path without its extension and finds the picture file by itself, as the
    // game's callers pass it in the other tests.
    auto texture = loader.Load<engine::Texture>(PathWithoutExtension(c.picture));
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->WrapMode(), c.mode);
  }
}

TEST_F(LoadersTest, BytesCutsTheMetadataSpritesWithYMeasuredFromTheBottom) {
  WritePicture("Atlases/parts.png", 32, 32);
  // The size line stands before the height line that completes a sprite, so 64 belongs to
  // top_left. Nothing is left over for no_size, which has to fall back to the default.
  WriteText("Atlases/parts.png.meta",
            "TextureImporter:\n  spriteSheet:\n    sprites:\n"
            "    - name: top_left\n      spritePixelsToUnits: 64\n      rect:\n        x: 0\n        y: 24\n"
            "        width: 8\n        height: 8\n"
            "    - name: no_size\n      rect:\n        x: 8\n        y: 0\n        width: 4\n        height: 2\n");
  ResourcesLoaderBytes loader;
  auto texture = loader.Load<engine::Texture>("Atlases/parts");
  ASSERT_TRUE(texture);
  engine::LogCapture log;
  auto sprites = loader.ExtractSprites("Atlases/parts", texture);
  ASSERT_EQ(sprites.size(), 2u);
  EXPECT_EQ(sprites[0].name, "top_left");
  EXPECT_EQ(sprites[0].rect, glm::ivec4(0, 0, 8, 8)) << "y 24 up from the bottom of 32 is the top row";
  EXPECT_EQ(sprites[0].pixelsPerUnit, 64.0f);
  EXPECT_EQ(sprites[0].pivot, glm::vec2(0.5f, 0.5f));
  EXPECT_EQ(sprites[0].texture, texture);
  // The metadata counts y from the bottom and the sprite's rectangle from the top, so the top edge
  // is picture height - y - height: 32 - 0 - 2 = 30 here, and 32 - 24 - 8 = 0 for top_left.
  EXPECT_EQ(sprites[1].rect, glm::ivec4(8, 30, 4, 2));
  EXPECT_EQ(sprites[1].pixelsPerUnit, 100.0f) << "a sprite without a size gets the default";
  EXPECT_TRUE(log.Contains("no_size")) << "and a log line names it";

  EXPECT_EQ(loader.Load<engine::Texture>("Atlases/parts"), texture) << "cut textures are kept under their path";
  // The count is shared by all loaders of this class, so exactly 1 also requires that earlier
  // tests left the cache empty.
  EXPECT_EQ(ResourcesLoaderBytes::CachedCount(), 1u);
  loader.Unload(texture);
  EXPECT_EQ(ResourcesLoaderBytes::CachedCount(), 0u);
  // The old texture is still held by the test, so a newly decoded one cannot happen to get the
  // same address and the comparison is reliable.
  EXPECT_NE(loader.Load<engine::Texture>("Atlases/parts"), texture) << "after Unload the next load decodes anew";
}

TEST_F(LoadersTest, BytesWithoutASpriteListMakesOneWholeSprite) {
  struct Case {
    const char* name;
    const char* pngMeta;   // null: none
    const char* pathMeta;  // path + ".meta"; null: none
    float pixelsPerUnit;
    bool logged;
  };
  // Two metadata files matter here: sun.png.meta may give the sprite list, and sun.meta the size
  // of the whole sprite. A missing sun.meta silently means 100; one that exists without the size
  // also means 100 but is logged.
  const std::vector<Case> cases = {
      {"empty sprite list in the metadata", "  spriteSheet:\n    sprites: []\n", nullptr, 100.0f, false},
      {"no metadata at all", nullptr, nullptr, 100.0f, false},
      {"size from the path's own metadata", "    sprites: []\n", "  spritePixelsToUnits: 50\n", 50.0f, false},
      {"that metadata without the size", nullptr, "TextureImporter:\n", 100.0f, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both the static cache and the folder must be emptied for each case. Otherwise the second
    // case, which expects no metadata, would find the sun.png.meta of the first.
    ResourcesLoaderBytes::ClearCache();
    std::filesystem::remove_all(root / "Images");
    WritePicture("Images/sun.png", 10, 6);
    if (c.pngMeta) WriteText("Images/sun.png.meta", c.pngMeta);
    if (c.pathMeta) WriteText("Images/sun.meta", c.pathMeta);
    ResourcesLoaderBytes loader;
    auto texture = loader.Load<engine::Texture>("Images/sun");
    ASSERT_TRUE(texture);
    // Opened after Load, so only messages from ExtractSprites are counted.
    engine::LogCapture log;
    auto sprites = loader.ExtractSprites("Images/sun", texture);
    ASSERT_EQ(sprites.size(), 1u);
    EXPECT_EQ(sprites[0].name, "sun");
    EXPECT_EQ(sprites[0].rect, glm::ivec4(0, 0, 10, 6));
    EXPECT_EQ(sprites[0].pixelsPerUnit, c.pixelsPerUnit);
    EXPECT_EQ(log.Contains("spritePixelsToUnits"), c.logged);
  }
}

TEST_F(LoadersTest, BytesTakesOtherAssetTypesFromTheStore) {
  WriteText("RewardsData.json", "{}");
  ResourcesLoaderBytes loader;
  auto text = loader.Load<TextAsset>("RewardsData");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->text, "{}");
}

// ---- asset packages

class PackagesTest : public ResourcesFixture {
 protected:
  // The folder must be set before a test creates a loader, since creation already lists the
  // packages in it. The base fixture is built first, so File() can be used here. The setting is
  // static, and the destructor clears it for the tests that follow.
  PackagesTest() { ResourcesLoaderStreamingAssets::SetStreamingAssetsPath(File("Data")); }
  ~PackagesTest() override { ResourcesLoaderStreamingAssets::SetStreamingAssetsPath(""); }

  // A package: its manifest and its files under their asset names.
  void WritePackage(const std::string& name, const std::string& manifest) {
    WriteText("Data/" + name + ".manifest", manifest);
  }
  // The asset's full name is also its path inside the package: package "ui" with
  // "assets/resources/images/plain.png" gives Data/ui/assets/resources/images/plain.png.
  void WriteAssetPicture(const std::string& package, const std::string& asset, int w, int h) {
    WritePicture("Data/" + package + "/" + asset, w, h);
  }
};

// A scene component that the loader finds while it is being constructed. Init calls LoadBundles
// from within that construction, so the loader must be able to open packages by then. Both
// pointers are kept only for comparison and are not owned.
class RecordingHelper : public StreamingAssetsHelperBase {
 public:
  void Init(ResourcesLoaderStreamingAssets* loader) override {
    initialised = loader;
    loader->LoadBundles({"menus"}, false);
  }
  void InitNavigationControllerActions(NavigationControllerBase* navigationController) override {
    controller = navigationController;
  }
  ResourcesLoaderStreamingAssets* initialised = nullptr;
  NavigationControllerBase* controller = nullptr;
};

TEST_F(PackagesTest, CreationListsThePackagesAndHandsItselfToTheHelper) {
  WritePackage("menus", R"({"assets": []})");
  WritePackage("rewards", R"({"assets": []})");
  // This one has a manifest like the others but is expected to be missing from the list, as is
  // readme.txt, which is no manifest.
  WritePackage("StreamingAssets", R"({"assets": []})");
  WriteText("Data/readme.txt", "not a manifest");
  {
    engine::LogCapture log;
    ResourcesLoaderStreamingAssets loader;
    EXPECT_EQ(loader.AllAssetBundlesFileNames(), (std::vector<std::string>{"menus", "rewards"}));
    EXPECT_TRUE(log.Contains("Can't find StreamingAssetsHelper."));
    loader.SetNavigationController(nullptr);  // without a helper: logged, nothing else
  }
  auto* helper = scene->CreateObject("Helper")->AddComponent<RecordingHelper>();
  engine::LogCapture log;
  ResourcesLoaderStreamingAssets loader;
  EXPECT_EQ(helper->initialised, &loader);
  EXPECT_EQ(loader.GetLoadedAssetBundles().size(), 1u) << "the helper opened the package it wanted";
  // A made-up address with no object behind it. The helper just stores it and the test compares
  // it, so it must not be dereferenced.
  auto* controller = reinterpret_cast<NavigationControllerBase*>(0x10);
  loader.SetNavigationController(controller);
  EXPECT_EQ(helper->controller, controller);
  EXPECT_FALSE(log.Contains("Can't find"));
}

TEST_F(PackagesTest, FindsByLowerCasedPrefixInLoadAndPackageOrder) {
  // "a/b" is a prefix of "a/bc.png", which comes first: the documented prefix match finds it.
  WritePackage("first", R"({"assets": ["assets/resources/a/bc.png", "assets/resources/a/b.png",
                                        "assets/resources/data/rules.json"]})");
  // The pictures are 3, 5 and 7 wide, so the width of a loaded texture tells which asset was
  // found.
  WriteAssetPicture("first", "assets/resources/a/bc.png", 3, 3);
  WriteAssetPicture("first", "assets/resources/a/b.png", 5, 5);
  WriteText("Data/first/assets/resources/data/rules.json", R"({"scaleCoeff":"2,0"})");
  WritePackage("second", R"({"assets": ["assets/resources/a/d.png"]})");
  WriteAssetPicture("second", "assets/resources/a/d.png", 7, 7);
  engine::LogCapture log;
  ResourcesLoaderStreamingAssets loader;
  loader.LoadBundles({"first", "second", "first"}, true);
  ASSERT_EQ(loader.GetLoadedAssetBundles().size(), 2u) << "a package already open is not opened again";

  // "A/B" is lower-cased and put behind assets/resources/, giving assets/resources/a/b. The
  // manifest lists a/bc.png before a/b.png and both begin that way, so the first one, 3 wide, is
  // returned.
  auto bc = loader.Load<engine::Texture>("A/B");
  ASSERT_TRUE(bc);
  EXPECT_EQ(bc->Width(), 3);
  // With its extension the name no longer matches a/bc.png, so the exact asset is reached although
  // it comes second.
  EXPECT_EQ(loader.Load<engine::Texture>("a/b.png")->Width(), 5);
  EXPECT_EQ(loader.Load<engine::Texture>("a/d")->Width(), 7) << "later packages are searched too";
  EXPECT_EQ(loader.Load<engine::Texture>("a/b"), bc) << "a package hands out the same asset again";
  auto rules = loader.Load<TextAsset>("Data/Rules");
  ASSERT_TRUE(rules);
  EXPECT_EQ(rules->text, R"({"scaleCoeff":"2,0"})");
  // The name does match rules.json, but the requested type has to fit as well.
  EXPECT_FALSE(loader.Load<engine::Texture>("data/rules")) << "a data file is not a picture";

  log.Clear();
  EXPECT_FALSE(loader.Load<engine::Texture>("Images/Missing"));
  EXPECT_TRUE(log.Contains("Incorrect asset name:assets/resources/images/missing"));
}

TEST_F(PackagesTest, PackageNamesThatAreNotPlainFileNamesAreRefused) {
  WritePackage("menus", R"({"assets": []})");
  // A real manifest one level above the packages folder: if "../elsewhere" were simply joined to
  // the path, it would open, and the list checked below would not be empty.
  WriteText("elsewhere.manifest", R"({"assets": []})");
  engine::LogCapture log;
  ResourcesLoaderStreamingAssets loader;
  for (const char* name : {"../elsewhere", "sub/menus", "/tmp/menus", "..", ""}) {
    SCOPED_TRACE(name);
    log.Clear();
    loader.LoadBundles({name}, false);
    EXPECT_TRUE(log.Contains("refused the package name")) << name;
  }
  EXPECT_TRUE(loader.GetLoadedAssetBundles().empty());
  // A plain name passes the name check and fails only when its manifest is not found, so this
  // covers the second way to end without a package.
  loader.LoadBundles({"absent"}, false);
  EXPECT_TRUE(loader.GetLoadedAssetBundles().empty()) << "a missing package is logged and skipped";
}

TEST_F(PackagesTest, SpritesOfAPackagePicture) {
  // A manifest entry is either a plain asset name or an object that adds named sprite rectangles;
  // this package has one of each.
  WritePackage("ui", R"({"assets": [{"name": "assets/resources/atlases/ui.png",
                                      "sprites": {"button": [0, 0, 8, 4], "star": [8, 0, 4, 4]}},
                                     "assets/resources/images/plain.png"]})");
  WriteAssetPicture("ui", "assets/resources/atlases/ui.png", 16, 8);
  WriteAssetPicture("ui", "assets/resources/images/plain.png", 6, 6);
  engine::LogCapture log;
  ResourcesLoaderStreamingAssets loader;
  loader.LoadBundles({"ui"}, false);
  auto texture = loader.Load<engine::Texture>("Atlases/ui");
  auto sprites = loader.ExtractSprites("Atlases/ui.png", texture);
  ASSERT_EQ(sprites.size(), 2u);
  ASSERT_TRUE(Named(sprites, "star"));
  // The manifest's rectangle is taken as it stands. Unlike picture metadata it is not turned over:
  // measured from the bottom, y 0 in this picture of height 8 would have become 8 - 0 - 4 = 4.
  EXPECT_EQ(Named(sprites, "star")->rect, glm::ivec4(8, 0, 4, 4));
  EXPECT_EQ(Named(sprites, "star")->texture, texture);
  // Given no texture, the loader fetches the picture itself, and since the entry lists no sprites,
  // the full 6 by 6 area becomes one.
  auto plain = loader.ExtractSprites("Images/plain.png", nullptr);
  ASSERT_EQ(plain.size(), 1u);
  EXPECT_EQ(plain[0].rect, glm::ivec4(0, 0, 6, 6));
  EXPECT_TRUE(loader.ExtractSprites("Images/none.png", nullptr).empty());
}

TEST_F(PackagesTest, UnloadingAPackageKeepsWhatWasLoadedFromIt) {
  WritePackage("menus", R"({"assets": ["assets/resources/images/cat.png"]})");
  WriteAssetPicture("menus", "assets/resources/images/cat.png", 4, 4);
  WritePackage("music", R"({"assets": ["assets/resources/sounds/tune.wav"]})");
  WriteWav("Data/music/assets/resources/sounds/tune.wav", 0.5);
  engine::LogCapture log;
  ResourcesLoaderStreamingAssets loader;
  loader.LoadBundles({"menus", "music"}, false);
  auto cat = loader.Load<engine::Texture>("Images/cat");
  auto tune = loader.Load<engine::AudioClip>("Sounds/tune");
  ASSERT_TRUE(cat && tune);
  EXPECT_NEAR(tune->Length(), 0.5, 1e-3);

  // Unloading this way only takes the package out of the search: cat remains usable for its
  // holder, while the next Load of the same name finds nothing.
  loader.Unload(loader.GetLoadedAssetBundles().front());
  ASSERT_EQ(loader.GetLoadedAssetBundles().size(), 1u);
  EXPECT_EQ(cat->Width(), 4) << "objects loaded from it stay";
  EXPECT_FALSE(loader.Load<engine::Texture>("Images/cat"));

  // Here the second argument is true, so the loaded objects go with the package: tune loses its
  // samples even though the test still holds it.
  loader.UnloadBundle("music", true);
  EXPECT_TRUE(log.Contains("Unloading Bundle music"));
  EXPECT_TRUE(loader.GetLoadedAssetBundles().empty());
  EXPECT_FALSE(tune->IsLoaded()) << "with its objects, the clips loaded from it are freed";
  // Cleared because the first unload's message would otherwise still be in the log and hide the
  // result of the second call.
  log.Clear();
  loader.UnloadBundle("music", true);
  EXPECT_FALSE(log.Contains("Unloading Bundle")) << "a package not open is not unloaded twice";
}

TEST_F(PackagesTest, AMalformedManifestIsLoggedAndNotOpened) {
  // In turn: no JSON, no assets list, an entry of the wrong type, a name that climbs out of the
  // package, and a sprite rectangle with two numbers instead of four. One bad entry is enough to
  // reject the whole package.
  for (const char* manifest : {"{not json", R"({"files": []})", R"({"assets": [3]})",
                               R"({"assets": ["../../outside.png"]})",
                               R"({"assets": [{"name": "a.png", "sprites": {"x": [0, 0]}}]})"}) {
    SCOPED_TRACE(manifest);
    WritePackage("broken", manifest);
    engine::LogCapture log;
    ResourcesLoaderStreamingAssets loader;
    loader.LoadBundles({"broken"}, false);
    EXPECT_TRUE(loader.GetLoadedAssetBundles().empty());
    EXPECT_TRUE(log.Contains("AssetBundle"));
  }
}

TEST_F(PackagesTest, TheLoaderForHandedPackagesOnlyKeepsThem) {
  WritePackage("menus", R"({"assets": []})");
  WritePicture("Images/cat.png", 4, 4);
  // The test opens the package itself and hands it over, so both the test and the loader refer to
  // the same object.
  auto bundle = AssetBundle::Open(File("Data"), "menus");
  ASSERT_TRUE(bundle);
  ResourcesLoaderFromAssetBundle loader;
  loader.SetAssetBundles({bundle});
  EXPECT_TRUE(loader.IsAssetBundleLoaded("menus"));
  EXPECT_FALSE(loader.IsAssetBundleLoaded("rewards"));
  EXPECT_TRUE(loader.Load<engine::Texture>("Images/cat")) << "loads come from the built-in store";

  engine::LogCapture log;
  // std::monostate is the variant's empty state and means nothing was found; the package's asset
  // list is empty. The path already has its Assets/Resources/ prefix, so it is only lower-cased
  // for the search.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(loader.FindAssetByFullPath("Assets/Resources/Cat", AssetKind::Texture)));
  EXPECT_TRUE(log.Contains("Incorrect asset name:assets/resources/cat"));
  loader.UnloadAllAssetBundles();
  // The test's own pointer keeps the package object alive, which is why its unloaded state can
  // still be read after the loader has let go of it.
  EXPECT_TRUE(bundle->IsUnloaded());
  EXPECT_FALSE(loader.IsAssetBundleLoaded("menus"));
}

// Backslashes become slashes, and only a dot in the last part of the path starts an extension:
// "v1.2" is a folder and stays whole. Only the last extension is cut, so "cat.tar.png" leaves
// "cat.tar".
TEST(PathWithoutExtensionTest, Cases) {
  EXPECT_EQ(PathWithoutExtension("Images/Things/cat.png"), "Images/Things/cat");
  EXPECT_EQ(PathWithoutExtension("Images\\Things\\cat.png"), "Images/Things/cat");
  EXPECT_EQ(PathWithoutExtension("cat.png"), "cat");
  EXPECT_EQ(PathWithoutExtension("Images/v1.2/cat"), "Images/v1.2/cat");
  EXPECT_EQ(PathWithoutExtension("Images/cat.tar.png"), "Images/cat.tar");
}

}  // namespace
}  // namespace resources_test
