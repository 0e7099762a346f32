#pragma once
// Animates one float (single precision, whatever the name says).
#include "timing/simple_animation_base.h"

class DoubleAnimation final : public LinearValueAnimation<float> {
 public:
  DoubleAnimation() : LinearValueAnimation(0.0f) {}
};
