#pragma once
// Keeps a widget at a fixed distance from a screen (or parent) corner, at a size scaled to the
// screen. Lays out before the first frame, and every frame unless RunOnlyOnce; once only still
// lays out again when the screen changes size, so a resized window keeps the widget in its corner.
#include <glm/glm.hpp>

#include "engine/component.h"
#include "ui_kit/layout_enums.h"

class UICornerLayoutBase : public engine::Component {
 public:
  const char* TypeName() const override { return "UICornerLayoutBase"; }

  Position PositionLayout = Position::LeftBottom;
  // Margin from the corner at the standard screen size, pixels.
  glm::vec2 DefaultMarginSize{10.0f, 10.0f};
  BoxColliderExtension ColliderExtensionMode = BoxColliderExtension::None;
  float BoxColliderExtensionPart = 0.1f;
  bool RunOnlyOnce = true;

  virtual void Redraw() = 0;

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  glm::ivec2 _laidOutFor{0};
};
