/*
 * Loads one texture by one of two routes, chosen by the type of the current loader: decoding the
 * encoded file here, or asking the built-in store. Decoded textures are kept in a static list, and
 * UnloadAsset uses that list to tell them from store assets. A texture from LoadBytes therefore
 * stays alive until it is passed to UnloadAsset, even if no caller holds it.
 */
#include "resources/alternative/resources_wrapper.h"

#include <algorithm>
#include <filesystem>

#include <SDL_image.h>

#include "engine/log.h"
#include "engine/render/render_device.h"
#include "resources/alternative/resources_loader_bytes.h"
#include "resources/resources_loader_default.h"

std::vector<engine::TexturePtr> ResourcesWrapper::_texturesFromBytes;

Asset ResourcesWrapper::Load(const std::string& path, TextureFormat textureFormat, FilterMode filterMode) {
  if (dynamic_cast<ResourcesLoaderBytes*>(&ResourcesLoaderBase::Current())) {
    // The null pointer is turned into an empty asset, so callers can test for failure the same way
    // on both routes.
    if (auto texture = LoadBytes(path, textureFormat, filterMode)) return texture;
    return {};
  }
  return ResourcesLoaderDefault::LoadFromStore(path, AssetKind::Texture, "ResourcesWrapper.Load");
}

engine::TexturePtr ResourcesWrapper::LoadBytes(const std::string& path, TextureFormat textureFormat,
                                               FilterMode filterMode) {
  if (!ResourcesLoaderBase::IsPathAllowed(path, "ResourcesWrapper.LoadBytes")) return nullptr;
  auto data = engine::ResourceStore::LoadData(path);
  // The exact path is tried first: "ui/icon" is looked up as it stands and then as "ui/icon.png".
  if (!data) data = engine::ResourceStore::LoadData(path + ".png");
  if (!data) return nullptr;
  engine::RenderDevice* device = engine::RenderDevice::Main();
  if (!device) {
    engine::LogError("ResourcesWrapper.LoadBytes: no render device for '" + path + "'");
    return nullptr;
  }
  // SDL reads straight from this memory without copying it, so data must stay alive until decoding
  // is done. The 1 passed to IMG_Load_RW makes it close the stream, also when decoding fails.
  SDL_RWops* rw = SDL_RWFromConstMem(data->text.data(), static_cast<int>(data->text.size()));
  engine::SurfacePtr decoded(rw ? IMG_Load_RW(rw, 1) : nullptr);
  if (!decoded) {
    engine::LogError("ResourcesWrapper.LoadBytes: cannot decode '" + path + "': " + IMG_GetError());
    return nullptr;
  }
  const Uint32 format = textureFormat == TextureFormat::RGBA32 ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_ARGB32;
  engine::SurfacePtr surface(SDL_ConvertSurfaceFormat(decoded.get(), format, 0));
  if (!surface) return nullptr;
  auto texture = engine::Texture::FromSurface(*device, surface.get(), std::filesystem::path(path).stem().string());
  if (!texture) return nullptr;
  if (SDL_Texture* native = texture->Native())
    SDL_SetTextureScaleMode(native, filterMode == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  _texturesFromBytes.push_back(texture);
  return texture;
}

void ResourcesWrapper::UnloadAsset(const Asset& asset) {
  if (std::holds_alternative<std::monostate>(asset)) return;
  if (auto* texture = std::get_if<engine::TexturePtr>(&asset)) {
    auto it = std::find(_texturesFromBytes.begin(), _texturesFromBytes.end(), *texture);
    if (it != _texturesFromBytes.end()) {
      // This drops the list's reference only; the texture itself lives on while someone else holds
      // it. Returning here keeps it from being released to the store, which did not supply it.
      _texturesFromBytes.erase(it);
      return;
    }
  }
  ResourcesLoaderDefault::UnloadFromStore(asset);
}
