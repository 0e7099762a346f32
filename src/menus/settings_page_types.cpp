/*
 * Registers the localization types, the settings controls and finally the page built from them.
 */
#include "menus/settings_page_types.h"

#include "menus/settings_page.h"
#include "storage/settings_types.h"
#include "ui_kit/localization_types.h"

void RegisterSettingsPageTypes(engine::TypeRegistry& r) {
  RegisterLocalizationTypes(r);
  RegisterSettingsTypes(r);
  SettingsPage::RegisterType(r);
}
