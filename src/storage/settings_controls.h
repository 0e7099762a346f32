#pragma once
// The kinds of settings control: a check box, a slider, a title, a redirect to another page, a
// group of radio buttons over the members of a registered enumeration, and a plain button. Each
// finds its toolkit parts below it before its first frame; a part that is missing is logged and
// the control stays inert.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "app/ui_button_simple.h"
#include "engine/handle.h"
#include "engine/serialize/type_registry.h"
#include "engine/ui/touch_box.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_slider.h"
#include "engine/ui/ui_toggle.h"
#include "storage/settings_control_base.h"
#include "ui_kit/object_template.h"

class PageBase;
class UIList;

class SettingsCheckbox : public SettingsControlBase<bool> {
 public:
  const char* TypeName() const override { return "SettingsCheckbox"; }

  std::string Label;
  // Shows a new Label (after a language change).
  void SetLabel(const std::string& label);

  static void RegisterType(engine::TypeRegistry& registry);

 protected:
  void OnStart() override;
  void ShowValue() override;

 private:
  engine::Handle<engine::UiLabel> _uiLabel;
  engine::Handle<engine::TouchBox> _boxCollider;
  engine::Handle<engine::UiToggle> _toggle;
};

class SettingsSlider : public SettingsControlBase<float> {
 public:
  const char* TypeName() const override { return "SettingsSlider"; }

  std::string Label;
  float Min = 0.0f;
  float Max = 1.0f;
  // Raised with the value once the finger lets go (OnChange follows every step of the drag): the
  // place to store it.
  SettingsDelegate OnRelease;

  // The slider position of a value, clamped to 0..1; none when Min and Max are too close.
  static std::optional<float> PositionOf(float value, float min, float max);
  void SetLabel(const std::string& label);
  bool IsInert() const { return _inert; }

  static void RegisterType(engine::TypeRegistry& registry);

 protected:
  void OnStart() override;
  void ShowValue() override;

 private:
  engine::Handle<engine::UiSlider> _uiSlider;
  engine::Handle<engine::UiLabel> _uiLabel;
  bool _inert = true;
  bool _moved = false;
};

class SettingsTitle : public SettingsControlBase<SettingsNoValue> {
 public:
  const char* TypeName() const override { return "SettingsTitle"; }

  std::string Label;
  void SetLabel(const std::string& label);

  static void RegisterType(engine::TypeRegistry& registry);

 protected:
  void OnStart() override;

 private:
  engine::Handle<engine::UiLabel> _uiLabel;
};

class SettingsRedirect : public SettingsControlBase<SettingsNoValue> {
 public:
  const char* TypeName() const override { return "SettingsRedirect"; }

  std::string Label;
  engine::Handle<PageBase> TargetPanel;

  static void RegisterType(engine::TypeRegistry& registry);

 protected:
  void OnStart() override;

 private:
  engine::Handle<engine::UiLabel> _uiLabel;
};

class SettingsButtonSimple : public SettingsControlBase<SettingsNoValue> {
 public:
  const char* TypeName() const override { return "SettingsButtonSimple"; }

  engine::Handle<engine::UiLabel> Label;
  engine::Handle<UIButtonSimple> UiButtonSimple;

  static void RegisterType(engine::TypeRegistry& registry);
};

// The value is a member of the enumeration named by EnumName (registered in the field registry).
class SettingsRadioButtonGroup : public SettingsControlBase<int64_t> {
 public:
  const char* TypeName() const override { return "SettingsRadioButtonGroup"; }

  static constexpr const char* TopBackgroundSprite = "RadiobuttonTopBackground";
  static constexpr const char* BottomBackgroundSprite = "RadiobuttonBotomBackground";

  ObjectTemplateRef RadioButtonTemplate;
  engine::Handle<engine::UiLabel> Label;
  std::string Title;
  std::string EnumName;
  // Shown (and chosen) when the value given is not a member of the enumeration.
  int64_t DefaultValue = 0;
  std::map<int64_t, std::string> RadiobuttonsLabels;
  engine::Handle<UIList> ContentList;

  // Shows new texts (after a language change).
  void SetTexts(const std::string& title, const std::map<int64_t, std::string>& labels);
  // The toggle of a member; null before the buttons are built.
  engine::UiToggle* ToggleOf(int64_t value) const;
  int GroupIndex() const { return _groupIndex; }
  // Resets the group numbering (a new scene).
  static void ResetGroupIndex() { _lastGroupIndex = 1; }

  static void RegisterType(engine::TypeRegistry& registry);

 protected:
  void OnStart() override;
  void ShowValue() override;

 private:
  const engine::EnumInfo* Enum() const;
  // The value when it is a member; else the default (or the first member), logged.
  int64_t Member(int64_t value) const;
  std::string LabelOf(const engine::EnumInfo::Member& member) const;
  void Resize();

  static inline int _lastGroupIndex = 1;
  std::map<int64_t, engine::Handle<engine::UiToggle>> _valueCheckboxesMap;
  std::map<int64_t, engine::Handle<engine::UiLabel>> _buttonLabels;
  int _groupIndex = 0;
  bool _built = false;
};
