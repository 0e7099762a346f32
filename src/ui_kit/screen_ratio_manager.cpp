/*
 * Blends objects between two local positions by the screen's aspect ratio, once at start and again
 * on each UpdatePositions call.
 */
#include "ui_kit/screen_ratio_manager.h"

#include <algorithm>

#include "engine/screen.h"

void ScreenRatioManager::OnStart() {
  engine::Component::OnStart();
  for (auto& rule : MoveRules)
    if (rule.ObjectToMove) rule.DefaultLocalPosition = rule.ObjectToMove->LocalPosition();
  UpdatePositions();
}

float ScreenRatioManager::Progress() const {
  const float span = MaxScreenRatio - DefaultScreenRatio;
  const float ratio = engine::Screen::Aspect();
  // Equal or reversed limits leave no range to divide by, so the blend becomes a step at
  // MaxScreenRatio.
  if (span <= 0.0f) return ratio >= MaxScreenRatio ? 1.0f : 0.0f;
  return std::clamp((ratio - DefaultScreenRatio) / span, 0.0f, 1.0f);
}

void ScreenRatioManager::UpdatePositions() {
  const float t = Progress();
  for (auto& rule : MoveRules)
    if (rule.ObjectToMove) rule.ObjectToMove->SetLocalPosition(glm::mix(rule.DefaultLocalPosition, rule.MaxLocalPosition, t));
}
