#pragma once
// The base of every drawn interface element: a rectangle of integer size in UI units around a
// pivot, with depth, colour and alpha. Widgets belong to the nearest WidgetPanel above them; they
// draw in panel depth order, then widget depth order.
#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/render/draw_quad.h"

namespace engine {

class WidgetPanel;
class RenderDevice;

enum class Pivot { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
// The pivot as a fraction of the rectangle, (0, 0) bottom-left, (1, 1) top-right.
glm::vec2 PivotFraction(Pivot p);

class Widget : public Component {
 public:
  Widget();
  const char* TypeName() const override { return "Widget"; }

  int Width() const { return _width; }
  int Height() const { return _height; }
  void SetWidth(int w);
  void SetHeight(int h);
  void SetSize(int w, int h) {
    SetWidth(w);
    SetHeight(h);
  }
  int MinWidth() const { return _minWidth; }
  int MinHeight() const { return _minHeight; }
  void SetMinSize(int w, int h);

  int Depth() const { return _depth; }
  void SetDepth(int d);
  Pivot GetPivot() const { return _pivot; }
  void SetPivot(Pivot p);

  // Colour with its own alpha; Alpha() is the colour's alpha.
  const glm::vec4& Color() const { return _color; }
  void SetColor(const glm::vec4& c);
  float Alpha() const { return _color.a; }
  void SetAlpha(float a);
  // Alpha multiplied by the alphas of every panel above.
  float FinalAlpha() const;

  // Corners in world space: bottom-left, top-left, top-right, bottom-right.
  std::array<glm::vec3, 4> WorldCorners() const;
  // Local rectangle (UI units, relative to the object's origin): x, y of bottom-left, width, height.
  glm::vec4 LocalRect() const;

  // Asks the toolkit to rebuild this widget's geometry (after outside changes).
  void MarkAsChanged() { _changed = true; }
  bool IsChanged() const { return _changed; }
  void ClearChanged() { _changed = false; }

  // Size from the picture's own pixel size (textured widgets override).
  virtual void MakePixelPerfect() {}

  // The nearest panel above (looked up again after reparenting).
  WidgetPanel* Panel() const;

  // ---- drawing
  // Appends the quads this widget draws, in its object's local space (UI units), with the
  // widget's colour applied; the toolkit multiplies in the panels' alphas. A plain widget draws
  // nothing: it is a rectangle for layout and touches.
  virtual void BuildDrawQuads(std::vector<DrawQuad>& out, RenderDevice& device) {}
  // Faces of 3D objects built from widgets hide when turned away from the camera.
  bool CullsBackFace() const { return _cullBackFace; }
  void SetCullBackFace(bool cull) { _cullBackFace = cull; }
  // Breaks ties of equal panel and widget depth: earlier widgets draw first.
  uint64_t CreationIndex() const { return _creationIndex; }

 protected:
  void OnEnable() override;

 private:
  int _width = 100;
  int _height = 100;
  int _minWidth = 2;
  int _minHeight = 2;
  int _depth = 0;
  Pivot _pivot = Pivot::Center;
  glm::vec4 _color{1.0f};
  bool _changed = true;
  bool _cullBackFace = false;
  uint64_t _creationIndex;
};

}  // namespace engine
