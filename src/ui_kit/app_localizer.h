#pragma once
// The language of the grown-ups' texts for the whole application: the device's language, one
// fixed in the scene (or by the settings page), or "Default", which makes every localizer use its
// default value. One on the entry point's scene object.
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/serialize/type_registry.h"

// The languages a device may report (by their ISO 639-1 codes, see FromCode); Unknown for any
// other.
enum class Language { Unknown, English, Italian, French, German, Spanish, Portuguese, Russian, Chinese, Japanese };

class AppLocalizer : public engine::Component {
 public:
  const char* TypeName() const override { return "AppLocalizer"; }

  static constexpr const char* DefaultLocalizationName = "Default";

  // The languages the build offers (for the scene's author; not read here).
  std::vector<Language> SupportedLanguages;
  bool SystemLanguage = true;
  // A name of Language, or "Default"; read only while SystemLanguage is off.
  std::string SelectedLanguage;

  // None (logged) when SelectedLanguage is read and names no language: its localizers then show
  // their default values.
  std::optional<Language> GetCurrentLanguage() const;
  bool IsDefaultValues() const;

  // The device's language: the first of the engine's preferred locales that is a Language.
  static Language DeviceLanguage();
  static std::optional<Language> FromCode(const std::string& isoCode);

  static void RegisterType(engine::TypeRegistry& registry);
};

// Points the localizer at a stored language choice (OptionsProvider::LanguageChoice as its
// number): the device's language, English or Italian. A number that is no choice (an older or
// edited store) follows the device, logged.
void ChooseLanguage(AppLocalizer& localizer, int storedChoice);
