/*
 * Lists the preferred languages from SDL unless an override is set; an override holding an empty
 * list still counts as set.
 */
#include "engine/host/locale.h"

#include <SDL.h>

namespace engine {
namespace {
std::optional<std::vector<std::string>>& Override() {
  static std::optional<std::vector<std::string>> languages;
  return languages;
}
}  // namespace

std::vector<std::string> PreferredLanguages() {
  if (Override()) return *Override();
  std::vector<std::string> out;
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (!locales) return out;
  // The array ends at a null language. Countries are dropped, so a language can appear twice.
  for (const SDL_Locale* l = locales; l->language; ++l) out.emplace_back(l->language);
  SDL_free(locales);
  return out;
}

void SetPreferredLanguagesOverride(std::optional<std::vector<std::string>> languages) {
  Override() = std::move(languages);
}

}  // namespace engine
