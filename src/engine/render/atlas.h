#pragma once
// Named sprites on one texture. Either a prepared sprite sheet with JSON metadata, or packed at
// load time from separate pictures (the content ships SVG/PNG files and the engine makes the
// sheet). Both are described in docs/atlas_format.md.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/sprite.h"

namespace engine {

class TextureCache;

struct PackResult {
  bool ok = false;
  glm::ivec2 size{0};
  std::vector<glm::ivec2> positions;  // top-left of each input rectangle, in input order
};
// Shelf packing of rectangles into the smallest power-of-two-wide sheet it finds, with `padding`
// pixels around each one. Fails when they do not fit in maxSize x maxSize.
PackResult PackRectangles(const std::vector<glm::ivec2>& sizes, int padding, int maxSize);

class Atlas {
 public:
  struct Picture {
    std::string name;
    std::string path;            // as TextureCache resolves it
    glm::ivec2 svgSize{-1, -1};  // -1: the pack's default size
    glm::vec2 pivot{0.5f, 0.5f};
    glm::ivec4 border{0};
  };
  struct PackOptions {
    int padding = 2;
    int maxSize = 4096;
    glm::ivec2 svgSize{0, 0};  // default size of vector pictures
    float pixelsPerUnit = 1.0f;
  };

  // From a JSON description (".json" may be left off), either form.
  static std::shared_ptr<Atlas> Load(TextureCache& cache, const std::string& path);
  static std::shared_ptr<Atlas> FromSheet(std::string name, TexturePtr texture, std::vector<Sprite> sprites);
  static std::shared_ptr<Atlas> Pack(TextureCache& cache, std::string name, const std::vector<Picture>& pictures,
                                     const PackOptions& options);
  // Every picture of the folder (".png", ".svg"), named by file name without extension.
  static std::shared_ptr<Atlas> PackFolder(TextureCache& cache, const std::string& folder,
                                           const PackOptions& options);

  const std::string& Name() const { return _name; }
  const TexturePtr& GetTexture() const { return _texture; }
  const Sprite* Find(const std::string& spriteName) const;
  std::vector<std::string> SpriteNames() const;
  size_t Count() const { return _sprites.size(); }

 private:
  std::string _name;
  TexturePtr _texture;
  std::map<std::string, Sprite> _sprites;
};

}  // namespace engine
