/*
 * Works out which Language the application shows, from the device's locales or from a name held in
 * SelectedLanguage. ChooseLanguage turns a stored number into those two settings, and
 * GetCurrentLanguage later reads them back. SystemLanguage decides between the sources and is
 * tested first.
 */
#include "ui_kit/app_localizer.h"

#include <cctype>
#include <utility>

#include "engine/host/locale.h"
#include "engine/log.h"
#include "storage/options_provider.h"

std::optional<Language> AppLocalizer::FromCode(const std::string& isoCode) {
  static const std::pair<const char*, Language> Codes[] = {
      {"en", Language::English}, {"it", Language::Italian},    {"fr", Language::French},
      {"de", Language::German},  {"es", Language::Spanish},    {"pt", Language::Portuguese},
      {"ru", Language::Russian}, {"zh", Language::Chinese},    {"ja", Language::Japanese},
  };
  // Keeps the leading letters in lower case: "pt-BR" and "PT_br" both become "pt". An empty code,
  // or a longer one such as "fil", matches no entry.
  std::string code;
  for (char c : isoCode) {
    // The cast matters because isalpha and tolower are undefined for negative char values.
    if (!std::isalpha(static_cast<unsigned char>(c))) break;
    code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  for (const auto& [iso, language] : Codes)
    if (code == iso) return language;
  return std::nullopt;
}

Language AppLocalizer::DeviceLanguage() {
  // Order is preference: with "nl-NL" before "fr-CA" the result is French, as "nl" is not in the
  // table.
  for (const std::string& code : engine::PreferredLanguages())
    if (auto language = FromCode(code)) return *language;
  return Language::Unknown;
}

std::optional<Language> AppLocalizer::GetCurrentLanguage() const {
  // An unrecognised device yields Unknown here, a real value and not nullopt, and nothing is
  // logged.
  if (SystemLanguage) return DeviceLanguage();
  // "Default" is not a member of Language and would end in the error below, so callers test
  // IsDefaultValues first.
  if (auto language = engine::EnumFromName<Language>(SelectedLanguage)) return language;
  engine::LogError("AppLocalizer: '" + SelectedLanguage + "' is no language; the default values are shown");
  return std::nullopt;
}

bool AppLocalizer::IsDefaultValues() const { return !SystemLanguage && SelectedLanguage == DefaultLocalizationName; }

void ChooseLanguage(AppLocalizer& localizer, int storedChoice) {
  using Choice = OptionsProvider::LanguageChoice;
  // The stored number may be anything; values outside the enumerators land in default.
  switch (static_cast<Choice>(storedChoice)) {
    case Choice::English:
      localizer.SystemLanguage = false;
      localizer.SelectedLanguage = "English";
      return;
    case Choice::Italiano:
      localizer.SystemLanguage = false;
      // This is the Language member's name, which differs from the choice's own spelling;
      // GetCurrentLanguage looks it up by this text.
      localizer.SelectedLanguage = "Italian";
      return;
    case Choice::Device:
      break;
    default:
      engine::LogError("AppLocalizer: the stored language " + std::to_string(storedChoice) +
                       " is no choice; following the device");
      break;
  }
  // Shared by the device choice and by unknown numbers.
  localizer.SystemLanguage = true;
  localizer.SelectedLanguage.clear();
}

void AppLocalizer::RegisterType(engine::TypeRegistry& r) {
  r.RegisterEnum<Language>("Language", {{"Unknown", Language::Unknown},
                                        {"English", Language::English},
                                        {"Italian", Language::Italian},
                                        {"French", Language::French},
                                        {"German", Language::German},
                                        {"Spanish", Language::Spanish},
                                        {"Portuguese", Language::Portuguese},
                                        {"Russian", Language::Russian},
                                        {"Chinese", Language::Chinese},
                                        {"Japanese", Language::Japanese}});
  r.RegisterComponent<AppLocalizer>("AppLocalizer")
      .Field("SupportedLanguages", &AppLocalizer::SupportedLanguages)
      .Field("SystemLanguage", &AppLocalizer::SystemLanguage)
      .Field("SelectedLanguage", &AppLocalizer::SelectedLanguage);
}
