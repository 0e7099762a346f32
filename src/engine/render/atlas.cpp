/*
 * Builds an atlas, one texture with named rectangles on it, either by packing separate pictures or
 * from a sheet made earlier. Load reads a JSON description and chooses the way: it gathers
 * pictures for Pack, which decodes, places and draws them onto a new sheet, or it loads the named
 * texture and checks every rectangle against it. Both ways end in FromSheet, which ties the
 * sprites to the texture. A picture or sprite entry that fails gives a null atlas, not a partly
 * filled one.
 */
#include "engine/render/atlas.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/render/texture_cache.h"

namespace engine {
namespace fs = std::filesystem;
using nlohmann::json;

// Packs in shelves, left to right and then downwards, on a sheet whose width is a power of two and
// whose height is just what is used. With padding 1, 10x10 and 20x5 take 12x12 and 22x7, an area
// of 298, so width 16 is too small and 32 is tried. The first lands at (1, 1); the second would
// end at 34, so it opens a shelf at y 12 and lands at (1, 13). The sheet is 32x19.
PackResult PackRectangles(const std::vector<glm::ivec2>& sizes, int padding, int maxSize) {
  PackResult result;
  result.positions.assign(sizes.size(), glm::ivec2(0));
  if (sizes.empty()) {
    result.ok = true;
    return result;
  }
  std::vector<size_t> order(sizes.size());
  std::iota(order.begin(), order.end(), 0);
  // Tallest first keeps shelves tight; ties by width, then input order, so packing is stable.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    if (sizes[a].y != sizes[b].y) return sizes[a].y > sizes[b].y;
    return sizes[a].x > sizes[b].x;
  });
  long long area = 0;
  int widest = 0;
  for (auto s : sizes) {
    area += static_cast<long long>(s.x + 2 * padding) * (s.y + 2 * padding);
    widest = std::max(widest, s.x + 2 * padding);
  }
  // The search starts at the first power of two that is wide enough for the widest picture and
  // whose square covers the padded area. If that already exceeds maxSize, the loop below never
  // runs and the result is not ok.
  int width = 16;
  while (static_cast<long long>(width) * width < area || width < widest) width *= 2;
  for (; width <= maxSize; width *= 2) {
    int x = 0, y = 0, shelf = 0;
    for (size_t i : order) {
      const glm::ivec2 s = sizes[i] + glm::ivec2(2 * padding);
      // The new shelf starts below the tallest picture of the last one. The width is at least the
      // widest padded picture, so a picture always fits on an empty shelf.
      if (x + s.x > width) {
        y += shelf;
        x = 0;
        shelf = 0;
      }
      // The stored position is the picture's own corner, inside its padding, so neighbours on a
      // shelf are twice the padding apart.
      result.positions[i] = {x + padding, y + padding};
      x += s.x;
      shelf = std::max(shelf, s.y);
    }
    const int height = y + shelf;
    // Only the height needs testing, as the loop bounds the width. A sheet that is too tall is
    // laid out again at double the width.
    if (height <= maxSize) {
      result.ok = true;
      result.size = {width, height};
      return result;
    }
  }
  result.positions.clear();
  return result;
}

std::shared_ptr<Atlas> Atlas::FromSheet(std::string name, TexturePtr texture, std::vector<Sprite> sprites) {
  auto atlas = std::make_shared<Atlas>();
  atlas->_name = std::move(name);
  atlas->_texture = texture;
  for (auto& s : sprites) {
    s.texture = texture;
    // No source size means an untrimmed sprite, as large as its rect, whose z and w are width and
    // height.
    if (s.sourceSize == glm::ivec2(0)) s.sourceSize = {s.rect.z, s.rect.w};
    // A later sprite replaces an earlier one of the same name. std::move is only a cast, so s.name
    // is still whole when it serves as the key.
    atlas->_sprites[s.name] = std::move(s);
  }
  return atlas;
}

// The pointer leads into the atlas, so it must not be used after the atlas is gone.
const Sprite* Atlas::Find(const std::string& spriteName) const {
  auto it = _sprites.find(spriteName);
  return it == _sprites.end() ? nullptr : &it->second;
}

std::vector<std::string> Atlas::SpriteNames() const {
  std::vector<std::string> out;
  out.reserve(_sprites.size());
  for (auto& [name, _] : _sprites) out.push_back(name);
  return out;
}

std::shared_ptr<Atlas> Atlas::Pack(TextureCache& cache, std::string name, const std::vector<Picture>& pictures,
                                   const PackOptions& options) {
  struct Item {
    std::string file;
    glm::ivec2 svgSize;
  };
  std::vector<Item> items;
  std::vector<SurfacePtr> surfaces;
  std::vector<glm::ivec2> sizes;
  for (const auto& p : pictures) {
    // A negative width marks a picture without a size of its own, which takes the size set for the
    // whole pack.
    Item item{cache.Resolve(p.path), p.svgSize.x < 0 ? options.svgSize : p.svgSize};
    SurfacePtr s = item.file.empty() ? nullptr : ConvertToRgba(DecodePicture(item.file, item.svgSize).get());
    if (!s) {
      LogError("Atlas::Pack: '" + name + "': cannot load '" + p.path + "'");
      return nullptr;
    }
    sizes.push_back({s->w, s->h});
    surfaces.push_back(std::move(s));
    items.push_back(std::move(item));
  }
  const PackResult packed = PackRectangles(sizes, options.padding, options.maxSize);
  if (!packed.ok) {
    LogError("Atlas::Pack: '" + name + "': pictures do not fit in " + std::to_string(options.maxSize) + " pixels");
    return nullptr;
  }
  // The layout is captured by value because rebuild carries this lambda beyond the call, and a
  // rebuilt sheet must put each picture exactly where the sprites' rects point.
  auto compose = [packed](const std::vector<SurfacePtr>& parts) {
    SurfacePtr sheet(SDL_CreateRGBSurfaceWithFormat(0, std::max(packed.size.x, 1), std::max(packed.size.y, 1), 32,
                                                    SDL_PIXELFORMAT_RGBA32));
    if (!sheet) return sheet;
    // Cleared to transparent, which is what the padding between the pictures stays.
    SDL_FillRect(sheet.get(), nullptr, 0);
    for (size_t i = 0; i < parts.size(); ++i) {
      // Pixels must be copied, not blended: half-transparent white blended onto the empty sheet
      // would come out as half-transparent grey.
      SDL_SetSurfaceBlendMode(parts[i].get(), SDL_BLENDMODE_NONE);
      SDL_Rect dst{packed.positions[i].x, packed.positions[i].y, parts[i]->w, parts[i]->h};
      SDL_BlitSurface(parts[i].get(), nullptr, sheet.get(), &dst);
    }
    return sheet;
  };
  SurfacePtr sheet = compose(surfaces);
  if (!sheet) return nullptr;
  // Rebuilding (for the greyscale look) decodes the files again instead of keeping the pixels.
  auto rebuild = [items, compose]() -> SurfacePtr {
    std::vector<SurfacePtr> parts;
    for (const auto& it : items) {
      SurfacePtr s = ConvertToRgba(DecodePicture(it.file, it.svgSize).get());
      if (!s) return nullptr;
      parts.push_back(std::move(s));
    }
    return compose(parts);
  };
  TexturePtr texture = Texture::FromSurface(cache.Device(), sheet.get(), name, rebuild);
  if (!texture) return nullptr;
  std::vector<Sprite> sprites;
  // Index i means the same picture in pictures, sizes and positions, because the loading loop
  // above gives up on a failure instead of skipping a picture.
  for (size_t i = 0; i < pictures.size(); ++i) {
    Sprite s;
    s.name = pictures[i].name;
    s.rect = {packed.positions[i].x, packed.positions[i].y, sizes[i].x, sizes[i].y};
    s.pivot = pictures[i].pivot;
    s.border = pictures[i].border;
    s.pixelsPerUnit = options.pixelsPerUnit;
    s.sourceSize = sizes[i];
    sprites.push_back(std::move(s));
  }
  return FromSheet(std::move(name), std::move(texture), std::move(sprites));
}

namespace {
// Takes only files directly in the folder ending in lowercase .png or .svg, and names each by its
// stem. star.png and star.svg therefore share the name "star", and after sorting the .svg comes
// later and wins in FromSheet.
std::vector<Atlas::Picture> FolderPictures(TextureCache& cache, const std::string& folder) {
  std::vector<Atlas::Picture> out;
  std::error_code ec;
  const fs::path dir = cache.PathInRoot(folder);
  // With an error code, a folder that cannot be opened gives an empty range instead of an
  // exception, and the error is logged after the loop.
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    if (!entry.is_regular_file()) continue;
    const std::string ext = entry.path().extension().string();
    if (ext != ".png" && ext != ".svg") continue;
    out.push_back({entry.path().stem().string(), entry.path().string()});
  }
  if (ec) LogError("Atlas::PackFolder: cannot list '" + dir.string() + "'");
  // Directory order is not stable across machines; the sheet must be.
  std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.path < b.path; });
  return out;
}

// A missing key counts as success and leaves out untouched, so callers put their defaults there
// first. On false, some numbers may already have been replaced, so the values must not be used.
// out must have room for n.
bool ReadVec(const json& j, const char* key, int n, float* out, const std::string& where) {
  if (!j.contains(key)) return true;
  const json& v = j[key];
  if (!v.is_array() || static_cast<int>(v.size()) != n) {
    LogError("Atlas::Load: " + where + "." + key + " must be an array of " + std::to_string(n) + " numbers");
    return false;
  }
  for (int i = 0; i < n; ++i) {
    if (!v[i].is_number()) {
      LogError("Atlas::Load: " + where + "." + key + " must be an array of " + std::to_string(n) + " numbers");
      return false;
    }
    out[i] = v[i].get<float>();
  }
  return true;
}
}  // namespace

std::shared_ptr<Atlas> Atlas::PackFolder(TextureCache& cache, const std::string& folder, const PackOptions& options) {
  auto pictures = FolderPictures(cache, folder);
  if (pictures.empty()) {
    LogError("Atlas::PackFolder: no pictures in '" + folder + "'");
    return nullptr;
  }
  return Pack(cache, folder, pictures, options);
}

std::shared_ptr<Atlas> Atlas::Load(TextureCache& cache, const std::string& path) {
  std::string file = cache.PathInRoot(path);
  // The ending is appended, not swapped: "ui.v2" becomes "ui.v2.json".
  if (fs::path(file).extension() != ".json") file += ".json";
  std::ifstream in(file);
  if (!in) {
    LogError("Atlas::Load: no atlas at '" + file + "'");
    return nullptr;
  }
  std::stringstream text;
  text << in.rdbuf();
  const json doc = json::parse(text.str(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    LogError("Atlas::Load: '" + file + "' is not a JSON object");
    return nullptr;
  }
  const fs::path dir = fs::path(file).parent_path();
  float ppu = 1.0f;
  if (doc.contains("pixelsPerUnit")) {
    if (!doc["pixelsPerUnit"].is_number()) {
      LogError("Atlas::Load: '" + file + "': pixelsPerUnit must be a number");
      return nullptr;
    }
    ppu = doc["pixelsPerUnit"].get<float>();
  }

  // A sheet packed ahead (the content build does) beside its pack description is taken as it is.
  const bool prepared = doc.contains("texture") && doc.contains("sprites");
  if (doc.contains("pack") && !prepared) {
    const json& pack = doc["pack"];
    if (!pack.is_object()) {
      LogError("Atlas::Load: '" + file + "': pack must be an object");
      return nullptr;
    }
    PackOptions options;
    options.pixelsPerUnit = ppu;
    float svg[2] = {0, 0};
    if (!ReadVec(pack, "svgSize", 2, svg, file + ": pack")) return nullptr;
    options.svgSize = {static_cast<int>(svg[0]), static_cast<int>(svg[1])};
    if (pack.contains("padding")) {
      // Pictures are a few hundred pixels: a wider gap is a mistake, and a huge one overflows
      // the packer's sums.
      constexpr int MaxPadding = 64;
      const json& padding = pack["padding"];
      // The type is checked first, because get throws on a string, and the range is checked in 64
      // bits, because 4294967297 would narrow to 1 and pass.
      if (!padding.is_number_integer() || padding.get<int64_t>() < 0 || padding.get<int64_t>() > MaxPadding) {
        LogError("Atlas::Load: '" + file + "': pack.padding must be a whole number from 0 to " +
                 std::to_string(MaxPadding) + ", got " + padding.dump());
        return nullptr;
      }
      options.padding = padding.get<int>();
    }
    std::vector<Picture> pictures;
    // Folder and picture paths are joined to the JSON file's own folder. The folder is read first
    // so that the pictures listed below can replace its entries.
    if (pack.contains("folder") && pack["folder"].is_string())
      pictures = FolderPictures(cache, (dir / pack["folder"].get<std::string>()).string());
    if (pack.contains("pictures")) {
      if (!pack["pictures"].is_array()) {
        LogError("Atlas::Load: '" + file + "': pack.pictures must be an array");
        return nullptr;
      }
      for (size_t i = 0; i < pack["pictures"].size(); ++i) {
        const json& pj = pack["pictures"][i];
        const std::string where = file + ": pack.pictures[" + std::to_string(i) + "]";
        if (!pj.is_object() || !pj.contains("path") || !pj["path"].is_string()) {
          LogError("Atlas::Load: " + where + " needs a path");
          return nullptr;
        }
        Picture p;
        p.path = (dir / pj["path"].get<std::string>()).string();
        p.name = pj.contains("name") && pj["name"].is_string() ? pj["name"].get<std::string>()
                                                              : fs::path(p.path).stem().string();
        // The -1 survives when svgSize is absent and makes Pack use the pack's size; the pivot
        // defaults to the centre.
        float size[2] = {-1, -1}, pivot[2] = {0.5f, 0.5f}, border[4] = {0, 0, 0, 0};
        if (!ReadVec(pj, "svgSize", 2, size, where) || !ReadVec(pj, "pivot", 2, pivot, where) ||
            !ReadVec(pj, "border", 4, border, where))
          return nullptr;
        p.svgSize = {static_cast<int>(size[0]), static_cast<int>(size[1])};
        p.pivot = {pivot[0], pivot[1]};
        p.border = {static_cast<int>(border[0]), static_cast<int>(border[1]), static_cast<int>(border[2]),
                    static_cast<int>(border[3])};
        // A listed picture refines a folder entry of the same name.
        std::erase_if(pictures, [&](const Picture& q) { return q.name == p.name; });
        // The erase above also covers listed pictures, so the last one listed under a name stays.
        pictures.push_back(std::move(p));
      }
    }
    if (pictures.empty()) {
      LogError("Atlas::Load: '" + file + "': nothing to pack");
      return nullptr;
    }
    return Pack(cache, path, pictures, options);
  }

  if (!doc.contains("texture") || !doc["texture"].is_string() || !doc.contains("sprites") ||
      !doc["sprites"].is_object()) {
    LogError("Atlas::Load: '" + file + "' needs \"texture\" (string) and \"sprites\" (object), or \"pack\"");
    return nullptr;
  }
  // At the file's own size: SDL's software triangle drawing (sliced and turned sprites) read past
  // a sheet kept at the screen's scale and crashed.
  TexturePtr texture = cache.Load((dir / doc["texture"].get<std::string>()).string(), {0, 0}, true);
  if (!texture) return nullptr;
  std::vector<Sprite> sprites;
  for (const auto& [name, sj] : doc["sprites"].items()) {
    const std::string where = file + ": sprites." + name;
    float rect[4] = {-1, -1, -1, -1}, pivot[2] = {0.5f, 0.5f}, source[2] = {0, 0}, offset[2] = {0, 0},
          border[4] = {0, 0, 0, 0};
    if (!sj.is_object() || !sj.contains("rect")) {
      LogError("Atlas::Load: " + where + " needs a rect");
      return nullptr;
    }
    if (!ReadVec(sj, "rect", 4, rect, where) || !ReadVec(sj, "pivot", 2, pivot, where) ||
        !ReadVec(sj, "sourceSize", 2, source, where) || !ReadVec(sj, "trimOffset", 2, offset, where) ||
        !ReadVec(sj, "border", 4, border, where))
      return nullptr;
    Sprite s;
    s.name = name;
    s.rect = {static_cast<int>(rect[0]), static_cast<int>(rect[1]), static_cast<int>(rect[2]),
              static_cast<int>(rect[3])};
    // A rect may touch the far edge: on a sheet 256 wide, x 192 with width 64 ends at 256 and
    // passes, while x 193 fails. Empty rects are refused as well.
    if (s.rect.x < 0 || s.rect.y < 0 || s.rect.z <= 0 || s.rect.w <= 0 || s.rect.x + s.rect.z > texture->Width() ||
        s.rect.y + s.rect.w > texture->Height()) {
      LogError("Atlas::Load: " + where + ".rect lies outside the " + std::to_string(texture->Width()) + "x" +
               std::to_string(texture->Height()) + " sheet");
      return nullptr;
    }
    s.pivot = {pivot[0], pivot[1]};
    // A width of 0, the default, or less means no source size was given, and the sprite counts as
    // untrimmed.
    s.sourceSize = source[0] > 0 ? glm::ivec2(source[0], source[1]) : glm::ivec2(s.rect.z, s.rect.w);
    s.trimOffset = {static_cast<int>(offset[0]), static_cast<int>(offset[1])};
    s.border = {static_cast<int>(border[0]), static_cast<int>(border[1]), static_cast<int>(border[2]),
                static_cast<int>(border[3])};
    s.pixelsPerUnit = ppu;
    sprites.push_back(std::move(s));
  }
  return FromSheet(path, std::move(texture), std::move(sprites));
}

}  // namespace engine
