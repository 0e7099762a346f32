#pragma once
// The application's resource loader: every load by path goes through the one the entry point
// chose by its load type (built-in store, encoded bytes, asset packages). Callers ask for an
// asset of a type at a path below the resources folder, for the sprites cut from a texture, and
// hand back what they no longer need.
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/handle.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/resource_store.h"

namespace engine {
class Atlas;
class AudioClip;
class Component;
class SceneObject;
}  // namespace engine

class AssetBundle;
class NavigationControllerBase;

using TextAsset = engine::TextAsset;

// The kinds of asset a loader hands out.
enum class AssetKind { Texture, Text, AudioClip, Atlas };

// One loaded asset of any kind, as Unload takes it back. Scene objects and components are handed
// in by handle: they may have gone already.
using Asset = std::variant<std::monostate, engine::TexturePtr, std::shared_ptr<TextAsset>,
                           std::shared_ptr<engine::AudioClip>, std::shared_ptr<engine::Atlas>,
                           std::shared_ptr<AssetBundle>, engine::Handle<engine::SceneObject>,
                           engine::Handle<engine::Component>>;

template <class T>
struct AssetKindOf;
template <>
struct AssetKindOf<engine::Texture> {
  static constexpr AssetKind Value = AssetKind::Texture;
};
template <>
struct AssetKindOf<TextAsset> {
  static constexpr AssetKind Value = AssetKind::Text;
};
template <>
struct AssetKindOf<engine::AudioClip> {
  static constexpr AssetKind Value = AssetKind::AudioClip;
};
template <>
struct AssetKindOf<engine::Atlas> {
  static constexpr AssetKind Value = AssetKind::Atlas;
};

class ResourcesLoaderBase {
 public:
  virtual ~ResourcesLoaderBase() = default;

  // The asset of type T (engine::Texture, TextAsset, engine::AudioClip, engine::Atlas) at path,
  // or null.
  template <class T>
  std::shared_ptr<T> Load(const std::string& path) {
    Asset asset = Load(path, AssetKindOf<T>::Value);
    if (auto* found = std::get_if<std::shared_ptr<T>>(&asset)) return *found;
    return nullptr;
  }

  virtual Asset Load(const std::string& path, AssetKind kind) = 0;
  // Starts decoding what Load(path, kind) will hand out, off the frame; a loader that cannot
  // decode ahead does nothing and loads in Load.
  virtual void Prefetch(const std::string& path, AssetKind kind) {}
  virtual void Unload(const Asset& asset) = 0;
  virtual std::vector<engine::Sprite> ExtractSprites(const std::string& path, const engine::TexturePtr& texture) = 0;
  // Start-up hands over the navigation controller once it exists.
  virtual void SetNavigationController(NavigationControllerBase* navigationController) {}
  // Releases every loaded asset that nothing references any more.
  virtual void UnloadUnusedAssets();

  // The loader of a load type (0 built-in store, 1 encoded bytes, 2 asset packages; anything else
  // the built-in store).
  static std::shared_ptr<ResourcesLoaderBase> Create(int loadType);
  // The application's loader: the one start-up registered, else a built-in store loader.
  static ResourcesLoaderBase& Current();
  static void SetCurrent(std::shared_ptr<ResourcesLoaderBase> loader);

  // False (with a log line naming the loader) for a path that would leave the resources folder.
  static bool IsPathAllowed(const std::string& path, const char* who);
};

// The directory of path, "/", and its file name without extension, with "/" as the separator
// ("Images\\Cat.png" -> "Images/Cat"). A path without a directory gives just the name.
std::string PathWithoutExtension(const std::string& path);
