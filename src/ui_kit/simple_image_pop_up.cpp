/*
 * Fades a popup's background from the animation tick, switches off the touch boxes of its buttons,
 * and in the anchored kind enables the anchors at start.
 */
#include "ui_kit/simple_image_pop_up.h"

#include "engine/ui/touch_box.h"

void SimpleImagePopUpBase::OnCreate() {
  PopUpBase::OnCreate();
  // Captures a handle, not a bare pointer, so a tick raised after the popup is gone does nothing.
  EnableDisableAnimationTick += [self = engine::Handle<SimpleImagePopUpBase>(this)](float value) {
    if (self) self->OnTick(value);
  };
}

void SimpleImagePopUp::OnTick(float value) {
  if (engine::Widget* background = Background.Get()) background->SetAlpha(MaxAlphaForGrayBackground * value);
}

void SimpleImagePopUp::DisableTouches() {
  engine::Component* buttons[] = {YesButton.Get(), LaterButton.Get(), CancelButton.Get(), CancelCrossButton.Get()};
  for (engine::Component* button : buttons) {
    if (!button || !button->Owner()) continue;
    for (auto* box : button->Owner()->GetComponents<engine::TouchBox>()) box->SetEnabled(false);
  }
}

void CustomSimpleImagePopUp::OnStart() {
  SimpleImagePopUp::OnStart();
  for (auto& anchor : Anchors)
    if (anchor) anchor->SetEnabled(true);
}
