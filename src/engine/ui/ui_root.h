#pragma once
// The root of the interface: scales its object so that one UI unit is Screen::UiVirtualHeight-th
// of the screen height in world units (Screen::UiRootScale), and keeps that on every resize.
// Widgets below it are authored in UI units.
#include "engine/component.h"

namespace engine {

class UiRoot : public Component {
 public:
  const char* TypeName() const override { return "UiRoot"; }
  void Apply();

 protected:
  void OnEnable() override;
  void OnLateUpdate() override;
};

}  // namespace engine
