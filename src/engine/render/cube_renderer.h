#pragma once
// A textured cube (the letter cubes): six faces of a unit cube centred on the object, each with
// its own picture and colour. Faces turned away from the camera are culled, so the cube needs no
// depth buffer.
#include <array>

#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace engine {

enum class CubeFace { Front, Back, Top, Bottom, Right, Left };  // front faces -z (the camera)

class CubeRenderer : public Renderer {
 public:
  struct Face {
    Sprite sprite;  // no texture: a plain colour
    glm::vec4 color{1.0f};
  };
  const char* TypeName() const override { return "CubeRenderer"; }

  const Face& GetFace(CubeFace f) const { return _faces[static_cast<int>(f)]; }
  void SetFace(CubeFace f, Face face) { _faces[static_cast<int>(f)] = std::move(face); }
  void SetFaceSprite(CubeFace f, Sprite s) { _faces[static_cast<int>(f)].sprite = std::move(s); }
  void SetFaceColor(CubeFace f, const glm::vec4& c) { _faces[static_cast<int>(f)].color = c; }
  float Size() const { return _size; }
  void SetSize(float s) { _size = s; }

  bool CullsBackFaces() const override { return true; }
  void BuildDrawQuads(std::vector<DrawQuad>& out, RenderDevice& device) override;

 private:
  std::array<Face, 6> _faces;
  float _size = 1.0f;
};

}  // namespace engine
