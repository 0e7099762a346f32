#pragma once
// Animates a rotation by spherical interpolation from From to To. The parameter is not clamped,
// so overshooting eases turn past To.
#include <glm/gtc/quaternion.hpp>

#include "timing/simple_animation_base.h"

class QuaternionAnimation final : public SimpleAnimation<glm::quat> {
 public:
  QuaternionAnimation() : SimpleAnimation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) {}

 protected:
  glm::quat Interpolate(float e) const override { return glm::slerp(From, To, e); }
};
