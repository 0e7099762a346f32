/*
 * Reads a package manifest into a list of entries, then loads single files from the package folder
 * on demand. Open touches none of the listed files, so a missing picture shows up at its first
 * load. The loaders look the name up among the entries, let its extension decide what it may be
 * loaded as, and keep textures, texts and clips in _loaded under the asset name. Once Unload has
 * run, both load methods give empty results for good.
 */
#include "resources/alternative/asset_bundle.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/ascii.h"
#include "engine/log.h"
#include "engine/render/atlas.h"
#include "engine/render/render_device.h"
#include "engine/render/texture_cache.h"
#include "engine/resource_store.h"
#include "engine/resources.h"
#include "engine/scene.h"

namespace fs = std::filesystem;

namespace {
enum class FileKind { Picture, Sound, Text };
// Goes by the lower-cased extension alone, so "Cat.PNG" is a picture. An extension in neither
// list, or none, counts as text.
FileKind KindOfFile(const std::string& name) {
  const std::string ext = engine::AsciiLower(fs::path(name).extension().string());
  for (const char* e : {".png", ".jpg", ".jpeg", ".bmp", ".tga", ".tif", ".svg"})
    if (ext == e) return FileKind::Picture;
  for (const char* e : {".ogg", ".wav", ".mp3", ".flac"})
    if (ext == e) return FileKind::Sound;
  return FileKind::Text;
}

// Takes exactly four JSON integers; 10.0 is refused because it parses as a float. On failure rect
// may already hold the first values, so the caller must drop it.
bool ReadRect(const nlohmann::json& value, glm::ivec4& rect) {
  if (!value.is_array() || value.size() != 4) return false;
  for (int i = 0; i < 4; ++i) {
    if (!value[i].is_number_integer()) return false;
    rect[i] = value[i].get<int>();
  }
  return true;
}
}  // namespace

std::shared_ptr<AssetBundle> AssetBundle::Open(const std::string& folder, const std::string& name) {
  const fs::path manifest = fs::path(folder) / (name + ".manifest");
  std::ifstream in(manifest);
  if (!in) {
    engine::LogError("AssetBundle: no manifest '" + manifest.string() + "'");
    return nullptr;
  }
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions turned off, parse reports bad JSON as a discarded value, which the next check
  // catches.
  const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("assets") || !doc["assets"].is_array()) {
    engine::LogError("AssetBundle: '" + manifest.string() + "' is not a manifest (an object with an \"assets\" array)");
    return nullptr;
  }
  auto bundle = std::shared_ptr<AssetBundle>(new AssetBundle());
  bundle->_name = name;
  bundle->_folder = (fs::path(folder) / name).string();
  for (const auto& item : doc["assets"]) {
    Entry entry;
    if (item.is_string()) {
      entry.name = item.get<std::string>();
    } else if (item.is_object() && item.contains("name") && item["name"].is_string()) {
      entry.name = item["name"].get<std::string>();
      if (item.contains("sprites")) {
        const auto& sprites = item["sprites"];
        if (!sprites.is_object()) {
          engine::LogError("AssetBundle: '" + manifest.string() + "': sprites of '" + entry.name + "' must be an object");
          return nullptr;
        }
        // Set even for an empty object: such a picture yields no sprites, while one without the
        // key yields a single whole sprite.
        entry.hasSprites = true;
        // nlohmann::json keeps object keys sorted, so the sprites end up in name order, not in the
        // order written in the manifest.
        for (const auto& [spriteName, rect] : sprites.items()) {
          engine::Sprite sprite;
          sprite.name = spriteName;
          if (!ReadRect(rect, sprite.rect)) {
            engine::LogError("AssetBundle: '" + manifest.string() + "': sprite '" + spriteName +
                             "' needs a rect [x, y, width, height]");
            return nullptr;
          }
          // A rect of [10, 20, 64, 32] gives a source size of 64 by 32.
          sprite.sourceSize = {sprite.rect.z, sprite.rect.w};
          entry.sprites.push_back(std::move(sprite));
        }
      }
    } else {
      engine::LogError("AssetBundle: '" + manifest.string() + "': each asset is a name or an object with a name");
      return nullptr;
    }
    // Lookups compare exactly, so callers must pass lower-case names: "Images/Cat.png" in the
    // manifest is found, and opened on disk, as "images/cat.png".
    entry.name = engine::AsciiLower(entry.name);
    // The name is later joined to the package folder, where an absolute or ".." path would lead
    // out of it. One refused name rejects the whole manifest.
    if (!engine::Resources::IsSafeRelativePath(entry.name)) {
      engine::LogError("AssetBundle: '" + manifest.string() + "': refused the asset name '" + entry.name + "'");
      return nullptr;
    }
    bundle->_assetNames.push_back(entry.name);
    bundle->_entries.push_back(std::move(entry));
  }
  return bundle;
}

// With duplicate names the first entry wins. The pointer stays valid as long as the bundle,
// because _entries is filled only in Open.
const AssetBundle::Entry* AssetBundle::FindEntry(const std::string& assetName) const {
  for (const Entry& e : _entries)
    if (e.name == assetName) return &e;
  return nullptr;
}

std::string AssetBundle::FileOf(const std::string& assetName) const { return (fs::path(_folder) / assetName).string(); }

// A failure is not remembered, so the next call tries the file again. Callers check the name and
// the file kind first.
engine::TexturePtr AssetBundle::LoadPicture(const std::string& assetName) {
  if (auto it = _loaded.find(assetName); it != _loaded.end())
    if (auto* t = std::get_if<engine::TexturePtr>(&it->second)) return *t;
  engine::RenderDevice* device = engine::RenderDevice::Main();
  if (!device) {
    engine::LogError("AssetBundle: no render device for '" + assetName + "'");
    return nullptr;
  }
  const std::string file = FileOf(assetName);
  engine::SurfacePtr surface = engine::DecodePicture(file);
  if (!surface) {
    engine::LogError("AssetBundle " + _name + ": cannot decode '" + assetName + "': " + IMG_GetError());
    return nullptr;
  }
  // The texture is named after the bare file, "cat" for "images/cat.png". The callback holds its
  // own copy of the path, so it can decode the picture again without the bundle.
  auto texture = engine::Texture::FromSurface(*device, surface.get(), fs::path(assetName).stem().string(),
                                              [file] { return engine::DecodePicture(file); });
  if (texture) _loaded[assetName] = texture;
  return texture;
}

Asset AssetBundle::LoadAsset(const std::string& assetName, AssetKind kind) {
  if (_unloaded || !FindEntry(assetName)) return {};
  const FileKind fileKind = KindOfFile(assetName);
  switch (kind) {
    case AssetKind::Texture:
      if (fileKind != FileKind::Picture) return {};
      if (auto t = LoadPicture(assetName)) return t;
      return {};
    case AssetKind::Atlas: {
      if (fileKind != FileKind::Picture) return {};
      auto sprites = LoadAssetWithSubAssets(assetName);
      if (sprites.empty()) return {};
      return engine::Atlas::FromSheet(assetName, sprites.front().texture, std::move(sprites));
    }
    case AssetKind::Text: {
      if (fileKind != FileKind::Text) return {};
      if (auto it = _loaded.find(assetName); it != _loaded.end()) return it->second;
      // Binary mode keeps the text's line endings as they are stored.
      std::ifstream in(FileOf(assetName), std::ios::binary);
      if (!in) return {};
      std::stringstream text;
      text << in.rdbuf();
      auto asset = std::make_shared<TextAsset>(TextAsset{fs::path(assetName).stem().string(), text.str()});
      _loaded[assetName] = asset;
      return asset;
    }
    case AssetKind::AudioClip: {
      if (fileKind != FileKind::Sound) return {};
      engine::Scene* scene = engine::Scene::Current();
      engine::AudioSystem* audio = scene ? scene->GetSystem<engine::AudioSystem>() : nullptr;
      if (!audio) {
        engine::LogError("AssetBundle: the scene has no audio system for '" + assetName + "'");
        return {};
      }
      std::error_code ec;
      // The overload with an error code keeps a failing path lookup from throwing.
      auto clip = audio->LoadClip(fs::absolute(FileOf(assetName), ec).string());
      if (!clip || !clip->IsLoaded()) return {};
      // Kept here so that Unload(true) can find the clip and release it.
      _loaded[assetName] = clip;
      return clip;
    }
  }
  return {};
}

std::vector<engine::Sprite> AssetBundle::LoadAssetWithSubAssets(const std::string& assetName) {
  const Entry* entry = _unloaded ? nullptr : FindEntry(assetName);
  if (!entry || KindOfFile(assetName) != FileKind::Picture) return {};
  engine::TexturePtr texture = LoadPicture(assetName);
  if (!texture) return {};
  if (!entry->hasSprites) {
    engine::Sprite whole = engine::Sprite::WholeTexture(texture);
    whole.name = texture->Name();
    return {whole};
  }
  // Works on a copy, so the entry's own sprites stay without a texture and do not keep the picture
  // alive.
  std::vector<engine::Sprite> sprites = entry->sprites;
  for (auto& s : sprites) s.texture = texture;
  return sprites;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
  if (unloadAllLoadedObjects) {
    for (auto& [name, asset] : _loaded)
      if (auto* clip = std::get_if<std::shared_ptr<engine::AudioClip>>(&asset)) engine::ResourceStore::Release(*clip);
  }
  // The map is emptied in both cases, so after Unload(false) a later Unload(true) has no clips
  // left to release.
  _loaded.clear();
  _unloaded = true;
}
