#include "engine/render/texture_cache.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <utility>

#include <SDL_image.h>
#include <nlohmann/json.hpp>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/log.h"
#include "engine/render/atlas.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}
bool IsPictureExtension(const std::string& ext) {
  static const char* known[] = {".png", ".qoi", ".svg", ".jpg", ".jpeg", ".bmp", ".webp", ".tga"};
  const std::string e = Lower(ext);
  return std::any_of(std::begin(known), std::end(known), [&](const char* k) { return e == k; });
}

// No picture of the game is larger; a header that claims more (a damaged or hostile file) would
// make the decoder ask for gigabytes.
constexpr uint32_t MaxPictureSide = 8192;

// The width and height a PNG or QOI file's header claims; nothing when it is neither.
std::optional<std::pair<uint32_t, uint32_t>> HeaderSize(const std::string& file) {
  unsigned char header[24];
  SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
  if (!rw) return std::nullopt;
  const size_t read = SDL_RWread(rw, header, 1, sizeof header);
  SDL_RWclose(rw);
  auto big = [&](int at) {
    return (uint32_t{header[at]} << 24) | (uint32_t{header[at + 1]} << 16) | (uint32_t{header[at + 2]} << 8) |
           uint32_t{header[at + 3]};
  };
  if (read >= 14 && std::memcmp(header, "qoif", 4) == 0) return std::make_pair(big(4), big(8));
  static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (read != sizeof header || std::memcmp(header, signature, 8) != 0 || std::memcmp(header + 12, "IHDR", 4) != 0)
    return std::nullopt;
  return std::make_pair(big(16), big(20));
}
}  // namespace

SurfacePtr DecodePicture(const std::string& file, glm::ivec2 svgSize) {
  if (auto size = HeaderSize(file); size && (size->first > MaxPictureSide || size->second > MaxPictureSide)) {
    IMG_SetError("its header claims %ux%u pixels, more than %u a side; not decoded", size->first, size->second,
                 MaxPictureSide);
    return nullptr;
  }
  if (Lower(fs::path(file).extension().string()) == ".svg") {
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) return nullptr;
    SurfacePtr s(IMG_LoadSizedSVG_RW(rw, std::max(svgSize.x, 0), std::max(svgSize.y, 0)));
    SDL_RWclose(rw);
    return s;
  }
  return SurfacePtr(IMG_Load(file.c_str()));
}

TextureCache::TextureCache(RenderDevice& device) : _device(device) {
#ifdef __GLIBC__
  // Pictures are the largest blocks the game allocates, decoded on workers and freed on this
  // thread. glibc raises its mmap threshold after the first such block is freed, and from then
  // on keeps them in per-thread heaps that never shrink: a road would end with every page's
  // pixels still resident. A fixed threshold keeps every large buffer in its own mapping and
  // returns it to the system when freed.
  static std::once_flag fixed;
  std::call_once(fixed, [] { mallopt(M_MMAP_THRESHOLD, 256 * 1024); });
#endif
}

TextureCache::~TextureCache() = default;

std::string TextureCache::Key(const std::string& path, glm::ivec2 size) {
  return path + "@" + std::to_string(size.x) + "x" + std::to_string(size.y);
}

std::string TextureCache::PathInRoot(const std::string& path) const {
  if (path.empty()) return path;
  const fs::path p(path);
  if (p.is_absolute() || _device.ResourcesRoot().empty()) return path;
  return (fs::path(_device.ResourcesRoot()) / p).string();
}

std::string TextureCache::Resolve(const std::string& path) const {
  if (path.empty()) return {};
  const std::string full = PathInRoot(path);
  std::vector<std::string> candidates;
  if (IsPictureExtension(fs::path(full).extension().string())) candidates.push_back(full);
  // A QOI copy beside a PNG is the content build's quick-to-decode one (the splash): it wins.
  candidates.push_back(full + ".qoi");
  candidates.push_back(full + ".png");
  candidates.push_back(full + ".svg");
  candidates.push_back(full);
  std::error_code ec;
  for (const auto& c : candidates)
    if (fs::is_regular_file(c, ec)) return c;
  return {};
}

SurfacePtr TextureCache::LoadSurface(const std::string& path, glm::ivec2 svgSize) const {
  const std::string file = Resolve(path);
  if (file.empty()) {
    LogError("TextureCache::Load: no picture at '" + path + "'");
    return nullptr;
  }
  SurfacePtr s = DecodePicture(file, svgSize);
  if (!s) LogError("TextureCache::Load: cannot decode '" + file + "': " + IMG_GetError());
  return s;
}

TexturePtr TextureCache::Find(const std::string& path, glm::ivec2 svgSize) const {
  auto it = _textures.find(Key(path, svgSize));
  return it == _textures.end() ? nullptr : it->second;
}

glm::ivec2 TextureCache::ScaledSizeAt(glm::ivec2 size, float scale) {
  // Small pictures (icons, pieces drawn larger than their pixels) gain little and could blur.
  constexpr int SmallestScaled = 256 * 256;
  if (scale >= 1.0f || scale <= 0.0f || size.x * size.y < SmallestScaled) return size;
  auto side = [&](int n) { return std::max(1, static_cast<int>(std::ceil(static_cast<float>(n) * scale))); };
  return {side(size.x), side(size.y)};
}

// Touches no member: it runs on a worker for Prefetch.
TextureCache::Decoded TextureCache::DecodeKept(const std::string& file, glm::ivec2 svgSize, bool exact, float scale) {
  Decoded d;
  d.file = file;
  d.surface = DecodePicture(file, svgSize);
  if (!d.surface) {
    d.error = "cannot decode '" + file + "': " + IMG_GetError();
    return d;
  }
  d.own = {d.surface->w, d.surface->h};
  d.kept = exact ? d.own : ScaledSizeAt(d.own, scale);
  if (d.kept != d.own) {
    d.surface = ScaleSurface(d.surface.get(), d.kept.x, d.kept.y);
    if (!d.surface) d.error = "cannot scale '" + file + "': " + SDL_GetError();
  }
  return d;
}

void TextureCache::Prefetch(const std::string& path, glm::ivec2 svgSize, bool exact) {
  const std::string key = Key(path, svgSize);
  if (_textures.contains(key) || _ahead.contains(key)) return;
  const std::string file = Resolve(path);
  if (file.empty()) return;
  Ahead ahead;
  ahead.exact = exact;
  ahead.scale = _pictureScale;
  ahead.decoded = std::async(std::launch::async, [file, svgSize, exact, scale = _pictureScale] {
    Decoded d = DecodeKept(file, svgSize, exact, scale);
    // SDL keeps a thread's error text until told to let it go; this thread is not one of its own.
    SDL_TLSCleanup();
    return d;
  });
  _ahead.emplace(key, std::move(ahead));
}

void TextureCache::PrefetchAtlas(const std::string& path) {
  if (path.empty() || _atlases.contains(path)) return;
  std::string file = PathInRoot(path);
  if (fs::path(file).extension() != ".json") file += ".json";
  // The description is small; its sheet is what takes long.
  std::ifstream in(file);
  if (!in) return;
  std::stringstream text;
  text << in.rdbuf();
  const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
  if (!doc.is_object() || !doc.contains("texture") || !doc["texture"].is_string() || !doc.contains("sprites")) return;
  // As the atlas loads it: at the file's own size.
  Prefetch((fs::path(file).parent_path() / doc["texture"].get<std::string>()).string(), {0, 0}, true);
}

bool TextureCache::IsPrefetched(const std::string& path, glm::ivec2 svgSize) const {
  auto it = _ahead.find(Key(path, svgSize));
  return it != _ahead.end() && it->second.decoded.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

size_t TextureCache::DropPrefetched() {
  const size_t n = _ahead.size();
  if (n == 0) return 0;
  // A page's worth of pixels, some perhaps still decoding: waited for and freed on a worker.
  std::erase_if(_freeing, [](const std::future<void>& f) {
    return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  });
  _freeing.push_back(std::async(std::launch::async, [dropped = std::move(_ahead)]() mutable { dropped.clear(); }));
  _ahead.clear();
  return n;
}

TexturePtr TextureCache::Load(const std::string& path, glm::ivec2 svgSize, bool exact) {
  const std::string key = Key(path, svgSize);
  if (auto it = _textures.find(key); it != _textures.end()) {
    ++_hits;
    return it->second;
  }
  ++_misses;
  std::optional<Decoded> decoded;
  if (auto ahead = _ahead.find(key); ahead != _ahead.end()) {
    // Usually done long ago; else the rest of its decoding. Decoded for another use, it is redone.
    Decoded d = ahead->second.decoded.get();
    const bool fits = ahead->second.exact == exact && ahead->second.scale == _pictureScale;
    _ahead.erase(ahead);
    if (fits) decoded = std::move(d);
  }
  if (!decoded) {
    const std::string file = Resolve(path);
    if (file.empty()) {
      LogError("TextureCache::Load: no picture at '" + path + "'");
      return nullptr;
    }
    decoded = DecodeKept(file, svgSize, exact, _pictureScale);
  }
  if (!decoded->surface) {
    LogError("TextureCache::Load: " + decoded->error);
    return nullptr;
  }
  // The rebuilt pixels (greyscale) come at the size kept.
  auto source = [file = decoded->file, svgSize, own = decoded->own, kept = decoded->kept]() -> SurfacePtr {
    SurfacePtr s = DecodePicture(file, svgSize);
    if (s && kept != own) s = ScaleSurface(s.get(), kept.x, kept.y);
    return s;
  };
  TexturePtr t = Texture::FromSurface(_device, decoded->surface.get(), path, source, decoded->own);
  if (!t) return nullptr;
  _textures[key] = t;
  _keyPaths[key] = path;
  return t;
}

bool TextureCache::Unload(const std::string& path) {
  bool any = _atlases.erase(path) > 0;
  for (auto it = _keyPaths.begin(); it != _keyPaths.end();) {
    if (it->second == path) {
      _textures.erase(it->first);
      it = _keyPaths.erase(it);
      any = true;
    } else {
      ++it;
    }
  }
  return any;
}

size_t TextureCache::UnloadUnused() {
  size_t n = 0;
  for (auto it = _atlases.begin(); it != _atlases.end();) {
    if (it->second.use_count() == 1) {
      it = _atlases.erase(it);
      ++n;
    } else {
      ++it;
    }
  }
  for (auto it = _textures.begin(); it != _textures.end();) {
    if (it->second.use_count() == 1) {
      _keyPaths.erase(it->first);
      it = _textures.erase(it);
      ++n;
    } else {
      ++it;
    }
  }
  return n;
}

size_t TextureCache::PixelBytes() const {
  size_t bytes = 0;
  for (const auto& [key, texture] : _textures)
    if (texture) bytes += size_t{4} * static_cast<size_t>(texture->PixelWidth()) * static_cast<size_t>(texture->PixelHeight());
  return bytes;
}

void TextureCache::Clear() {
  _ahead.clear();
  _atlases.clear();
  _textures.clear();
  _keyPaths.clear();
}

std::shared_ptr<Atlas> TextureCache::LoadAtlas(const std::string& path) {
  if (auto it = _atlases.find(path); it != _atlases.end()) {
    ++_hits;
    return it->second;
  }
  ++_misses;
  auto atlas = Atlas::Load(*this, path);
  if (atlas) _atlases[path] = atlas;
  return atlas;
}

}  // namespace engine
