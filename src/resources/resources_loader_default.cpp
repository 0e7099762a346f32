/*
 * Serves loads, releases and sprite queries from the engine's built-in store. The instance methods
 * Load and Unload only forward to two static functions, so another loader can take the same route
 * and pass its own name for the log. Load, Prefetch and ExtractSprites check the path before they
 * touch the store, and a refused path gives an empty result.
 */
#include "resources/resources_loader_default.h"

#include "engine/component.h"
#include "engine/scene.h"
#include "engine/scene_object.h"

Asset ResourcesLoaderDefault::LoadFromStore(const std::string& path, AssetKind kind, const char* who) {
  if (!IsPathAllowed(path, who)) return {};
  // A store miss breaks out of the switch and ends in the empty variant, not in a typed null
  // pointer, so the typed Load finds no matching alternative and returns null.
  switch (kind) {
    case AssetKind::Texture:
      if (auto t = engine::ResourceStore::LoadTexture(path)) return t;
      break;
    case AssetKind::Text:
      if (auto t = engine::ResourceStore::LoadText(path)) return t;
      break;
    case AssetKind::AudioClip:
      if (auto c = engine::ResourceStore::LoadClip(path)) return c;
      break;
    case AssetKind::Atlas:
      if (auto a = engine::ResourceStore::LoadAtlas(path)) return a;
      break;
  }
  return {};
}

void ResourcesLoaderDefault::Prefetch(const std::string& path, AssetKind kind) {
  if (kind == AssetKind::Texture && IsPathAllowed(path, "ResourcesLoaderDefault::Prefetch"))
    engine::ResourceStore::PrefetchTexture(path);
}

void ResourcesLoaderDefault::UnloadFromStore(const Asset& asset) {
  if (auto* object = std::get_if<engine::Handle<engine::SceneObject>>(&asset)) {
    // The handle gives null once its object has gone, and then there is nothing left to destroy.
    if (engine::SceneObject* o = object->Get()) o->GetScene()->Destroy(o);
  } else if (auto* component = std::get_if<engine::Handle<engine::Component>>(&asset)) {
    // A component that belongs to no scene is left alone, since the scene is what destroys it.
    if (engine::Component* c = component->Get(); c && c->GetScene()) c->GetScene()->Destroy(c);
  } else if (auto* texture = std::get_if<engine::TexturePtr>(&asset)) {
    engine::ResourceStore::Release(*texture);
  } else if (auto* clip = std::get_if<std::shared_ptr<engine::AudioClip>>(&asset)) {
    engine::ResourceStore::Release(*clip);
  } else if (auto* atlas = std::get_if<std::shared_ptr<engine::Atlas>>(&asset)) {
    engine::ResourceStore::Release(*atlas);
  }
  // Text assets are not cached: dropping the last reference frees them.
}

Asset ResourcesLoaderDefault::Load(const std::string& path, AssetKind kind) {
  return LoadFromStore(path, kind, "ResourcesLoaderDefault.Load");
}

void ResourcesLoaderDefault::Unload(const Asset& asset) { UnloadFromStore(asset); }

std::vector<engine::Sprite> ResourcesLoaderDefault::ExtractSprites(const std::string& path,
                                                                   const engine::TexturePtr& texture) {
  if (!IsPathAllowed(path, "ResourcesLoaderDefault.ExtractSprites")) return {};
  // The lookup key also has its separators normalised, so "Images\\Cat.png" asks the store for
  // "Images/Cat".
  return engine::ResourceStore::LoadSprites(PathWithoutExtension(path));
}
