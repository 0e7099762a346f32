/*
 * Polls fingers first, then mouse buttons, returning at the first one that is down; without a
 * current input the answer is false.
 */
#include "activities/common/child_touch.h"

#include "engine/input/input.h"

bool ChildTouchesScreen() {
  const engine::Input* input = engine::Input::Current();
  if (!input) return false;
  for (const engine::Touch& touch : input->Touches())
    if (touch.IsDown()) return true;
  for (int button = 0; button < engine::Input::ButtonCount; ++button)
    if (input->MouseButtonDown(button)) return true;
  return false;
}
