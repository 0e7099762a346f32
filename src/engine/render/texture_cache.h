#pragma once
// Pictures by path, loaded once. Paths are relative to the device's resources root (absolute
// paths are taken as given). A path without an extension is tried as ".qoi" (decodes several times
// faster than a PNG; the content build writes one for the pictures shown first), ".png", then
// ".svg", then as given, so content can switch formats without touching the scenes. SVGs are rendered at a
// requested pixel size; each size is its own entry.
#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/render_device.h"
#include "engine/render/texture.h"

namespace engine {

class Atlas;

class TextureCache {
 public:
  explicit TextureCache(RenderDevice& device);
  ~TextureCache();

  // svgSize: pixel size for vector pictures; {0, 0} is the picture's own size, one zero side keeps
  // the aspect ratio, and with both sides given the picture fits inside them (aspect kept).
  // Ignored for bitmaps. Null (and a log line) when nothing loads. A large bitmap is decoded at
  // the picture scale (below) unless `exact` (sheets whose sprites are cut by pixel rectangles).
  TexturePtr Load(const std::string& path, glm::ivec2 svgSize = {0, 0}, bool exact = false);
  // Decodes (and scales) the picture Load(path, svgSize, exact) would make on a worker thread, so
  // that the Load that follows only uploads it (textures are made on this thread). Nothing when
  // it is cached, on its way, or no file is found; a failure is told by that Load.
  void Prefetch(const std::string& path, glm::ivec2 svgSize = {0, 0}, bool exact = false);
  size_t PrefetchingCount() const { return _ahead.size(); }
  bool IsPrefetching(const std::string& path, glm::ivec2 svgSize = {0, 0}) const {
    return _ahead.contains(Key(path, svgSize));
  }
  // Prefetch for the sheet of the atlas LoadAtlas(path) would load (a sheet packed by the content
  // build; one packed at load is left to LoadAtlas).
  void PrefetchAtlas(const std::string& path);
  // Decoded ahead and waiting for its Load.
  bool IsPrefetched(const std::string& path, glm::ivec2 svgSize = {0, 0}) const;
  // Frees the pictures decoded ahead that no Load has taken (waiting for those still decoding).
  size_t DropPrefetched();
  // Only what is cached; never touches the disk.
  TexturePtr Find(const std::string& path, glm::ivec2 svgSize = {0, 0}) const;
  // Forgets every size of the path (and atlases of that path); holders keep their pictures.
  bool Unload(const std::string& path);
  // Forgets what nothing outside the cache holds any more.
  size_t UnloadUnused();
  void Clear();

  // Screen pixels per picture pixel for pictures drawn at their own size: below 1 a large bitmap
  // is kept that much smaller (a 2340x1080 background is 1733x800 on a screen 800 pixels high).
  // It never enlarges. Pictures loaded before a change keep the scale they were loaded at.
  void SetPictureScale(float scale) { _pictureScale = scale; }
  float PictureScale() const { return _pictureScale; }
  // The pixel size a bitmap of that size is kept at.
  glm::ivec2 ScaledSize(glm::ivec2 size) const { return ScaledSizeAt(size, _pictureScale); }
  size_t Count() const { return _textures.size(); }
  // What the cached pictures hold, at four bytes a pixel (what the renderer keeps of them).
  size_t PixelBytes() const;
  // Every cached picture with the path it was asked for.
  template <class Fn>
  void ForEach(Fn&& fn) const {
    for (const auto& [key, texture] : _textures)
      if (auto it = _keyPaths.find(key); it != _keyPaths.end() && texture) fn(it->second, *texture);
  }
  uint64_t Hits() const { return _hits; }
  uint64_t Misses() const { return _misses; }

  // The file a path names (extension search applied), or empty when none exists.
  std::string Resolve(const std::string& path) const;
  // Decodes without caching or uploading (atlas packing, greyscale rebuilds).
  SurfacePtr LoadSurface(const std::string& path, glm::ivec2 svgSize = {0, 0}) const;

  // The path joined to the resources root (absolute paths unchanged); no extension search.
  std::string PathInRoot(const std::string& path) const;

  // Atlases by the path of their JSON description (see docs/atlas_format.md), loaded once.
  std::shared_ptr<Atlas> LoadAtlas(const std::string& path);

  RenderDevice& Device() { return _device; }

 private:
  static std::string Key(const std::string& path, glm::ivec2 size);
  static glm::ivec2 ScaledSizeAt(glm::ivec2 size, float scale);

  // A picture decoded and brought to the size it is kept at, by Load or ahead of it.
  struct Decoded {
    SurfacePtr surface;
    std::string file;
    glm::ivec2 own{0, 0};   // the picture's own size
    glm::ivec2 kept{0, 0};  // the surface's
    std::string error;      // why there is no surface
  };
  static Decoded DecodeKept(const std::string& file, glm::ivec2 svgSize, bool exact, float scale);
  struct Ahead {
    std::future<Decoded> decoded;
    bool exact = false;
    float scale = 1.0f;
  };

  RenderDevice& _device;
  std::unordered_map<std::string, TexturePtr> _textures;
  std::unordered_map<std::string, std::string> _keyPaths;  // key -> requested path
  std::unordered_map<std::string, std::shared_ptr<Atlas>> _atlases;
  std::unordered_map<std::string, Ahead> _ahead;  // by key
  std::vector<std::future<void>> _freeing;         // pictures dropped, being freed
  float _pictureScale = 1.0f;
  uint64_t _hits = 0;
  uint64_t _misses = 0;
};

// Decodes a file by its extension: SVG at a size (see TextureCache::Load), else any bitmap.
SurfacePtr DecodePicture(const std::string& file, glm::ivec2 svgSize = {0, 0});

}  // namespace engine
