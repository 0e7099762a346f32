/*
 * Answers asset and sprite requests from the built-in store, whatever packages were handed in. The
 * package list serves only to close them together and to tell whether one is held by name. Both
 * full-name lookups log an error and return an empty result without searching that list.
 */
#include "resources/alternative/resources_loader_from_asset_bundle.h"

#include <algorithm>
#include <cctype>

#include "engine/ascii.h"
#include "engine/log.h"
#include "resources/resources_loader_default.h"

Asset ResourcesLoaderFromAssetBundle::Load(const std::string& path, AssetKind kind) {
  return ResourcesLoaderDefault::LoadFromStore(path, kind, "ResourcesLoaderFromAssetBundle.Load");
}

std::vector<engine::Sprite> ResourcesLoaderFromAssetBundle::ExtractSprites(const std::string& path,
                                                                           const engine::TexturePtr& texture) {
  // A refused path gives an empty list, the same type of result as a picture without sprites.
  if (!IsPathAllowed(path, "ResourcesLoaderFromAssetBundle.ExtractSprites")) return {};
  return engine::ResourceStore::LoadSprites(PathWithoutExtension(path));
}

Asset ResourcesLoaderFromAssetBundle::FindAssetByFullPath(const std::string& name, AssetKind kind) {
  engine::LogError("Incorrect asset name:" + engine::AsciiLower(name));
  return {};
}

std::optional<std::vector<engine::Sprite>> ResourcesLoaderFromAssetBundle::FindAssetsByFullPath(const std::string& name) {
  engine::LogError("Incorrect asset name:" + engine::AsciiLower(name));
  return std::nullopt;
}

void ResourcesLoaderFromAssetBundle::UnloadAllAssetBundles() {
  // Null entries may be in the list, so they are skipped here and in the name query. Clearing it
  // afterwards makes a second call do nothing.
  for (const auto& bundle : _assetBundles)
    if (bundle) bundle->Unload(true);
  _assetBundles.clear();
}

bool ResourcesLoaderFromAssetBundle::IsAssetBundleLoaded(const std::string& name) const {
  return std::any_of(_assetBundles.begin(), _assetBundles.end(),
                     [&](const auto& bundle) { return bundle && bundle->Name() == name; });
}
