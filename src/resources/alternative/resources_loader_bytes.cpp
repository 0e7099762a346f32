/*
 * Decodes encoded pictures from the resource store into textures and cuts sprites from them by
 * their metadata. Load gives a texture that is not cached yet; passing it to ExtractSprites stores
 * it with its sprites under the path, and later Loads of that path return this same texture.
 * Unload takes the entry out again. Asset kinds other than textures go straight to the default
 * loader.
 */
#include "resources/alternative/resources_loader_bytes.h"

#include <filesystem>

#include <SDL_image.h>

#include "engine/log.h"
#include "engine/render/render_device.h"
#include "resources/alternative/yaml_parser.h"
#include "resources/resources_loader_default.h"

// Static, so all loader instances share it. ExtractSprites is the one place that adds entries.
std::map<std::string, std::pair<engine::TexturePtr, std::vector<engine::Sprite>>>
    ResourcesLoaderBytes::_texturesFromBytes;

namespace {
std::string FileName(const std::string& path) { return std::filesystem::path(path).stem().string(); }

// SDL reads the bytes in place, so data must outlive the decoding. The 1 makes IMG_Load_RW close
// the stream even on failure; empty data gives no stream and so a null surface.
engine::SurfacePtr DecodeBytes(const std::shared_ptr<TextAsset>& data) {
  SDL_RWops* rw = SDL_RWFromConstMem(data->text.data(), static_cast<int>(data->text.size()));
  return engine::SurfacePtr(rw ? IMG_Load_RW(rw, 1) : nullptr);
}
}  // namespace

engine::TexturePtr ResourcesLoaderBytes::DecodeTexture(const std::string& path) {
  if (!IsPathAllowed(path, "ResourcesLoaderBytes.Load")) return nullptr;
  std::shared_ptr<TextAsset> data;
  for (const char* extension : CandidateExtensions) {
    // The first file that exists decides: for "images/cat" a cat.png hides a cat.jpg, and if the
    // PNG cannot be decoded the JPEG is not tried.
    if ((data = engine::ResourceStore::LoadData(path + extension))) break;
  }
  if (!data) {
    engine::LogError("Incorrect asset name:" + path);
    return nullptr;
  }
  engine::RenderDevice* device = engine::RenderDevice::Main();
  if (!device) {
    engine::LogError("ResourcesLoaderBytes.Load: no render device for '" + path + "'");
    return nullptr;
  }
  engine::SurfacePtr surface = DecodeBytes(data);
  if (!surface) {
    engine::LogError("ResourcesLoaderBytes.Load: cannot decode '" + path + "': " + IMG_GetError());
    return nullptr;
  }
  // The bytes stay with the texture so that derived looks (greyscale) can rebuild its pixels.
  auto texture = engine::Texture::FromSurface(*device, surface.get(), FileName(path), [data] { return DecodeBytes(data); });
  if (!texture) return nullptr;
  if (SDL_Texture* native = texture->Native()) SDL_SetTextureScaleMode(native, SDL_ScaleModeLinear);
  // The wrap mode is looked up under the ".png" metadata name whatever the picture's format.
  auto meta = engine::ResourceStore::LoadData(path + ".png.meta");
  texture->SetWrapMode(meta ? YAMLParser::ParseWrapMode(meta->text) : engine::TextureWrapMode::Clamp);
  return texture;
}

// Two Loads of a path without an ExtractSprites between them decode the picture twice and give
// separate textures.
Asset ResourcesLoaderBytes::Load(const std::string& path, AssetKind kind) {
  if (kind != AssetKind::Texture) return ResourcesLoaderDefault::LoadFromStore(path, kind, "ResourcesLoaderBytes.Load");
  if (auto it = _texturesFromBytes.find(path); it != _texturesFromBytes.end()) return it->second.first;
  if (auto texture = DecodeTexture(path)) return texture;
  return {};
}

// The texture is matched by identity, since the asset does not carry its path. A cached one is
// only dropped from the map and does not go on to the store.
void ResourcesLoaderBytes::Unload(const Asset& asset) {
  if (auto* texture = std::get_if<engine::TexturePtr>(&asset); texture && *texture) {
    for (auto it = _texturesFromBytes.begin(); it != _texturesFromBytes.end(); ++it) {
      if (it->second.first == *texture) {
        _texturesFromBytes.erase(it);
        return;
      }
    }
  }
  ResourcesLoaderDefault::UnloadFromStore(asset);
}

std::vector<engine::Sprite> ResourcesLoaderBytes::ExtractSprites(const std::string& path,
                                                                 const engine::TexturePtr& texture) {
  // For a path already cut, the texture argument is ignored and the stored sprites are returned.
  if (auto it = _texturesFromBytes.find(path); it != _texturesFromBytes.end()) return it->second.second;
  if (!IsPathAllowed(path, "ResourcesLoaderBytes.ExtractSprites")) return {};
  if (!texture) {
    engine::LogError("ResourcesLoaderBytes.ExtractSprites: no texture for '" + path + "'");
    return {};
  }
  std::optional<std::vector<SpriteInfo>> infos;
  for (const char* extension : CandidateExtensions) {
    auto meta = engine::ResourceStore::LoadData(path + std::string(extension) + ".meta");
    if (!meta) continue;
    // Metadata without a sprite list lets the search go on to the next extension. A list that is
    // present but empty ends it and yields no sprites.
    if ((infos = YAMLParser::ParseSpritesRect(meta->text))) break;
  }
  std::vector<engine::Sprite> sprites;
  if (infos) {
    for (const SpriteInfo& info : *infos) {
      engine::Sprite sprite;
      sprite.name = info.Name;
      sprite.texture = texture;
      // Metadata measures y up from the bottom edge; sprites from the top.
      const int width = static_cast<int>(info.Rect.width), height = static_cast<int>(info.Rect.height);
      // In a texture 256 high, a metadata rect with y 32 and height 64 starts at 256 - 32 - 64 =
      // 160 from the top.
      sprite.rect = {static_cast<int>(info.Rect.x), texture->Height() - static_cast<int>(info.Rect.y) - height, width,
                     height};
      sprite.sourceSize = {width, height};
      sprite.pivot = {0.5f, 0.5f};
      sprite.pixelsPerUnit = info.Size;
      // Pixels per unit must be positive. The message spells out the 100, so keep it in step with
      // DefaultSpriteSize.
      if (info.Size <= 0.0f) {
        engine::LogError("ResourcesLoaderBytes.ExtractSprites: sprite '" + info.Name + "' of '" + path +
                         "' has no spritePixelsToUnits; using 100");
        sprite.pixelsPerUnit = YAMLParser::DefaultSpriteSize;
      }
      sprites.push_back(std::move(sprite));
    }
  } else {
    auto meta = engine::ResourceStore::LoadData(path + ".meta");
    engine::Sprite whole = engine::Sprite::WholeTexture(
        texture, meta ? YAMLParser::ParseSpriteSize(meta->text) : YAMLParser::DefaultSpriteSize);
    whole.name = FileName(path);
    sprites.push_back(std::move(whole));
  }
  // From here on the cache holds references to the texture until Unload or ClearCache.
  _texturesFromBytes[path] = {texture, sprites};
  return sprites;
}
