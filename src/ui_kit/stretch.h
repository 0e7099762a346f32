#pragma once
// Scale coefficients that fit or cover one size with another.
#include <glm/glm.hpp>

struct Stretch {
  // The screen in pixels (read at each use: the window may be resized).
  static glm::vec2 ScreenSize();
  // Fit inside: min(parent.y / child.y, parent.x / child.x); 1 for an empty child.
  static float FindScaleCoefficientUniform(glm::vec2 parentSize, glm::vec2 childSize);
  // Cover: the max of the same ratios; 1 for an empty child.
  static float FindScaleCoefficientUniformToFill(glm::vec2 parentSize, glm::vec2 childSize);
  // layout fitted into the screen.
  static float FindLayoutScaleCoefficient(glm::vec2 layout);
};
