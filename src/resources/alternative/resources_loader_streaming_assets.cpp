/*
 * Finds assets in packages that are opened by name from the data folder. Building the loader lists
 * the package names and gives the scene's helper a pointer to it; LoadBundles then opens packages,
 * and Load and ExtractSprites search the open ones in the order they were opened. The open
 * packages and their names are two parallel lists, so each add or removal must change both at the
 * same index.
 */
#include "resources/alternative/resources_loader_streaming_assets.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/ascii.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"

namespace fs = std::filesystem;

std::string ResourcesLoaderStreamingAssets::_streamingAssetsPath;

namespace {
constexpr const char* FullPathPrefix = "Assets/Resources/";
}  // namespace

std::string ResourcesLoaderStreamingAssets::StreamingAssetsPath() {
  // A folder set by SetStreamingAssetsPath wins; otherwise the result follows the resources root
  // on each call, and is the relative "StreamingAssets" when that root is empty.
  if (!_streamingAssetsPath.empty()) return _streamingAssetsPath;
  const std::string& root = engine::Resources::Root();
  return root.empty() ? std::string("StreamingAssets") : root + "/StreamingAssets";
}

ResourcesLoaderStreamingAssets::ResourcesLoaderStreamingAssets() {
  std::error_code ec;
  // With the error code given, a folder that is missing or cannot be opened yields an empty loop
  // instead of an exception.
  for (const auto& entry : fs::directory_iterator(StreamingAssetsPath() + "/", ec)) {
    if (!entry.is_regular_file(ec) || entry.path().extension() != ".manifest") continue;
    // A package is recognised by the manifest beside it: "pages.manifest" lists the package
    // "pages". The manifest named after the folder itself is left out.
    const std::string name = entry.path().stem().string();
    if (name != "StreamingAssets") _allAssetBundlesFileNames.push_back(name);
  }
  // Directory order is the file system's; sorted, every machine lists the same.
  std::sort(_allAssetBundlesFileNames.begin(), _allAssetBundlesFileNames.end());

  engine::Scene* scene = engine::Scene::Current();
  StreamingAssetsHelperBase* helper =
      scene ? scene->Root()->GetComponentInChildren<StreamingAssetsHelperBase>() : nullptr;
  if (!helper) {
    engine::LogWarning("Can't find StreamingAssetsHelper.");
    return;
  }
  // The names are listed and the handle is stored before Init, so the helper can already read the
  // list or open packages from inside that call. The constructor is still running then.
  _helper = helper;
  helper->Init(this);
}

bool ResourcesLoaderStreamingAssets::IsBundleNameAllowed(const std::string& name) {
  // The name is joined to the data folder, so it must be one path component: "pages" passes,
  // "ui/pages" and "." do not.
  return engine::Resources::IsSafeRelativePath(name) && name.find_first_of("/\\") == std::string::npos &&
         name != ".";
}

void ResourcesLoaderStreamingAssets::LoadBundles(const std::vector<std::string>& loadPaths, bool isLoadAsync) {
  for (const std::string& name : loadPaths) {
    if (!IsBundleNameAllowed(name)) {
      engine::LogError("ResourcesLoaderStreamingAssets.LoadBundles: refused the package name '" + name +
                       "': it is not a file of the data folder");
      continue;
    }
    // Opening the same name twice would put a second copy in the search order, so repeats are
    // skipped, also within one list.
    if (std::find(_loadedAssetBundlesFileNames.begin(), _loadedAssetBundlesFileNames.end(), name) !=
        _loadedAssetBundlesFileNames.end())
      continue;
    auto bundle = AssetBundle::Open(StreamingAssetsPath(), name);
    // A package that fails to open is recorded in neither list, so a later call with its name
    // tries again.
    if (!bundle) continue;
    _loadedAssetBundles.push_back(std::move(bundle));
    _loadedAssetBundlesFileNames.push_back(name);
  }
}

void ResourcesLoaderStreamingAssets::UnloadBundle(const std::string& name, bool isUnloadAllLoadedObjects) {
  auto it = std::find(_loadedAssetBundlesFileNames.begin(), _loadedAssetBundlesFileNames.end(), name);
  if (it == _loadedAssetBundlesFileNames.end()) return;
  engine::Log("Unloading Bundle " + name);
  // The position in the name list is also the package's position; it is taken before either erase,
  // while the iterator is still valid.
  const auto index = it - _loadedAssetBundlesFileNames.begin();
  _loadedAssetBundles[index]->Unload(isUnloadAllLoadedObjects);
  _loadedAssetBundles.erase(_loadedAssetBundles.begin() + index);
  _loadedAssetBundlesFileNames.erase(it);
}

Asset ResourcesLoaderStreamingAssets::FindAssetByFullPath(const std::string& name, AssetKind kind) {
  const std::string lowered = engine::AsciiLower(name);
  for (const auto& bundle : _loadedAssetBundles) {
    for (const std::string& assetName : bundle->GetAllAssetNames()) {
      // "Assets/Resources/ui/icon" is compared as "assets/resources/ui/icon", which matches both
      // "assets/resources/ui/icon.png" and "assets/resources/ui/icon_big.png".
      if (!assetName.starts_with(lowered)) continue;
      Asset asset = bundle->LoadAsset(assetName, kind);
      // A matching name that yields nothing for the requested kind does not end the search; later
      // names and packages are still tried.
      if (!std::holds_alternative<std::monostate>(asset)) return asset;
    }
  }
  engine::LogError("Incorrect asset name:" + lowered);
  return {};
}

std::optional<std::vector<engine::Sprite>> ResourcesLoaderStreamingAssets::FindAssetsByFullPath(const std::string& name) {
  const std::string lowered = engine::AsciiLower(name);
  for (const auto& bundle : _loadedAssetBundles) {
    for (const std::string& assetName : bundle->GetAllAssetNames()) {
      if (!assetName.starts_with(lowered)) continue;
      auto sprites = bundle->LoadAssetWithSubAssets(assetName);
      if (!sprites.empty()) return sprites;
    }
  }
  return std::nullopt;
}

Asset ResourcesLoaderStreamingAssets::Load(const std::string& path, AssetKind kind) {
  if (!IsPathAllowed(path, "ResourcesLoaderStreamingAssets.Load")) return {};
  return FindAssetByFullPath(FullPathPrefix + path, kind);
}

void ResourcesLoaderStreamingAssets::Unload(const Asset& asset) {
  // Only an asset that holds a non-null package goes through the lists. Any other asset skips to
  // the release of unused assets below.
  if (auto* bundle = std::get_if<std::shared_ptr<AssetBundle>>(&asset); bundle && *bundle) {
    auto it = std::find(_loadedAssetBundles.begin(), _loadedAssetBundles.end(), *bundle);
    if (it != _loadedAssetBundles.end()) {
      const auto index = it - _loadedAssetBundles.begin();
      _loadedAssetBundles.erase(it);
      // The index was taken before the first erase and removes the matching name. The caller's
      // asset still holds the package, so it can be unloaded after leaving both lists.
      _loadedAssetBundlesFileNames.erase(_loadedAssetBundlesFileNames.begin() + index);
      (*bundle)->Unload(false);
    }
  }
  UnloadUnusedAssets();
}

std::vector<engine::Sprite> ResourcesLoaderStreamingAssets::ExtractSprites(const std::string& path,
                                                                           const engine::TexturePtr& texture) {
  if (!IsPathAllowed(path, "ResourcesLoaderStreamingAssets.ExtractSprites")) return {};
  // The packages hold full names, so the sprites are looked up the way Load looks up the texture.
  return FindAssetsByFullPath(FullPathPrefix + PathWithoutExtension(path)).value_or(std::vector<engine::Sprite>{});
}

void ResourcesLoaderStreamingAssets::SetNavigationController(NavigationControllerBase* navigationController) {
  // The handle is empty when the constructor found no scene or no helper, and then the controller
  // is only reported as not taken.
  if (StreamingAssetsHelperBase* helper = _helper.Get()) {
    helper->InitNavigationControllerActions(navigationController);
  } else {
    engine::LogWarning("ResourcesLoaderStreamingAssets: no StreamingAssetsHelper takes the navigation controller");
  }
}
