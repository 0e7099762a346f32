#include "ui_kit/text_pop_up_base.h"

void TextPopUpBase::OnCreate() {
  PopUpBase::OnCreate();
  // The opening starts ticking at the end of the frame at the earliest, so nothing is missed.
  EnableDisableAnimationTick += [self = engine::Handle<TextPopUpBase>(this)](float value) {
    if (self) self->OnTick(value);
  };
}
