/*
 * Polls the orientation every frame and raises the static orientationChangedEvent when it differs
 * from the one last seen.
 */
#include "ui_kit/orientation_manager.h"

#include <string>

#include "engine/log.h"
#include "engine/screen.h"

engine::ScreenOrientation OrientationManager::CurrentOrientation() {
  if (engine::Input* input = engine::Input::Current()) return input->Orientation();
  return engine::Screen::IsLandscape() ? engine::ScreenOrientation::LandscapeLeft : engine::ScreenOrientation::Portrait;
}

void OrientationManager::OnStart() {
  engine::Component::OnStart();
  // Stored without raising the event; otherwise a portrait screen would differ from the field's
  // LandscapeLeft default and count as a turn on the first update.
  _orientation = CurrentOrientation();
}

void OrientationManager::OnUpdate() {
  engine::Component::OnUpdate();
  const engine::ScreenOrientation now = CurrentOrientation();
  if (_debugMode) engine::Log("OrientationManager: orientation " + std::to_string(static_cast<int>(now)));
  if (now == _orientation) return;
  _orientation = now;
  orientationChangedEvent.Raise(now);
}
