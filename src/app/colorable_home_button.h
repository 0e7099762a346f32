#pragma once
// The activities' home button, which can be greyed out (and then ignores taps) while a reward
// piece is shown.
#include "app/ui_button_simple.h"
#include "engine/handle.h"
#include "engine/ui/ui_sprite.h"

class ColorableHomeButton : public UIButtonSimple {
 public:
  const char* TypeName() const override { return "ColorableHomeButton"; }

  void MakeNavigationButtonColorful();
  void MakeNavigationButtonGray();

 protected:
  void OnCreate() override;

 private:
  void Apply(bool colorful);
  engine::Handle<engine::UiSprite> _widget;
};
