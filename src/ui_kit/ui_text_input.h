#pragma once
// A one-line text field: its label shows the value, or the placeholder (dimmed) while empty.
#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/ui/ui_label.h"

class UiTextInput : public engine::Component {
 public:
  const char* TypeName() const override { return "UiTextInput"; }

  engine::Handle<engine::UiLabel> Label;

  const std::string& Value() const { return _value; }
  void SetValue(const std::string& value);
  const std::string& Placeholder() const { return _placeholder; }
  void SetPlaceholder(const std::string& text);

 protected:
  void OnEnable() override;

 private:
  void Show();
  std::string _value;
  std::string _placeholder;
};
