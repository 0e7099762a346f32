#pragma once
// The toolkit's corner layout. Sizes and margins are screen pixels at StandardScreenSizes,
// scaled by ScaleMode; they are turned into UI units for the widget, whose parent is centred on
// the screen (or on ParentWidget / ParentPanel). LeftMiddle and RightMiddle sit at the middle of
// the left and right edges.
#include <glm/glm.hpp>

#include "engine/handle.h"
#include "engine/ui/widget.h"
#include "engine/ui/widget_panel.h"
#include "ui_kit/ui_corner_layout_base.h"

class UICornerLayout : public UICornerLayoutBase {
 public:
  const char* TypeName() const override { return "UICornerLayout"; }

  engine::Handle<engine::WidgetPanel> ParentPanel;
  engine::Handle<engine::Widget> ParentWidget;
  // The widget whose width scales this one, for BasedOnOtherWidgetKeepingRatio.
  engine::Handle<engine::Widget> BaseWidget;
  glm::vec2 StandardScreenSizes{648.0f, 388.0f};
  glm::vec2 DefaultSize{46.0f, 46.0f};
  ::ScaleMode ScaleMode = ::ScaleMode::MinOfWidthAndHeight;

  void Redraw() override;
  float ScaleCoefficient() const { return _scaleCoeff; }

 protected:
  void OnCreate() override;

 private:
  float _scaleCoeff = 1.0f;
  engine::Handle<engine::Widget> _widget;
};
