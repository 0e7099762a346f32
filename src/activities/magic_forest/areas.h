#pragma once
// Areas answer whether a point lies inside a shape; for tuning they can draw their contour. The
// forest page sizes an ellipse above the cauldron every frame: a dragged pot inside it pours.
//
// Ellipse and Line are the contour's drawing: a stretched circle sprite, a stretched texture.
#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/serialize/template_ref.h"
#include "engine/ui/ui_texture.h"
#include "engine/ui/widget.h"

namespace engine {
class TypeRegistry;
class SceneObject;
}

class Area : public engine::Component {
 public:
  const char* TypeName() const override { return "Area"; }
  bool ShowDebugContours = false;

  virtual void DrawDebugContours() = 0;
  virtual void ClearDebugContours() = 0;
  virtual bool ContainsPoint(glm::vec2 point) const = 0;
};

class Ellipse;
class Line;

// Axis-aligned: LargeAxis is the horizontal diameter, LittleAxis the vertical one, in the local
// units of the points asked about. A zero axis contains nothing.
class EllipseArea : public Area {
 public:
  const char* TypeName() const override { return "EllipseArea"; }

  // Holds an Ellipse: the contour.
  engine::TemplateRef CircleTemplate;
  glm::vec2 CenterPoint{0.0f};
  int LittleAxis = 20;
  int LargeAxis = 20;

  void DrawDebugContours() override;
  // Removes the area's own contour only: other children of the area are left alone.
  void ClearDebugContours() override;
  // Against the centre as of the last frame step.
  bool ContainsPoint(glm::vec2 point) const override;
  Ellipse* DebugEllipse() const { return _debugEllipse.Get(); }

  static void RegisterType(engine::TypeRegistry& registry);

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  glm::vec2 _centerPoint{0.0f};
  int _littleAxis = 20;
  int _largeAxis = 20;
  engine::Handle<Ellipse> _debugEllipse;
};

// Above two lines rising from StartPoint, AngleLeft and AngleRight degrees from the vertical.
// Angles that are multiples of 90 degrees make vertical lines through the start point.
class VerticalAngle : public Area {
 public:
  const char* TypeName() const override { return "VerticalAngle"; }

  engine::TemplateRef LineTemplate;
  glm::vec2 StartPoint{0.0f};
  int AngleLeft = 0;
  int AngleRight = 0;

  void DrawDebugContours() override;
  void ClearDebugContours() override;
  bool ContainsPoint(glm::vec2 point) const override;

  static void RegisterType(engine::TypeRegistry& registry);

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  void Recompute();
  static void Coefficients(int angle, glm::vec2 start, float& k, float& kY, float& l);

  glm::vec2 _startPoint{0.0f};
  int _angleLeft = 0;
  int _angleRight = 0;
  bool _computed = false;
  float _k1 = 0.0f, _k2 = 0.0f, _l1 = 0.0f, _l2 = 0.0f, _kY1 = 1.0f, _kY2 = 1.0f;
  engine::Handle<Line> _debugLineLeft;
  engine::Handle<Line> _debugLineRight;
};

class Ellipse : public engine::Component {
 public:
  const char* TypeName() const override { return "Ellipse"; }

  engine::Handle<engine::Widget> CircleWidget;
  glm::vec2 Center{0.0f};
  int LittleAxis = 20;
  int LargeAxis = 20;
  glm::vec4 Color{1.0f};
  int Depth = 0;

  void Draw();
  static void RegisterType(engine::TypeRegistry& registry);

 protected:
  void OnStart() override;
  void OnFixedUpdate() override;

 private:
  bool Changed() const;
  void Remember();
  glm::vec4 _lastColor{1.0f};
  int _littleAxis = 0;
  int _largeAxis = 0;
  int _lastDepth = 0;
  glm::vec2 _lastCenter{0.0f};
};

class Line : public engine::Component {
 public:
  const char* TypeName() const override { return "Line"; }

  glm::vec2 Begin{0.0f};
  glm::vec2 End{0.0f};
  glm::vec4 Color{1.0f};
  int Thickness = 1;
  int Depth = 0;
  // Pivot on its left: it starts at Begin.
  engine::Handle<engine::Widget> Widget;
  engine::Handle<engine::UiTexture> Texture;

  void Draw();
  static void RegisterType(engine::TypeRegistry& registry);

 protected:
  void OnStart() override;
  void OnFixedUpdate() override;

 private:
  glm::vec4 _lastColor{1.0f};
  glm::vec2 _lastStart{0.0f};
  glm::vec2 _lastEnd{0.0f};
  int _lastThickness = 0;
  int _lastDepth = 0;
};
