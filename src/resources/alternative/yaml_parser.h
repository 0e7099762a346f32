#pragma once
// Reads the few keys the loaders need from a picture's editor metadata (a YAML text) without a
// YAML library: keys are matched as substrings of a line, so the parser only has to agree with
// the way that metadata is written, not with YAML at large. docs/sprite_metadata.md shows the
// form. Numbers are read the same on every machine, whatever its locale.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/texture.h"
#include "resources/alternative/sprite_info.h"

class YAMLParser {
 public:
  static constexpr std::string_view spritesArrayParseRule = "[]";
  static constexpr std::string_view spritesNameRule = "- name: ";
  static constexpr std::string_view spritesParseRule = "sprites:";
  static constexpr std::string_view spritesSize = "spritePixelsToUnits: ";
  static constexpr std::string_view xParseRule = "  x: ";
  static constexpr std::string_view yParseRule = "  y: ";
  static constexpr std::string_view widthParseRule = "  width: ";
  static constexpr std::string_view heightParseRule = "  height: ";
  static constexpr std::string_view wrapModeParseRule = "    wrapMode: ";

  // Pixels per unit when the metadata does not say.
  static constexpr float DefaultSpriteSize = 100.0f;

  // The sprites of the "sprites:" section in order; none when there is no section or it is
  // written empty ("sprites: []"). A sprite counts once its height line is read.
  static std::optional<std::vector<SpriteInfo>> ParseSpritesRect(std::string_view text);
  // "wrapMode: 0" repeats, any other whole number clamps; a missing or unreadable value repeats.
  static engine::TextureWrapMode ParseWrapMode(std::string_view text);
  // The first "spritePixelsToUnits: " value; DefaultSpriteSize (with a log line) when there is
  // none or it cannot be read.
  static float ParseSpriteSize(std::string_view text);

  // ---- the pieces, for the loaders and tests
  // Non-empty lines, split at carriage returns and line feeds.
  static std::vector<std::string_view> SplitLines(std::string_view text);
  // The first non-empty piece of the line split at every character of the rule.
  static std::string_view ValueOf(std::string_view line, std::string_view rule);
  static std::optional<float> ReadFloat(std::string_view value);
  static std::optional<int> ReadWholeNumber(std::string_view value);
};
