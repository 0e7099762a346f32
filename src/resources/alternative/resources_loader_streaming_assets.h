#pragma once
// Assets from the asset packages of the app's read-only data folder (docs/asset_packages.md).
// A path is found by its full name "Assets/Resources/<path>", lower-cased, as a prefix of the
// packages' asset names: a path without extension finds the file of any extension, and also a
// longer name that begins with it; the first in load order and package order wins.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/handle.h"
#include "resources/alternative/asset_bundle.h"
#include "resources/alternative/streaming_assets_helper_base.h"
#include "resources/resources_loader_base.h"

class ResourcesLoaderStreamingAssets : public ResourcesLoaderBase {
 public:
  using ResourcesLoaderBase::Load;

  // Lists the packages of the data folder and hands itself to the scene's helper.
  ResourcesLoaderStreamingAssets();

  // The app's read-only data folder; empty means "<resources folder>/StreamingAssets".
  static void SetStreamingAssetsPath(std::string folder) { _streamingAssetsPath = std::move(folder); }
  static std::string StreamingAssetsPath();

  Asset Load(const std::string& path, AssetKind kind) override;
  // A loaded package is closed and forgotten (what was loaded from it stays); then every
  // unused asset is released.
  void Unload(const Asset& asset) override;
  std::vector<engine::Sprite> ExtractSprites(const std::string& path, const engine::TexturePtr& texture) override;
  void SetNavigationController(NavigationControllerBase* navigationController) override;

  // Opens each named package not yet open, in order. Names are plain file names: one with a
  // folder part, "..", or an absolute path is refused with a log line. Both ways block.
  void LoadBundles(const std::vector<std::string>& loadPaths, bool isLoadAsync);
  void UnloadBundle(const std::string& name, bool isUnloadAllLoadedObjects);
  const std::vector<std::shared_ptr<AssetBundle>>& GetLoadedAssetBundles() const { return _loadedAssetBundles; }
  const std::vector<std::string>& AllAssetBundlesFileNames() const { return _allAssetBundlesFileNames; }

  Asset FindAssetByFullPath(const std::string& name, AssetKind kind);
  // The sprites of the first matching picture that has any; none when nothing matches.
  std::optional<std::vector<engine::Sprite>> FindAssetsByFullPath(const std::string& name);

  static bool IsBundleNameAllowed(const std::string& name);

 private:
  std::vector<std::shared_ptr<AssetBundle>> _loadedAssetBundles;
  std::vector<std::string> _loadedAssetBundlesFileNames;
  std::vector<std::string> _allAssetBundlesFileNames;
  engine::Handle<StreamingAssetsHelperBase> _helper;

  static std::string _streamingAssetsPath;
};
