/*
 * Connects the settings controls to the toolkit parts below their scene objects. At start each
 * control looks up its parts, keeps handles to them and puts its text and value in; the check box,
 * slider and radio buttons also subscribe to their part's Changed event. A user's change runs from
 * that event through SetValue to OnChange, while InitValue goes through ShowValue, which updates
 * the parts without calling OnChange itself. Texts and values set before the start are only
 * stored, and OnStart applies them. Missing parts are logged, and the control goes on with what it
 * can.
 */
#include "storage/settings_controls.h"

#include <algorithm>
#include <cmath>

#include "app/page_base.h"
#include "app/ui_button_navigation_base.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_sprite.h"
#include "ui_kit/scene_object_extendet_methods.h"
#include "ui_kit/ui_list.h"

namespace {
// Does nothing while the handle is empty, so a text setter can run before OnStart has found the
// label; OnStart then shows the stored text.
void ShowText(const engine::Handle<engine::UiLabel>& label, const std::string& text) {
  if (engine::UiLabel* l = label.Get()) l->SetText(text);
}
}  // namespace

// ---- check box

void SettingsCheckbox::OnStart() {
  SettingsControlBase::OnStart();
  auto* toggle = Owner()->GetComponentInChildren<engine::UiToggle>(true);
  if (!toggle) {
    engine::LogError("SettingsCheckbox: no toggle below '" + Owner()->Name() + "'");
    return;
  }
  _toggle = toggle;
  // Shows the stored value before the handler is connected, so this first update cannot reach it.
  toggle->SetValue(_value, false);
  Connect(toggle->Changed, [this](engine::UiToggle&, bool on) {
    // A report of the value already held is dropped, so OnChange runs only for a real change.
    if (on != _value) SetValue(on);
  });
  _boxCollider = toggle->Owner()->GetComponent<engine::TouchBox>();
  if (!_boxCollider) engine::LogError("SettingsCheckbox: the toggle of '" + Owner()->Name() + "' has no touch box");
  _uiLabel = Owner()->GetComponentInChildren<engine::UiLabel>(true);
  // Checked last: without a label the toggle is already connected and still works.
  if (!_uiLabel) {
    engine::LogError("SettingsCheckbox: no text label below '" + Owner()->Name() + "'");
    return;
  }
  _uiLabel->SetText(Label);
}

void SettingsCheckbox::ShowValue() {
  if (engine::UiToggle* toggle = _toggle.Get()) toggle->SetValue(_value, false);
}

void SettingsCheckbox::SetLabel(const std::string& label) {
  Label = label;
  ShowText(_uiLabel, Label);
}

// ---- slider

std::optional<float> SettingsSlider::PositionOf(float value, float min, float max) {
  // The range is the divisor below, so a span under 0.01 gives no position. With min 0 and max 10,
  // the value 2.5 gives 0.25 and 12 is held at 1.
  if (std::fabs(max - min) < 0.01f) return std::nullopt;
  return std::clamp((value - min) / (max - min), 0.0f, 1.0f);
}

void SettingsSlider::OnStart() {
  SettingsControlBase::OnStart();
  // With an unusable range the control stops here, before it looks for a slider, and ShowValue has
  // nothing to move.
  if (!PositionOf(_value, Min, Max)) {
    engine::LogError("SettingsSlider: Insert correct Max and Min.");
    return;
  }
  auto* slider = Owner()->GetComponentInChildren<engine::UiSlider>(true);
  if (!slider) {
    engine::LogError("SettingsSlider: no slider below '" + Owner()->Name() + "'");
    return;
  }
  _uiSlider = slider;
  // Cleared only once both the range and the slider have been found usable.
  _inert = false;
  // Needs _uiSlider to be set, since ShowValue reaches the slider through that handle.
  ShowValue();
  Connect(slider->Changed, [this](engine::UiSlider&, float position) {
    _moved = true;
    // The inverse of PositionOf: with Min 0 and Max 10, position 0.25 becomes 2.5.
    SetValue(Min + (Max - Min) * position);
  });
  Connect(slider->Released, [this](engine::UiSlider&) {
    // OnChange follows every movement, while OnRelease runs once at the end of a drag. A release
    // with no movement since the last one reports nothing.
    if (!_moved) return;
    _moved = false;
    if (OnRelease) OnRelease(_value);
  });
  _uiLabel = Owner()->GetComponentInChildren<engine::UiLabel>(true);
  if (!_uiLabel) {
    engine::LogError("SettingsSlider: no text label below '" + Owner()->Name() + "'");
    return;
  }
  _uiLabel->SetText(Label);
}

void SettingsSlider::ShowValue() {
  engine::UiSlider* slider = _uiSlider.Get();
  if (!slider) return;
  // Only the shown position is clamped; _value keeps what the owner gave, even outside Min and
  // Max.
  if (auto position = PositionOf(_value, Min, Max)) slider->SetValue(*position, false);
}

void SettingsSlider::SetLabel(const std::string& label) {
  Label = label;
  ShowText(_uiLabel, Label);
}

// ---- title

void SettingsTitle::OnStart() {
  SettingsControlBase::OnStart();
  _uiLabel = Owner()->GetComponentInChildren<engine::UiLabel>(true);
  if (!_uiLabel) {
    engine::LogError("SettingsTitle: no text label below '" + Owner()->Name() + "'");
    return;
  }
  _uiLabel->SetText(Label);
}

void SettingsTitle::SetLabel(const std::string& label) {
  Label = label;
  ShowText(_uiLabel, Label);
}

// ---- redirect

void SettingsRedirect::OnStart() {
  SettingsControlBase::OnStart();
  _uiLabel = Owner()->GetComponentInChildren<engine::UiLabel>(true);
  if (_uiLabel) {
    _uiLabel->SetText(Label);
  } else {
    // Unlike in the title, a missing label does not end the setup: the button below is still
    // added.
    engine::LogError("SettingsRedirect: no text label below '" + Owner()->Name() + "'");
  }
  auto* button = Owner()->AddComponent<UIButtonNavigateTo>();
  // The button takes the page's scene object, not the page component. Without a target its own
  // TargetPanel is left as it was.
  if (PageBase* target = TargetPanel.Get()) button->TargetPanel = target->Owner();
}

// ---- radio buttons

const engine::EnumInfo* SettingsRadioButtonGroup::Enum() const {
  return engine::TypeRegistry::Instance().FindEnum(EnumName);
}

int64_t SettingsRadioButtonGroup::Member(int64_t value) const {
  // Without a registered enumeration or members there is nothing to check against, so the value
  // passes unchanged. With members 0, 1 and 2 and DefaultValue 1, the value 7 becomes 1; if
  // DefaultValue were 5, it would become the first member.
  const engine::EnumInfo* e = Enum();
  if (!e || e->Members().empty()) return value;
  if (e->NameOf(value)) return value;
  const int64_t fallback = e->NameOf(DefaultValue) ? DefaultValue : e->Members().front().value;
  engine::LogError("SettingsRadioButtonGroup: " + std::to_string(value) + " is no member of " + EnumName +
                   "; showing " + *e->NameOf(fallback));
  return fallback;
}

std::string SettingsRadioButtonGroup::LabelOf(const engine::EnumInfo::Member& member) const {
  // A member without a text of its own shows its name from the enumeration.
  auto it = RadiobuttonsLabels.find(member.value);
  return it != RadiobuttonsLabels.end() ? it->second : member.name;
}

void SettingsRadioButtonGroup::OnStart() {
  SettingsControlBase::OnStart();
  const engine::EnumInfo* e = Enum();
  if (!e || e->Members().empty()) {
    engine::LogError("SettingsRadioButtonGroup: Value.GetType() of SettingsRadioButtonGroup must be Enum ('" + EnumName +
                     "' is no registered enumeration).");
    return;
  }
  UIList* list = ContentList.Get();
  if (!list) {
    engine::LogError("SettingsRadioButtonGroup: no content list on '" + Owner()->Name() + "'");
    return;
  }
  // Assigned directly rather than through SetValue, so correcting a stored value does not call
  // OnChange.
  _value = Member(_value);
  // Looked up before the buttons are added below the same list, because their labels could be
  // found too.
  if (!Label) Label = list->Owner()->GetComponentInChildren<engine::UiLabel>(true);
  if (engine::UiLabel* title = Label.Get()) {
    title->SetText(Title);
  } else {
    engine::LogError("SettingsRadioButtonGroup: no title label below the content list of '" + Owner()->Name() + "'");
  }

  _groupIndex = _lastGroupIndex++;
  const auto& members = e->Members();
  for (size_t i = 0; i < members.size(); ++i) {
    const engine::EnumInfo::Member& member = members[i];
    engine::SceneObject* button = SceneObjectExtendetMethods::AddChild(list->Owner(), RadioButtonTemplate);
    // Ends the loop but not the setup: buttons made so far are still named, sized and shown.
    if (!button) break;
    const std::string text = LabelOf(member);
    button->SetName(std::to_string(i + 1) + ". " + text);
    if (engine::SceneObject* background = button->FindDeep("Background")) {
      if (auto* sprite = background->GetComponent<engine::UiSprite>()) {
        // Both tests hold for a single member, and the bottom sprite, set last, stays. Buttons in
        // between keep the template's sprite.
        if (i == 0) sprite->SetSpriteName(TopBackgroundSprite);
        if (i + 1 == members.size()) sprite->SetSpriteName(BottomBackgroundSprite);
      }
    }
    if (auto* label = button->GetComponentInChildren<engine::UiLabel>(true)) {
      label->SetText(text);
      _buttonLabels[member.value] = label;
    }
    auto* toggle = button->GetComponentInChildren<engine::UiToggle>(true);
    if (!toggle) {
      engine::LogError("SettingsRadioButtonGroup: the radio button template has no toggle");
      // Such a button keeps its text but gets no entry in _valueCheckboxesMap, so it cannot be
      // chosen.
      continue;
    }
    toggle->SetGroup(_groupIndex);
    toggle->SetValue(member.value == _value, false);
    _valueCheckboxesMap[member.value] = toggle;
    const int64_t value = member.value;
    Connect(toggle->Changed, [this, value](engine::UiToggle&, bool on) {
      // Only the button switched on sets the value; a button switched off is ignored, so one
      // choice makes one change.
      if (on && value != _value) SetValue(value);
    });
  }
  engine::SceneObject* listObject = list->Owner();
  for (size_t i = 0; i < listObject->ChildCount(); ++i) {
    engine::SceneObject* child = listObject->Child(i);
    // Puts the child's index before its name for all children, not just the buttons: a child at
    // index 1 named "1. Easy" becomes "1. 1. Easy".
    child->SetName(std::to_string(i) + ". " + child->Name());
  }
  // The buttons came after the list pointed the group's drags at its scroll view: theirs too.
  if (auto* drag = Owner()->GetComponent<engine::UiDragScrollView>()) {
    for (auto* buttonDrag : listObject->GetComponentsInChildren<engine::UiDragScrollView>(true))
      if (!buttonDrag->ScrollView) buttonDrag->ScrollView = drag->ScrollView;
  }
  // From here on ShowValue may update the toggles; before this it returns at once, and OnStart
  // shows the value itself.
  _built = true;
  Resize();
  list->DoReposition();
}

void SettingsRadioButtonGroup::Resize() {
  UIList* list = ContentList.Get();
  if (!list) return;
  // Starts at 20 and adds each child's touch box; the width is that of the widest. Boxes 40, 60,
  // 60 and 60 high and 300 wide give 240 by 300, and the list then goes to x -150 and y 120 - 30 =
  // 90.
  float height = 20.0f;
  float width = 0.0f;
  engine::SceneObject* listObject = list->Owner();
  for (size_t i = 0; i < listObject->ChildCount(); ++i) {
    engine::SceneObject* child = listObject->Child(i);
    auto* box = child->GetComponent<engine::TouchBox>();
    if (!box) {
      engine::LogError("SettingsRadioButtonGroup: '" + child->Name() + "' has no touch box; it counts 0 high");
      continue;
    }
    height += box->EffectiveSize().y;
    width = std::max(width, box->EffectiveSize().x);
  }
  if (auto* sprite = Owner()->GetComponent<engine::UiSprite>())
    sprite->SetSize(static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height)));
  if (auto* box = Owner()->GetComponent<engine::TouchBox>()) box->SetSize(glm::vec2(width, height));
  listObject->SetLocalPosition({-width * 0.5f, height * 0.5f - 30.0f, -0.5f});
}

void SettingsRadioButtonGroup::ShowValue() {
  if (!_built) return;
  // InitValue may have stored a number that is no member, which would leave every toggle off.
  _value = Member(_value);
  for (auto& [value, toggle] : _valueCheckboxesMap)
    if (engine::UiToggle* t = toggle.Get()) t->SetValue(value == _value, false);
}

// Null for a value without a button, and also when the handle no longer gives a toggle.
engine::UiToggle* SettingsRadioButtonGroup::ToggleOf(int64_t value) const {
  auto it = _valueCheckboxesMap.find(value);
  return it == _valueCheckboxesMap.end() ? nullptr : it->second.Get();
}

void SettingsRadioButtonGroup::SetTexts(const std::string& title, const std::map<int64_t, std::string>& labels) {
  Title = title;
  // Replaces the whole map, so a member left out of labels goes back to its enumeration name.
  // Before the start _buttonLabels is empty, and OnStart uses the stored texts.
  RadiobuttonsLabels = labels;
  ShowText(Label, Title);
  const engine::EnumInfo* e = Enum();
  if (!e) return;
  for (const auto& member : e->Members()) {
    auto it = _buttonLabels.find(member.value);
    if (it != _buttonLabels.end()) ShowText(it->second, LabelOf(member));
  }
}

// ---- registration

void SettingsCheckbox::RegisterType(engine::TypeRegistry& r) {
  r.RegisterComponent<SettingsCheckbox>("SettingsCheckbox").Field("Label", &SettingsCheckbox::Label);
}

void SettingsSlider::RegisterType(engine::TypeRegistry& r) {
  r.RegisterComponent<SettingsSlider>("SettingsSlider")
      .Field("Label", &SettingsSlider::Label)
      .Field("Min", &SettingsSlider::Min)
      .Field("Max", &SettingsSlider::Max);
}

void SettingsTitle::RegisterType(engine::TypeRegistry& r) {
  r.RegisterComponent<SettingsTitle>("SettingsTitle").Field("Label", &SettingsTitle::Label);
}

void SettingsRedirect::RegisterType(engine::TypeRegistry& r) {
  r.RegisterComponent<SettingsRedirect>("SettingsRedirect")
      .Field("Label", &SettingsRedirect::Label)
      .Field("TargetPanel", &SettingsRedirect::TargetPanel);
}

void SettingsButtonSimple::RegisterType(engine::TypeRegistry& r) {
  r.RegisterComponent<SettingsButtonSimple>("SettingsButtonSimple")
      .Field("Label", &SettingsButtonSimple::Label)
      .Field("UiButtonSimple", &SettingsButtonSimple::UiButtonSimple);
}

void SettingsRadioButtonGroup::RegisterType(engine::TypeRegistry& r) {
  // Label is a handle to the title's label here, not a text as in the other controls; the text is
  // Title. DefaultValue and RadiobuttonsLabels are not registered as fields.
  r.RegisterComponent<SettingsRadioButtonGroup>("SettingsRadioButtonGroup")
      .Field("RadioButtonTemplate", &SettingsRadioButtonGroup::RadioButtonTemplate)
      .Field("Label", &SettingsRadioButtonGroup::Label)
      .Field("Title", &SettingsRadioButtonGroup::Title)
      .Field("EnumName", &SettingsRadioButtonGroup::EnumName)
      .Field("ContentList", &SettingsRadioButtonGroup::ContentList);
}
