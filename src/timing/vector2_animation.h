/*
 * A linear animation of a glm::vec2, with zero as its constructor argument.
 */
#pragma once
#include <glm/glm.hpp>

#include "timing/simple_animation_base.h"

class Vector2Animation final : public LinearValueAnimation<glm::vec2> {
 public:
  Vector2Animation() : LinearValueAnimation(glm::vec2(0.0f)) {}
};
