#pragma once
// Base of the scene's non-widget drawables (sprites, meshes). Drawn by every camera that sees the
// object's layer, ordered by sorting order, then farther first, then creation.
#include <vector>

#include "engine/component.h"
#include "engine/render/draw_quad.h"

namespace engine {

class RenderDevice;

class Renderer : public Component {
 public:
  Renderer();
  const char* TypeName() const override { return "Renderer"; }

  int SortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order) { _sortingOrder = order; }
  uint64_t CreationIndex() const { return _creationIndex; }

  // Quads in the object's local space.
  virtual void BuildDrawQuads(std::vector<DrawQuad>& out, RenderDevice& device) = 0;
  // Convex closed shapes hide their far side by dropping faces turned away from the camera.
  virtual bool CullsBackFaces() const { return false; }

 private:
  int _sortingOrder = 0;
  uint64_t _creationIndex;
};

}  // namespace engine
