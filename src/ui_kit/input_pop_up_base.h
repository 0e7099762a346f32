#pragma once
// A text popup with a text field.
#include <string>

#include "ui_kit/text_pop_up_base.h"

class InputPopUpBase : public TextPopUpBase {
 public:
  const char* TypeName() const override { return "InputPopUpBase"; }

  // The OK button is touchable only while the field holds text.
  bool BlockOkButtonIfEmpty = false;

  virtual std::string InputText() const = 0;
  virtual void SetPlaceholder(const std::string& text) = 0;
};
