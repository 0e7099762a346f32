#pragma once
// Reports the pointers inside the clip rectangle of the widget panel above it (which must clip).
#include "engine/handle.h"
#include "engine/ui/widget_panel.h"
#include "ui_kit/pointer_manipulation_reporter_base.h"

class PointerManipulationReporter : public PointerManipulationReporterBase {
 public:
  const char* TypeName() const override { return "PointerManipulationReporter"; }

  // Strictly inside the panel's clip rectangle on the screen.
  bool IsPointInner(glm::vec3 point) const override;

 protected:
  void OnStart() override;

 private:
  engine::Handle<engine::WidgetPanel> _widgetPanel;
  engine::Handle<engine::SceneObject> _panelTransform;
};
