#pragma once
// Stacks its children by their touch boxes: a vertical list downwards from the origin (the first
// centred on y 0, left-aligned at x 0), a horizontal one rightwards (top-aligned at y 0).
#include "engine/component.h"

class UIList : public engine::Component {
 public:
  enum class Arrangement { Horizontal = 0, Vertical = 1 };
  const char* TypeName() const override { return "UIList"; }

  Arrangement arrangement = Arrangement::Vertical;
  // Children are placed at once either way.
  bool animateSmoothly = false;
  // By name (ordinal), active children only unless hideInactive is off.
  bool sorted = false;
  bool hideInactive = true;
  bool mStarted = false;
  // A new layout is requested.
  bool Reposition = false;
  bool RunOnlyOnce = true;

  // Lays out now (or at the first frame, when asked before it).
  void DoReposition();

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  void Layout();
};
