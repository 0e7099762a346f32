/*
 * A linear animation of a glm::vec4, with zero as its constructor argument.
 */
#pragma once
#include <glm/glm.hpp>

#include "timing/simple_animation_base.h"

class Vector4Animation final : public LinearValueAnimation<glm::vec4> {
 public:
  Vector4Animation() : LinearValueAnimation(glm::vec4(0.0f)) {}
};
