#pragma once
// The input popup of the toolkit: the field's label follows the message's font size; the
// background fades to full alpha (not the grey maximum of the other popups).
#include "engine/ui/ui_label.h"
#include "engine/ui/widget.h"
#include "ui_kit/input_pop_up_base.h"
#include "ui_kit/ui_text_input.h"

class InputPopUp : public InputPopUpBase {
 public:
  const char* TypeName() const override { return "InputPopUp"; }

  engine::Handle<engine::Widget> Background;
  engine::Handle<UiTextInput> Input;
  engine::Handle<engine::UiLabel> Message;

  std::string InputText() const override;
  void SetPlaceholder(const std::string& text) override;
  void OnTick(float value) override;
  void SetMessage(const std::string& text) override;

 protected:
  void OnUpdate() override;
};
