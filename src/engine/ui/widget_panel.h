#pragma once
// A panel groups widgets: its depth orders them against other panels, its alpha multiplies
// theirs, and it can clip them (and touches on them) to a rectangle.
#include <glm/glm.hpp>

#include "engine/component.h"

namespace engine {

enum class PanelClipping { None, Rect, Alpha /* soft edges drawn as a hard rectangle */ };

class WidgetPanel : public Component {
 public:
  WidgetPanel();
  const char* TypeName() const override { return "WidgetPanel"; }

  int Depth() const { return _depth; }
  void SetDepth(int d) { _depth = d; }
  float Alpha() const { return _alpha; }
  void SetAlpha(float a) { _alpha = a < 0 ? 0 : (a > 1 ? 1 : a); }
  // Own alpha times the alphas of the panels above.
  float FinalAlpha() const;

  PanelClipping Clipping() const { return _clipping; }
  void SetClipping(PanelClipping c) { _clipping = c; }
  // Clip rectangle in the panel's local UI units: centre and size.
  glm::vec2 ClipCenter() const { return _clipCenter; }
  glm::vec2 ClipSize() const { return _clipSize; }
  void SetClipRegion(glm::vec2 center, glm::vec2 size) {
    _clipCenter = center;
    _clipSize = size;
  }
  // True when a world point is inside this panel's clip rectangle and those of the panels above.
  bool IsVisible(const glm::vec3& worldPoint) const;

  // Asks the toolkit to redraw everything in the panel.
  void SetDirty() { _dirty = true; }
  bool IsDirty() const { return _dirty; }
  void ClearDirty() { _dirty = false; }

  // One more than the highest depth of any panel in the scene: puts a new panel on top of all.
  static int NextUnusedDepth();
  WidgetPanel* ParentPanel() const;
  // Keeps panels of equal depth from interleaving their widgets: earlier panels draw first.
  uint64_t CreationIndex() const { return _creationIndex; }

 private:
  int _depth = 0;
  float _alpha = 1.0f;
  PanelClipping _clipping = PanelClipping::None;
  glm::vec2 _clipCenter{0.0f};
  glm::vec2 _clipSize{0.0f};
  bool _dirty = true;
  uint64_t _creationIndex;
};

}  // namespace engine
