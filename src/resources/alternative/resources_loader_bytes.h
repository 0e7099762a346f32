#pragma once
// Pictures stored as their encoded files (PNG, JPEG, ...) and decoded at run time, with sprite
// rectangles, pixels per unit and wrap mode read from the picture's editor metadata when it is
// shipped beside it (docs/sprite_metadata.md). Every other asset comes from the built-in store.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "resources/resources_loader_base.h"

class ResourcesLoaderBytes : public ResourcesLoaderBase {
 public:
  using ResourcesLoaderBase::Load;

  // Tried in this order after the path (which has no extension).
  static constexpr const char* CandidateExtensions[] = {".png", ".jpg", ".jpeg", ".bmp", ".tif", ".tga", ".psd"};

  // Textures: the one ExtractSprites cut for path, else a new texture decoded from the first
  // candidate file, which the caller owns and hands to Unload.
  Asset Load(const std::string& path, AssetKind kind) override;
  // A texture cut by ExtractSprites drops its cache entry; anything else is released.
  void Unload(const Asset& asset) override;
  // The sprites of the metadata's sprite list, else one sprite over the whole texture; kept with
  // the texture under path until Unload is given that texture.
  std::vector<engine::Sprite> ExtractSprites(const std::string& path, const engine::TexturePtr& texture) override;

  // The decoded texture of path, not cached; null (with a log line) when no candidate exists.
  static engine::TexturePtr DecodeTexture(const std::string& path);
  static size_t CachedCount() { return _texturesFromBytes.size(); }
  static void ClearCache() { _texturesFromBytes.clear(); }

 private:
  static std::map<std::string, std::pair<engine::TexturePtr, std::vector<engine::Sprite>>> _texturesFromBytes;
};
