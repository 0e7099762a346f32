#pragma once
// JSON text helpers shared by the field registry and the scene loader. Parsing never throws: a
// malformed text gives false and a message with its line and column.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Parses text (comments allowed, duplicate keys rejected). On failure `out` is left null.
bool ParseJson(std::string_view text, nlohmann::json& out, std::string* error);

// "null", "bool", "int", "float", "string", "array" or "object": the words error messages use.
const char* JsonKindName(const nlohmann::json& value);

// One reference token of a JSON pointer ("/" and "~" escaped).
std::string JsonPointerToken(std::string_view key);

}  // namespace engine
