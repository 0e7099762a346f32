/*
 * Works out one factor from the source size and the view and sets it as the object's uniform
 * scale. It runs once at start, so a later change of size needs another Scale call.
 */
#include "ui_kit/scaler.h"

#include "engine/scene_object.h"
#include "engine/screen.h"
#include "ui_kit/stretch.h"

void Scaler::OnStart() {
  engine::Component::OnStart();
  Scale();
}

glm::vec2 Scaler::ViewSize() const {
  if (const engine::WidgetPanel* panel = Container.Get(); panel && panel->Clipping() != engine::PanelClipping::None)
    return panel->ClipSize();
  return {engine::Screen::UiWidth(), engine::Screen::UiVirtualHeight};
}

float Scaler::Coefficient() const {
  const float g = GraphicCoefficient();
  const glm::vec2 src = SourceSize * g, work = WorkareaSize * g;
  const glm::vec2 screen(engine::Screen::UiWidth(), engine::Screen::UiVirtualHeight);
  // On a 1000 by 700 screen, a 1200 by 800 source with a 900 by 600 work area returns g.
  if (IsSmartScaler && src.x > screen.x && src.y > screen.y && work.x <= screen.x && work.y <= screen.y) return g;
  const glm::vec2 view = ViewSize();
  return IsUniform ? Stretch::FindScaleCoefficientUniform(view, SourceSize)
                   : Stretch::FindScaleCoefficientUniformToFill(view, SourceSize);
}

void Scaler::Scale() { Owner()->SetLocalScale(glm::vec3(Coefficient())); }
