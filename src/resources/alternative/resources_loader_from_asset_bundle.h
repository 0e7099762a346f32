#pragma once
// A loader for callers that open packages themselves and hand them over; it loads from the
// built-in store and only keeps the packages so they can be closed together. The entry point
// never builds it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "resources/alternative/asset_bundle.h"
#include "resources/resources_loader_base.h"

class ResourcesLoaderFromAssetBundle : public ResourcesLoaderBase {
 public:
  using ResourcesLoaderBase::Load;

  void SetAssetBundles(std::vector<std::shared_ptr<AssetBundle>> bundles) { _assetBundles = std::move(bundles); }
  void SetAppName(std::string name) { _appName = std::move(name); }
  const std::string& AppName() const { return _appName; }

  Asset Load(const std::string& path, AssetKind kind) override;
  void Unload(const Asset& asset) override {}
  std::vector<engine::Sprite> ExtractSprites(const std::string& path, const engine::TexturePtr& texture) override;

  // Not searched in this loader: each logs "Incorrect asset name:" and gives none.
  Asset FindAssetByFullPath(const std::string& name, AssetKind kind);
  std::optional<std::vector<engine::Sprite>> FindAssetsByFullPath(const std::string& name);
  void UnloadAllAssetBundles();
  bool IsAssetBundleLoaded(const std::string& name) const;

 private:
  std::vector<std::shared_ptr<AssetBundle>> _assetBundles;
  std::string _appName;
};
