#pragma once
// Everything from the built-in resources store (engine::ResourceStore).
#include "resources/resources_loader_base.h"

class ResourcesLoaderDefault : public ResourcesLoaderBase {
 public:
  using ResourcesLoaderBase::Load;

  Asset Load(const std::string& path, AssetKind kind) override;
  // Pictures only: the rest loads fast enough on the frame.
  void Prefetch(const std::string& path, AssetKind kind) override;
  // Scene objects and components are destroyed; stored assets are released.
  void Unload(const Asset& asset) override;
  // The sprites stored for the picture at path without its extension (the texture is not used).
  std::vector<engine::Sprite> ExtractSprites(const std::string& path, const engine::TexturePtr& texture) override;

  // The built-in store's asset, shared by the loaders that defer to it.
  static Asset LoadFromStore(const std::string& path, AssetKind kind, const char* who);
  static void UnloadFromStore(const Asset& asset);
};
