/*
 * Looks up a widget panel on start and tests points against its clip rectangle on the screen,
 * which decides the pointers the base class reports.
 */
#include "ui_kit/pointer_manipulation_reporter.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/screen.h"

void PointerManipulationReporter::OnStart() {
  PointerManipulationReporterBase::OnStart();
  _widgetPanel = Owner()->GetComponentInParent<engine::WidgetPanel>();
  if (!_widgetPanel) {
    engine::LogError("Can not find drag and drop panel.");
    return;
  }
  _panelTransform = _widgetPanel->Owner();
  // This is only logged; the reporter goes on with the clip rectangle the panel gives.
  if (_widgetPanel->Clipping() == engine::PanelClipping::None)
    engine::LogError("PointerManipulationReporter: the drag and drop panel must clip.");
}

bool PointerManipulationReporter::IsPointInner(glm::vec3 point) const {
  const engine::WidgetPanel* panel = _widgetPanel.Get();
  // Without a panel no point is inside, so after a failed search in OnStart no pointer is
  // reported.
  if (!panel) return false;
  // The clip rectangle's corners on the screen (the panel may sit anywhere, at any scale).
  const glm::vec2 c = panel->ClipCenter(), half = panel->ClipSize() * 0.5f;
  const engine::SceneObject* obj = panel->Owner();
  const glm::vec3 lo = obj->TransformPoint({c - half, 0.0f});
  const glm::vec3 hi = obj->TransformPoint({c + half, 0.0f});
  const glm::vec2 a = engine::Screen::WorldToScreen({lo.x, lo.y}), b = engine::Screen::WorldToScreen({hi.x, hi.y});
  // A negative scale can swap the projected corners, so they are sorted before the comparison.
  const glm::vec2 mn = glm::min(a, b), mx = glm::max(a, b);
  return point.x > mn.x && point.x < mx.x && point.y > mn.y && point.y < mx.y;
}
