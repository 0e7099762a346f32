#pragma once
// Single-texture loading for ResourcesLoaderDeprecated: decoded from the encoded file when the
// application loads bytes, else from the built-in store; and the matching release.
#include <string>
#include <vector>

#include "engine/render/texture.h"
#include "resources/resources_loader_base.h"

enum class TextureFormat { RGBA32, ARGB32 };
enum class FilterMode { Point, Bilinear, Trilinear };

class ResourcesWrapper {
 public:
  static Asset Load(const std::string& path, TextureFormat textureFormat, FilterMode filterMode);
  // The encoded file at path, or at path + ".png"; null when neither exists or it cannot be decoded.
  static engine::TexturePtr LoadBytes(const std::string& path, TextureFormat textureFormat, FilterMode filterMode);
  // A texture decoded here is forgotten; anything else is released from the store.
  static void UnloadAsset(const Asset& asset);

  static size_t DecodedCount() { return _texturesFromBytes.size(); }

 private:
  static std::vector<engine::TexturePtr> _texturesFromBytes;
};
