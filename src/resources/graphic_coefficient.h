#pragma once
// The graphics scale factor of the build ("ScalingRules": {"scaleCoeff": "1,0"}); callers divide
// sizes by it. The text uses a comma as its decimal mark and a point as a thousands mark, so
// "1,5" is 1.5 and "1.5" is 15, on every machine whatever its locale.
#include <string>
#include <string_view>

class GraphicCoefficient {
 public:
  static constexpr std::string_view DefaultJsonPath = "./Assets/Resources/ScalingRules.json";
  static constexpr float DefaultCoefficient = 1.0f;

  static float GetCoefficient();
  // Read again on every call. A path without "Resources/", a missing file, malformed JSON, a
  // missing or non-string "scaleCoeff" and an unreadable number each give 1 with a log line.
  static float GetCoefficient(const std::string& jsonPath);

  // "1,5" -> 1.5, "1.500,25" -> 1500.25; none when the text is not such a number.
  static bool ParseCommaDecimal(std::string_view text, float& out);
};
