#pragma once
// A popup whose whole look is made in its template: a picture with a yes button (lockable) and
// later, cancel and cross buttons.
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

  virtual void OnTick(float value) = 0;

 protected:
  engine::SceneObject* ObjectForOpenCloseAnimation() const override { return Owner(); }
  void OnCreate() override;
};
