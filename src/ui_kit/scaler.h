#pragma once
// Scales its object so that content of SourceSize fits (IsUniform) or covers the container's
// view. A smart scaler shows content bigger than the screen unscaled and cropped while its work
// area still fits. Sizes are UI units.
#include <functional>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/ui/widget_panel.h"

class Scaler : public engine::Component {
 public:
  const char* TypeName() const override { return "Scaler"; }

  // Null: the screen is the view.
  engine::Handle<engine::WidgetPanel> Container;
  bool IsSmartScaler = false;
  bool IsUniform = false;
  glm::vec2 SourceSize{0.0f};
  glm::vec2 WorkareaSize{0.0f};

  void Scale();
  // The coefficient Scale applies.
  float Coefficient() const;
  // The container's visible size: its clip size when it clips, else the screen's.
  glm::vec2 ViewSize() const;

  // The graphics scale factor of the resource loader (1 until one is installed).
  static void SetGraphicCoefficientSource(std::function<float()> source) { _graphicCoefficient = std::move(source); }
  static float GraphicCoefficient() { return _graphicCoefficient ? _graphicCoefficient() : 1.0f; }

 protected:
  void OnStart() override;

 private:
  static inline std::function<float()> _graphicCoefficient;
};
