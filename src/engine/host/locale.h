#pragma once
// The user's preferred languages, most preferred first, as the platform reports them (SDL's
// preferred locales: ISO 639 codes such as "it" or "en"). Tests and tools may fix the list.
#include <optional>
#include <string>
#include <vector>

namespace engine {

std::vector<std::string> PreferredLanguages();
// Replaces what the platform reports (nullopt: ask the platform again).
void SetPreferredLanguagesOverride(std::optional<std::vector<std::string>> languages);

}  // namespace engine
