#pragma once
// A popup whose whole look is made in its template; the owner attaches the buttons' handlers.
// Close completes at once: it has no opening or closing animation of its own.
#include "app/ui_button_lockable_base.h"
#include "app/ui_button_simple_base.h"
#include "engine/handle.h"
#include "ui_kit/pop_up_base.h"

class SimpleImagePopUpBase : public PopUpBase {
 public:
  const char* TypeName() const override { return "SimpleImagePopUpBase"; }

  engine::Handle<UIButtonLockableBase> YesButton;
  engine::Handle<UIButtonSimpleBase> LaterButton;
  engine::Handle<UIButtonSimpleBase> CancelButton;
  engine::Handle<UIButtonSimpleBase> CancelCrossButton;
};
