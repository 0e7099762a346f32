/*
 * Turns a JSON text asset into one scale factor. The file path is reduced to a store path, the
 * asset is loaded and parsed, and its "scaleCoeff" text goes through a locale-free number reader.
 * Each failing step logs its own message and returns the default, so callers get a usable number
 * without checking for errors.
 */
#include "resources/graphic_coefficient.h"

#include <cctype>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/resource_store.h"

namespace {
constexpr const char* Who = "GraphicCoefficient.GetCoefficient";
}  // namespace

float GraphicCoefficient::GetCoefficient() { return GetCoefficient(std::string(DefaultJsonPath)); }

float GraphicCoefficient::GetCoefficient(const std::string& jsonPath) {
  constexpr std::string_view marker = "Resources/";
  const size_t at = jsonPath.find(marker);
  if (at == std::string::npos) {
    engine::LogError(std::string(Who) + ":Insert correct path for jsonPath.");
    return DefaultCoefficient;
  }
  // The store takes paths below the resources folder without extension:
  // "./Assets/Resources/ScalingRules.json" becomes "ScalingRules".
  std::filesystem::path rest(jsonPath.substr(at + marker.size()));
  rest.replace_extension();
  const std::string path = rest.generic_string();
  auto text = engine::ResourceStore::LoadText(path);
  if (!text) {
    engine::LogError(std::string(Who) + ": no text asset '" + path + "'; the factor is 1");
    return DefaultCoefficient;
  }
  // The last argument turns exceptions off; malformed text comes back as a discarded value, which
  // the next test catches.
  const nlohmann::json doc = nlohmann::json::parse(text->text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    engine::LogError(std::string(Who) + ": '" + path + "' is not a JSON object; the factor is 1");
    return DefaultCoefficient;
  }
  auto it = doc.find("scaleCoeff");
  // A JSON number is refused too, since the comma-decimal reading applies only to text.
  if (it == doc.end() || !it->is_string()) {
    engine::LogError(std::string(Who) + ": '" + path + "' has no string \"scaleCoeff\"; the factor is 1");
    return DefaultCoefficient;
  }
  float value = 0.0f;
  if (!ParseCommaDecimal(it->get<std::string>(), value)) {
    engine::LogError(std::string(Who) + ": cannot read \"scaleCoeff\" '" + it->get<std::string>() +
                     "'; the factor is 1");
    return DefaultCoefficient;
  }
  return value;
}

bool GraphicCoefficient::ParseCommaDecimal(std::string_view text, float& out) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    // The sign is kept apart because the whole part of "-0,5" is 0 and could not carry it.
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  double whole = 0.0, fraction = 0.0, scale = 1.0;
  bool digits = false, inFraction = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      digits = true;
      if (inFraction) {
        // Each digit after the comma weighs a tenth of the one before. "1.500,25" builds whole =
        // 1500, then adds 0.2 and 0.05 to give 1500.25.
        scale /= 10.0;
        fraction += (c - '0') * scale;
      } else {
        whole = whole * 10.0 + (c - '0');
      }
    } else if (c == ',' && !inFraction) {
      // A second comma fails this test and ends in the refusal below, as does a point after the
      // comma or at the very start.
      inFraction = true;
    } else if (c == '.' && !inFraction && i > 0) {
      // a thousands mark between digits of the whole part
    } else {
      return false;
    }
  }
  // Empty text, a lone sign or a lone comma has no digit and is refused, while ",5" reads as 0.5.
  // On refusal, out is left unchanged.
  if (!digits) return false;
  out = static_cast<float>((whole + fraction) * (negative ? -1.0 : 1.0));
  return true;
}
