/*
 * Hands one registry to both localization types, which register themselves with it.
 */
#include "ui_kit/localization_types.h"

#include "ui_kit/app_localizer.h"
#include "ui_kit/component_lockalizer.h"

void RegisterLocalizationTypes(engine::TypeRegistry& r) {
  AppLocalizer::RegisterType(r);
  ComponentLockalizer::RegisterType(r);
}
