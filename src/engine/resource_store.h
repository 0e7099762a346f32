#pragma once
// The built-in resources store: assets of the resources folder by type and path, through the
// caches that own them (pictures and atlases in the main device's texture cache, clips in the
// current scene's audio system). Every path is checked first: one that leaves the folder is
// refused with a log line and loads nothing.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace engine {

class Atlas;
class AudioClip;

// A data file: text, JSON, or the raw bytes of any file.
struct TextAsset {
  std::string name;  // the file name without folders and extension
  std::string text;  // the file's bytes as read
};

class ResourceStore {
 public:
  // A picture (".png", ".svg" tried when the path has none), cached; null when absent.
  static TexturePtr LoadTexture(const std::string& path);
  // Decodes what LoadTexture(path) would load on a worker, ahead of it (TextureCache::Prefetch).
  static void PrefetchTexture(const std::string& path);
  // An atlas by its description (docs/atlas_format.md), cached; null when absent.
  static std::shared_ptr<Atlas> LoadAtlas(const std::string& path);
  // The sprites of a picture: those of the atlas described at path + ".json" when there is one,
  // else the whole picture at path as one sprite named after its file; empty when neither exists.
  static std::vector<Sprite> LoadSprites(const std::string& path);
  // A data file, tried as given and with ".json" and ".txt"; null when absent.
  static std::shared_ptr<TextAsset> LoadText(const std::string& path);
  // The bytes of the file at exactly path (no extension added); null when absent.
  static std::shared_ptr<TextAsset> LoadData(const std::string& path);
  // A clip of the current scene's audio system; null when absent or when it fails to load.
  static std::shared_ptr<AudioClip> LoadClip(const std::string& path);

  // Releasing forgets the cache's entry (holders keep what they hold); a clip is also freed now.
  static void Release(const TexturePtr& texture);
  static void Release(const std::shared_ptr<Atlas>& atlas);
  static void Release(const std::shared_ptr<AudioClip>& clip);
  // Forgets every cached picture, atlas and clip that nothing else holds; returns how many.
  static size_t UnloadUnused();
};

}  // namespace engine
