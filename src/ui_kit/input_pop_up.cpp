/*
 * Shows a text field's value or its placeholder, and runs the popup around that field. Each setter
 * of the field stores its text and calls Show, which redraws the label. Every frame the popup
 * copies the message's font size to the field and, when asked, ties the OK button to whether there
 * is text.
 */
#include "ui_kit/input_pop_up.h"

#include "engine/ui/touch_box.h"

void UiTextInput::OnEnable() {
  Component::OnEnable();
  Show();
}

void UiTextInput::SetValue(const std::string& value) {
  _value = value;
  Show();
}

void UiTextInput::SetPlaceholder(const std::string& text) {
  _placeholder = text;
  Show();
}

void UiTextInput::Show() {
  engine::UiLabel* label = Label.Get();
  if (!label) return;
  const bool empty = _value.empty();
  label->SetText(empty ? _placeholder : _value);
  // Half alpha sets the placeholder apart from entered text.
  label->SetAlpha(empty ? 0.5f : 1.0f);
}

std::string InputPopUp::InputText() const { return Input ? Input->Value() : std::string(); }

void InputPopUp::SetPlaceholder(const std::string& text) {
  if (UiTextInput* input = Input.Get()) input->SetPlaceholder(text);
}

void InputPopUp::OnTick(float value) {
  if (engine::Widget* background = Background.Get()) background->SetAlpha(value);
}

void InputPopUp::SetMessage(const std::string& text) {
  if (engine::UiLabel* m = Message.Get()) m->SetText(text);
}

void InputPopUp::OnUpdate() {
  InputPopUpBase::OnUpdate();
  UiTextInput* input = Input.Get();
  if (input && Message) {
    if (engine::UiLabel* label = input->Label.Get()) label->SetFontSize(Message->FontSize());
  }
  // Close calls DisableTouches; without the IsClosing test this update could switch the OK
  // button's boxes on again during the slide.
  if (BlockOkButtonIfEmpty && OkButton && !IsClosing()) {
    const bool hasText = !InputText().empty();
    for (auto* box : OkButton->GetComponents<engine::TouchBox>()) box->SetEnabled(hasText);
  }
}
