/*
 * Divides parent by child size on each axis: the smaller ratio fits the child inside, the larger
 * covers the parent.
 */
#include "ui_kit/stretch.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/screen.h"

namespace {
// Logs as well as tests; a true result keeps callers from dividing by zero.
bool Empty(glm::vec2 childSize) {
  if (childSize.x > 0.0f && childSize.y > 0.0f) return false;
  engine::LogError("Stretch: child size must be positive");
  return true;
}
}  // namespace

glm::vec2 Stretch::ScreenSize() {
  return {static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())};
}

float Stretch::FindScaleCoefficientUniform(glm::vec2 parentSize, glm::vec2 childSize) {
  if (Empty(childSize)) return 1.0f;
  // Parent 1000 by 600 and child 500 by 400 give min(1.5, 2) = 1.5.
  return std::min(parentSize.y / childSize.y, parentSize.x / childSize.x);
}

float Stretch::FindScaleCoefficientUniformToFill(glm::vec2 parentSize, glm::vec2 childSize) {
  if (Empty(childSize)) return 1.0f;
  return std::max(parentSize.y / childSize.y, parentSize.x / childSize.x);
}

float Stretch::FindLayoutScaleCoefficient(glm::vec2 layout) { return FindScaleCoefficientUniform(ScreenSize(), layout); }
