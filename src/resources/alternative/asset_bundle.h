#pragma once
// An asset package of the app's read-only data folder: a manifest "<name>.manifest" listing the
// package's assets and a folder "<name>/" holding their files under the same names. The form is
// described in docs/asset_packages.md. Asset names are full lower-case paths
// ("assets/resources/images/cat.png"), kept in the manifest's order.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "resources/resources_loader_base.h"

class AssetBundle {
 public:
  // Reads folder/name.manifest; null (with a log line) when it is missing or malformed.
  static std::shared_ptr<AssetBundle> Open(const std::string& folder, const std::string& name);

  const std::string& Name() const { return _name; }
  const std::vector<std::string>& GetAllAssetNames() const { return _assetNames; }
  bool IsUnloaded() const { return _unloaded; }

  // The asset as the kind asked for; none when the asset is of another kind, its file is
  // missing or broken, or the package was unloaded. Loaded assets are kept: asking again gives
  // the same one.
  Asset LoadAsset(const std::string& assetName, AssetKind kind);
  // The sprites of a picture asset: those the manifest lists for it, else the whole picture.
  std::vector<engine::Sprite> LoadAssetWithSubAssets(const std::string& assetName);
  // Closes the package; with unloadAllLoadedObjects its clips are freed too (pictures and texts
  // stay with whoever holds them).
  void Unload(bool unloadAllLoadedObjects);

 private:
  struct Entry {
    std::string name;
    std::vector<engine::Sprite> sprites;  // rects only until the picture is loaded
    bool hasSprites = false;
  };
  const Entry* FindEntry(const std::string& assetName) const;
  std::string FileOf(const std::string& assetName) const;
  engine::TexturePtr LoadPicture(const std::string& assetName);

  std::string _name;
  std::string _folder;  // the package's files
  std::vector<std::string> _assetNames;
  std::vector<Entry> _entries;
  std::map<std::string, Asset> _loaded;
  bool _unloaded = false;
};
