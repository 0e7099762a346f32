/*
 * Registers the language choice as a named enumeration, which a radio group can offer through its
 * EnumName, and then the types of the settings controls and of their list.
 */
#include "storage/settings_types.h"

#include "storage/options_provider.h"
#include "storage/settings_controls.h"
#include "storage/settings_helper.h"

void RegisterSettingsTypes(engine::TypeRegistry& r) {
  using Choice = OptionsProvider::LanguageChoice;
  r.RegisterEnum<Choice>("LanguageChoice",
                         {{"Device", Choice::Device}, {"English", Choice::English}, {"Italiano", Choice::Italiano}});
  SettingsCheckbox::RegisterType(r);
  SettingsSlider::RegisterType(r);
  SettingsTitle::RegisterType(r);
  SettingsRedirect::RegisterType(r);
  SettingsButtonSimple::RegisterType(r);
  SettingsRadioButtonGroup::RegisterType(r);
  SettingsHelper::RegisterType(r);
}
