#pragma once
#include <glm/glm.hpp>

#include "timing/simple_animation_base.h"

class Vector3Animation final : public LinearValueAnimation<glm::vec3> {
 public:
  Vector3Animation() : LinearValueAnimation(glm::vec3(0.0f)) {}
};
