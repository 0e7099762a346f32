#pragma once
// Two small operations on scene objects used throughout the game.
#include <functional>

#include "timing/time_span.h"

namespace engine {
class SceneObject;
}

struct SceneObjectExtendedMethod {
  // Runs action (when given) once delay has passed, on a one-shot timer added to sceneObject.
  // Disabling the object first destroys the timer and the action never runs; a zero delay runs
  // it at the next fixed step.
  static void PerformAfterDelay(engine::SceneObject* sceneObject, std::function<void()> action, TimeSpan delay);
  // Moves the widget on sceneObject to depth `level`; with includeChildren every other widget
  // below it (inactive ones too) keeps its offset from the old depth, so the inner layering stays.
  static void BringDepthToLevel(engine::SceneObject* sceneObject, int level, bool includeChildren);
};
