/*
 * Tests points against an ellipse or an angle between two lines, and can show either shape as a
 * contour. The areas work from values copied out of their public fields in OnStart and OnUpdate,
 * so some changes count only from the next update. With ShowDebugContours on, an area instantiates
 * its template once and then writes the shape into the Ellipse or Line component found there.
 * Those components compare their fields with the last drawn ones on the fixed step and touch their
 * widgets only after a change.
 */
#include "activities/magic_forest/areas.h"

#include <cmath>

#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/serialize/type_registry.h"

namespace {
constexpr double Pi = 3.14159265358979323846;
constexpr int ContourThickness = 3;
}  // namespace

// ---- EllipseArea

void EllipseArea::OnStart() {
  Area::OnStart();
  _centerPoint = CenterPoint;
  _littleAxis = LittleAxis;
  _largeAxis = LargeAxis;
}

void EllipseArea::OnUpdate() {
  Area::OnUpdate();
  _centerPoint = CenterPoint;
  _littleAxis = LittleAxis;
  _largeAxis = LargeAxis;
  if (ShowDebugContours)
    DrawDebugContours();
  else
    ClearDebugContours();
}

// Divides the offset from the centre by the half axes, which turns the ellipse into a unit circle.
// With axes 200 and 100, an offset of (60, 30) gives 0.36 + 0.36 = 0.72, inside; (80, 40) gives
// 1.28, outside. A point exactly on the edge is outside. The axes are read live, the centre from
// its copy.
bool EllipseArea::ContainsPoint(glm::vec2 point) const {
  if (LargeAxis <= 0 || LittleAxis <= 0) return false;
  const double dx = (static_cast<double>(point.x) - _centerPoint.x) / (LargeAxis / 2.0);
  const double dy = (static_cast<double>(point.y) - _centerPoint.y) / (LittleAxis / 2.0);
  return dx * dx + dy * dy < 1.0;
}

void EllipseArea::DrawDebugContours() {
  if (!_debugEllipse) {
    if (!CircleTemplate.IsSet()) return;
    engine::SceneObject* made = CircleTemplate.Instantiate(Owner());
    Ellipse* ellipse = made ? made->GetComponentInChildren<Ellipse>(true) : nullptr;
    if (!ellipse) {
      engine::LogError("EllipseArea: the circle template holds no Ellipse");
      if (made) GetScene()->Destroy(made);
      // Switched off so that OnUpdate does not instantiate the faulty template and log the error
      // again every frame.
      ShowDebugContours = false;
      return;
    }
    _debugEllipse = ellipse;
  }
  Ellipse* ellipse = _debugEllipse.Get();
  // Only the fields are set here; the Ellipse redraws itself on its next fixed step.
  ellipse->LargeAxis = LargeAxis;
  ellipse->LittleAxis = LittleAxis;
  ellipse->Center = CenterPoint;
}

void EllipseArea::ClearDebugContours() {
  if (Ellipse* ellipse = _debugEllipse.Get()) {
    // The contour's own object: the template's top object below the area.
    engine::SceneObject* top = ellipse->Owner();
    while (top->Parent() && top->Parent() != Owner()) top = top->Parent();
    // Destroying just the Ellipse's owner could leave the upper objects of the template behind,
    // since the component may sit deeper inside it.
    GetScene()->Destroy(top);
  }
  _debugEllipse.Reset();
}

void EllipseArea::RegisterType(engine::TypeRegistry& registry) {
  // Area is registered here, ahead of EllipseArea, which names it as its base.
  // VerticalAngle::RegisterType names Area too but does not register it.
  registry.RegisterComponent<Area>("Area").Field("ShowDebugContours", &Area::ShowDebugContours);
  registry.RegisterComponent<EllipseArea, Area>("EllipseArea")
      .Field("CircleTemplate", &EllipseArea::CircleTemplate)
      .Field("CenterPoint", &EllipseArea::CenterPoint)
      .Field("LittleAxis", &EllipseArea::LittleAxis)
      .Field("LargeAxis", &EllipseArea::LargeAxis);
}

// ---- VerticalAngle

void VerticalAngle::Coefficients(int angle, glm::vec2 start, float& k, float& kY, float& l) {
  if (angle % 90 == 0) {
    // A vertical line x = start.x: "above" it means to its right.
    k = 1.0f;
    // With kY at 0 the point's y drops out of the comparison in ContainsPoint.
    kY = 0.0f;
    l = -start.x;
    return;
  }
  // The angle is measured from the vertical, so the slope is the tangent of its complement. For 45
  // degrees and start (10, 5), k is 1 and l is 5 - 10 = -5, which is the line y = x - 5.
  k = static_cast<float>(std::tan((90.0 - angle) * Pi / 180.0));
  kY = 1.0f;
  l = start.y - k * start.x;
}

// Keeps the inputs next to the coefficients made from them, so OnUpdate can tell when they are out
// of date. A new input field that shapes the lines has to be added here and to that comparison.
void VerticalAngle::Recompute() {
  _startPoint = StartPoint;
  _angleLeft = AngleLeft;
  _angleRight = AngleRight;
  // The left line leans left of the vertical: its slope is negative.
  Coefficients(-AngleLeft, StartPoint, _k1, _kY1, _l1);
  Coefficients(AngleRight, StartPoint, _k2, _kY2, _l2);
  _computed = true;
}

void VerticalAngle::OnStart() {
  Area::OnStart();
  Recompute();
}

void VerticalAngle::OnUpdate() {
  Area::OnUpdate();
  if (!_computed || _startPoint != StartPoint || _angleLeft != AngleLeft || _angleRight != AngleRight) Recompute();
  if (ShowDebugContours)
    DrawDebugContours();
  else
    ClearDebugContours();
}

// The point must be strictly above both lines. With both angles 45 and the start at the origin the
// tests are y > -x and y > x: (3, 5) passes both, while (5, 3) fails the second.
bool VerticalAngle::ContainsPoint(glm::vec2 p) const {
  return p.y * _kY1 > p.x * _k1 + _l1 && p.y * _kY2 > p.x * _k2 + _l2;
}

void VerticalAngle::DrawDebugContours() {
  if (!LineTemplate.IsSet()) return;
  const float top = static_cast<float>(engine::Screen::Height()) * 0.5f;
  auto place = [&](engine::Handle<Line>& line, int angle) {
    if (!line) {
      engine::SceneObject* made = LineTemplate.Instantiate(Owner());
      line = made ? made->GetComponentInChildren<Line>(true) : nullptr;
      if (!line) return;
    }
    const double radians = (90.0 - angle) * Pi / 180.0;
    const float rise = top - StartPoint.y;
    // At 90 degrees the tangent is 0 and the division would blow up, so the run becomes 0 and the
    // contour is drawn upright, as Coefficients treats that angle. Otherwise a rise of 400 at 45
    // degrees gives a run of 400, and -400 for the left line.
    const float run = std::fabs(std::sin(radians)) < 1e-6 ? 0.0f : rise / static_cast<float>(std::tan(radians));
    line->Begin = StartPoint;
    line->End = StartPoint + glm::vec2(angle % 180 == 0 ? 0.0f : run, rise);
    line->Thickness = ContourThickness;
    line->Color = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
  };
  // The left angle is negated here just as in Recompute, so the drawn line leans the same way as
  // the tested one.
  place(_debugLineLeft, -AngleLeft);
  place(_debugLineRight, AngleRight);
}

void VerticalAngle::ClearDebugContours() {
  for (engine::Handle<Line>* line : {&_debugLineLeft, &_debugLineRight}) {
    if (Line* l = line->Get()) {
      engine::SceneObject* top = l->Owner();
      while (top->Parent() && top->Parent() != Owner()) top = top->Parent();
      GetScene()->Destroy(top);
    }
    line->Reset();
  }
}

void VerticalAngle::RegisterType(engine::TypeRegistry& registry) {
  registry.RegisterComponent<VerticalAngle, Area>("VerticalAngle")
      .Field("LineTemplate", &VerticalAngle::LineTemplate)
      .Field("StartPoint", &VerticalAngle::StartPoint)
      .Field("AngleLeft", &VerticalAngle::AngleLeft)
      .Field("AngleRight", &VerticalAngle::AngleRight);
}

// ---- Ellipse

void Ellipse::OnStart() {
  // Draws without asking Changed, because fields still at their defaults could match the
  // remembered values and never reach the widget.
  Component::OnStart();
  Draw();
  Remember();
}

// Every value that Draw uses must appear both here and in Remember. CircleWidget is not compared,
// so call Draw after assigning another widget.
bool Ellipse::Changed() const {
  return _lastColor != Color || _lastDepth != Depth || _littleAxis != LittleAxis || _largeAxis != LargeAxis ||
         _lastCenter != Center;
}

void Ellipse::Remember() {
  _lastColor = Color;
  _lastDepth = Depth;
  _littleAxis = LittleAxis;
  _largeAxis = LargeAxis;
  _lastCenter = Center;
}

void Ellipse::OnFixedUpdate() {
  Component::OnFixedUpdate();
  if (!Changed()) return;
  Draw();
  Remember();
}

void Ellipse::Draw() {
  engine::Widget* widget = CircleWidget.Get();
  if (!widget) return;
  widget->SetColor(Color);
  widget->SetSize(LargeAxis, LittleAxis);
  widget->SetDepth(Depth);
  widget->Owner()->SetLocalPosition(glm::vec3(Center, 0.0f));
}

void Ellipse::RegisterType(engine::TypeRegistry& registry) {
  registry.RegisterComponent<Ellipse>("Ellipse")
      .Field("CircleWidget", &Ellipse::CircleWidget)
      .Field("Center", &Ellipse::Center)
      .Field("LittleAxis", &Ellipse::LittleAxis)
      .Field("LargeAxis", &Ellipse::LargeAxis)
      .Field("Color", &Ellipse::Color)
      .Field("Depth", &Ellipse::Depth);
}

// ---- Line

void Line::OnStart() {
  Component::OnStart();
  // Differs from Thickness: the first fixed step draws.
  _lastThickness = Thickness - 1;
}

void Line::OnFixedUpdate() {
  Component::OnFixedUpdate();
  if (_lastStart == Begin && _lastEnd == End && _lastColor == Color && _lastThickness == Thickness &&
      _lastDepth == Depth)
    return;
  Draw();
  _lastStart = Begin;
  _lastEnd = End;
  _lastColor = Color;
  _lastThickness = Thickness;
  _lastDepth = Depth;
}

void Line::Draw() {
  if (engine::UiTexture* texture = Texture.Get()) texture->SetColor(Color);
  engine::Widget* widget = Widget.Get();
  if (!widget) return;
  const glm::vec2 d = End - Begin;
  widget->Owner()->SetLocalPosition(glm::vec3(Begin, 0.0f));
  widget->SetHeight(Thickness);
  // The width is cut to a whole number: a line from (0, 0) to (-100, 100) is 141.4 long and gets
  // 141.
  widget->SetWidth(static_cast<int>(glm::length(d)));
  widget->SetDepth(Depth);
  // Gives 0 to 90 degrees from the size of d.x alone; the signs are applied below. For d = (-100,
  // 100) it is 45, mirrored to 135, and for d = (-100, -100) it ends as -135. A line of zero
  // length uses the ratio 1 and so gets angle 0 instead of a division by zero.
  const double angle = std::acos(glm::length(d) > 0.0f ? std::fabs(d.x) / glm::length(d) : 1.0) * 180.0 / Pi;
  // The angle to the x axis, negative when the line runs down from Begin.
  float degrees = static_cast<float>(d.x < 0.0f ? 180.0 - angle : angle);
  if (Begin.y > End.y) degrees = -degrees;
  widget->Owner()->SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, degrees));
}

void Line::RegisterType(engine::TypeRegistry& registry) {
  registry.RegisterComponent<Line>("Line")
      .Field("Begin", &Line::Begin)
      .Field("End", &Line::End)
      .Field("Color", &Line::Color)
      .Field("Thickness", &Line::Thickness)
      .Field("Depth", &Line::Depth)
      .Field("Widget", &Line::Widget)
      .Field("Texture", &Line::Texture);
}
