#pragma once
// A button that clicks on the toolkit's click: a press and release on it without a drag.
#include "app/tap_sound.h"
#include "app/ui_button_simple_base.h"
#include "engine/ui/touch_listener.h"

class UIButtonSimple : public UIButtonSimpleBase, public engine::TouchListener {
 public:
  const char* TypeName() const override { return "UIButtonSimple"; }
  void OnClick() override {
    PlayTapSound();
    HandleUsersAction();
  }
};
