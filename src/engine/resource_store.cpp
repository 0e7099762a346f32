/*
 * Serves typed assets by path while holding no state of its own. Loads start with Allowed;
 * pictures, atlases and data files are then looked for on disk, so an absent one gives a quiet
 * null. What passes comes from the texture cache or the audio system, except data files, which are
 * read afresh on each call. Releases look the owning cache up again at that moment.
 */
#include "engine/resource_store.h"

#include <filesystem>

#include <SDL.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/log.h"
#include "engine/render/atlas.h"
#include "engine/render/render_device.h"
#include "engine/render/texture_cache.h"
#include "engine/resources.h"
#include "engine/scene.h"

namespace engine {
namespace {
// The operation name only labels the log line. Release and UnloadUnused ask for the device
// directly and stay silent without one.
TextureCache* Cache(const char* operation) {
  RenderDevice* device = RenderDevice::Main();
  if (!device) {
    LogError(std::string("ResourceStore::") + operation + ": no render device");
    return nullptr;
  }
  return &device->Textures();
}

AudioSystem* Audio() {
  Scene* scene = Scene::Current();
  return scene ? scene->GetSystem<AudioSystem>() : nullptr;
}

// Resolve() logs the refusal; an empty path is simply absent.
bool Allowed(const std::string& path) { return !path.empty() && !Resources::Resolve(path).empty(); }

// Pictures and atlases resolve against the device's folder, like everything the cache loads.
bool HasAtlasDescription(TextureCache& cache, const std::string& path) {
  // The suffix is added, not swapped: "ui/cards.png" looks for "ui/cards.png.json", while
  // "ui/cards.json" is taken as it stands.
  std::string file = cache.PathInRoot(path);
  if (std::filesystem::path(file).extension() != ".json") file += ".json";
  std::error_code ec;
  return std::filesystem::is_regular_file(file, ec);
}

// Null means the file could not be opened; an empty file gives an asset with empty text.
std::shared_ptr<TextAsset> ReadFile(const std::string& file) {
  SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
  if (!rw) return nullptr;
  auto asset = std::make_shared<TextAsset>();
  asset->name = std::filesystem::path(file).stem().string();
  char buffer[16384];
  size_t n;
  while ((n = SDL_RWread(rw, buffer, 1, sizeof buffer)) > 0) asset->text.append(buffer, n);
  SDL_RWclose(rw);
  return asset;
}
}  // namespace

TexturePtr ResourceStore::LoadTexture(const std::string& path) {
  if (!Allowed(path)) return nullptr;
  TextureCache* cache = Cache("LoadTexture");
  // Load logs an error for a missing picture; asking Resolve first keeps an absent one silent.
  if (!cache || cache->Resolve(path).empty()) return nullptr;
  return cache->Load(path);
}

void ResourceStore::PrefetchTexture(const std::string& path) {
  if (!Allowed(path)) return;
  // Size and exactness stay at the defaults LoadTexture uses, so both reach the same key ("a.png"
  // becomes "a.png@0x0") and, at an unchanged picture scale, the decoded pixels are used instead
  // of being decoded again.
  if (TextureCache* cache = Cache("PrefetchTexture")) cache->Prefetch(path);
}

std::shared_ptr<Atlas> ResourceStore::LoadAtlas(const std::string& path) {
  if (!Allowed(path)) return nullptr;
  TextureCache* cache = Cache("LoadAtlas");
  if (!cache || !HasAtlasDescription(*cache, path)) return nullptr;
  return cache->LoadAtlas(path);
}

std::vector<Sprite> ResourceStore::LoadSprites(const std::string& path) {
  std::vector<Sprite> sprites;
  if (!Allowed(path)) return sprites;
  TextureCache* cache = Cache("LoadSprites");
  if (!cache) return sprites;
  if (HasAtlasDescription(*cache, path)) {
    // An atlas that fails to load falls through to the whole picture; one that loads without
    // sprites returns the empty list.
    if (auto atlas = LoadAtlas(path)) {
      for (const std::string& name : atlas->SpriteNames()) sprites.push_back(*atlas->Find(name));
      return sprites;
    }
  }
  if (TexturePtr texture = LoadTexture(path)) {
    Sprite whole = Sprite::WholeTexture(texture);
    whole.name = std::filesystem::path(path).stem().string();
    sprites.push_back(std::move(whole));
  }
  return sprites;
}

std::shared_ptr<TextAsset> ResourceStore::LoadText(const std::string& path) {
  if (!Allowed(path)) return nullptr;
  const std::string file = Resources::FindFile(path, {"", ".json", ".txt"});
  return file.empty() ? nullptr : ReadFile(file);
}

std::shared_ptr<TextAsset> ResourceStore::LoadData(const std::string& path) {
  if (!Allowed(path)) return nullptr;
  const std::string file = Resources::FindFile(path, {""});
  return file.empty() ? nullptr : ReadFile(file);
}

std::shared_ptr<AudioClip> ResourceStore::LoadClip(const std::string& path) {
  if (!Allowed(path)) return nullptr;
  AudioSystem* audio = Audio();
  if (!audio) {
    LogError("ResourceStore::LoadClip: the scene has no audio system for '" + path + "'");
    return nullptr;
  }
  auto clip = audio->LoadClip(path);
  return clip && clip->IsLoaded() ? clip : nullptr;
}

// Find matches the entry of size {0, 0}, but Unload then forgets every size cached under that
// path.
void ResourceStore::Release(const TexturePtr& texture) {
  if (!texture) return;
  RenderDevice* device = RenderDevice::Main();
  // Only the cache's own entry: a texture made elsewhere under the same name leaves it alone.
  if (device && device->Textures().Find(texture->Name()) == texture) device->Textures().Unload(texture->Name());
}

void ResourceStore::Release(const std::shared_ptr<Atlas>& atlas) {
  if (!atlas) return;
  if (RenderDevice* device = RenderDevice::Main()) device->Textures().Unload(atlas->Name());
}

void ResourceStore::Release(const std::shared_ptr<AudioClip>& clip) {
  if (!clip) return;
  AudioSystem* audio = Audio();
  // IsCached comes first so that LoadClip runs only for a path already cached. A clip that is not
  // the cache's own is released by itself, leaving the entry under its path alone.
  if (audio && audio->IsCached(clip->Path()) && audio->LoadClip(clip->Path()) == clip) {
    audio->UnloadClip(clip->Path());
  } else {
    clip->Release();
  }
}

size_t ResourceStore::UnloadUnused() {
  size_t freed = 0;
  if (RenderDevice* device = RenderDevice::Main()) freed += device->Textures().UnloadUnused();
  if (AudioSystem* audio = Audio()) freed += audio->UnloadUnused();
  return freed;
}

}  // namespace engine
