#pragma once
// Keeps an object at a place relative to a target: a widget's rectangle, another object's
// position, or the screen (optionally its safe area). Runs in late update, after the frame's
// movement, so layouts follow their targets the same frame.
//
//  - Side mode: the object's origin sits at a side or corner of the target, plus a relative
//    offset (fractions of the target's size) and an absolute offset (the parent's local units).
//  - Edge mode: each enabled edge of the object's widget sits at `relative` (0 = the target's
//    left/bottom edge, 1 = its right/top edge) plus `absolute` units; two opposite edges set the
//    size, one edge moves the widget.
#include <optional>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/handle.h"

namespace engine {

class SceneObject;

enum class AnchorSide { BottomLeft, Left, TopLeft, Top, TopRight, Right, BottomRight, Bottom, Center };
// The side as a fraction of a rectangle, (0, 0) bottom-left.
glm::vec2 AnchorSideFraction(AnchorSide s);

struct AnchorEdge {
  bool enabled = false;
  float relative = 0.0f;
  float absolute = 0.0f;
};

// The target's rectangle in `self`'s parent space: min x, min y, max x, max y. A null target is the
// screen (as the standard UI camera shows it); a target without a widget is a point.
glm::vec4 LayoutTargetRect(const SceneObject& self, const SceneObject* target, bool safeArea);

class Anchor : public Component {
 public:
  enum class Mode { Side, Edges };
  const char* TypeName() const override { return "Anchor"; }

  // Null: the screen.
  void SetTarget(SceneObject* target) { _target = target; }
  SceneObject* Target() const { return _target.Get(); }
  bool UseSafeArea() const { return _safeArea; }
  void SetUseSafeArea(bool on) { _safeArea = on; }
  // Apply once (at the next late update) and then stop.
  void SetRunOnlyOnce(bool on) { _runOnce = on; }

  Mode GetMode() const { return _mode; }
  void SetSide(AnchorSide side, glm::vec2 relativeOffset = {0, 0}, glm::vec2 absoluteOffset = {0, 0});
  AnchorSide Side() const { return _side; }
  glm::vec2 RelativeOffset() const { return _relativeOffset; }
  void SetRelativeOffset(glm::vec2 o) { _relativeOffset = o; }
  glm::vec2 AbsoluteOffset() const { return _absoluteOffset; }
  void SetAbsoluteOffset(glm::vec2 o) { _absoluteOffset = o; }

  void SetEdges(AnchorEdge left, AnchorEdge bottom, AnchorEdge right, AnchorEdge top);
  const AnchorEdge& Left() const { return _edges[0]; }
  const AnchorEdge& Bottom() const { return _edges[1]; }
  const AnchorEdge& Right() const { return _edges[2]; }
  const AnchorEdge& Top() const { return _edges[3]; }

  // Lays the object out now.
  void Apply();

 protected:
  void OnEnable() override;
  void OnLateUpdate() override;

 private:
  Handle<SceneObject> _target;
  bool _safeArea = false;
  bool _runOnce = false;
  bool _ran = false;
  Mode _mode = Mode::Side;
  AnchorSide _side = AnchorSide::Center;
  glm::vec2 _relativeOffset{0.0f};
  glm::vec2 _absoluteOffset{0.0f};
  AnchorEdge _edges[4];
};

}  // namespace engine
