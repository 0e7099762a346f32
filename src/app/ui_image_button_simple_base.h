#pragma once
// A button picture that swaps its sprite while pressed.
#include <string>

#include "engine/component.h"

class UIImageButtonSimpleBase : public engine::Component {
 public:
  const char* TypeName() const override { return "UIImageButtonSimpleBase"; }

  // Resize the sprite to its picture's size at every swap.
  bool SetSourceSize = false;
  std::string PressedSpriteName;
  std::string NormalSpriteName;

  virtual void OnPress(bool pressed) {}
};
