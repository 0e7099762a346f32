/*
 * Reads sprite rectangles, pixels per unit and the wrap mode from picture metadata in one pass
 * over its lines. Each parser splits the text, finds lines by a key, cuts out the value with
 * ValueOf and converts it with a strict number reader. Lines and values are views into the
 * caller's text, which must outlive them; only the sprite names are copied.
 */
#include "resources/alternative/yaml_parser.h"

#include <charconv>

#include "engine/log.h"

namespace {
bool Has(std::string_view line, std::string_view rule) { return line.find(rule) != std::string_view::npos; }
}  // namespace

std::vector<std::string_view> YAMLParser::SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    // Empty pieces are dropped, so the gap between the two characters of "\r\n" does not count as
    // a line.
    if (end > start) lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::string_view YAMLParser::ValueOf(std::string_view line, std::string_view rule) {
  size_t start = 0;
  while (start < line.size()) {
    // The rule works as a set of characters, not as a word. For "  x: 12" with the rule "  x: ",
    // the spaces, the x and the colon are each skipped, and "12" is returned. This suits numbers;
    // text made of the rule's own letters would be cut up.
    size_t end = line.find_first_of(rule, start);
    if (end == std::string_view::npos) end = line.size();
    if (end > start) return line.substr(start, end - start);
    start = end + 1;
  }
  return {};
}

std::optional<float> YAMLParser::ReadFloat(std::string_view value) {
  float out = 0.0f;
  const char* first = value.data();
  const char* last = value.data() + value.size();
  // from_chars accepts a minus but no plus, so a leading plus is stepped over first.
  if (first != last && *first == '+') ++first;
  auto [end, ec] = std::from_chars(first, last, out);
  // The whole value must be used up: "12px" gives none, and so does a number out of range.
  if (ec != std::errc() || end != last) return std::nullopt;
  return out;
}

std::optional<int> YAMLParser::ReadWholeNumber(std::string_view value) {
  int out = 0;
  const char* first = value.data();
  const char* last = value.data() + value.size();
  if (first != last && *first == '+') ++first;
  auto [end, ec] = std::from_chars(first, last, out);
  // A fraction is refused and not rounded: reading "12.5" stops at the point, before the end.
  if (ec != std::errc() || end != last) return std::nullopt;
  return out;
}

std::optional<std::vector<SpriteInfo>> YAMLParser::ParseSpritesRect(std::string_view text) {
  std::vector<SpriteInfo> sprites;
  SpriteInfo current;
  bool inSection = false;
  // An unreadable number is logged and leaves the field as it was, normally 0; the sprite is still
  // kept.
  auto readWhole = [](std::string_view line, std::string_view rule, float& into) {
    const std::string_view value = ValueOf(line, rule);
    if (auto n = ReadWholeNumber(value)) {
      into = static_cast<float>(*n);
    } else {
      engine::LogError("YAMLParser: cannot read a whole number from '" + std::string(line) + "'");
    }
  };
  for (std::string_view line : SplitLines(text)) {
    if (!inSection) {
      if (Has(line, spritesParseRule)) {
        // A section written empty gives none, while a section that is present but completes no
        // sprite gives an empty list.
        if (Has(line, spritesArrayParseRule)) return std::nullopt;
        inSection = true;
      }
      continue;
    }
    if (Has(line, spritesSize)) {
      if (auto size = ReadFloat(ValueOf(line, spritesSize))) {
        current.Size = *size;
        engine::Log("YAMLParser: spritePixelsToUnits " + std::string(ValueOf(line, spritesSize)));
      } else {
        engine::LogError("YAMLParser: cannot read spritePixelsToUnits from '" + std::string(line) + "'");
      }
    } else if (size_t at = line.find(spritesNameRule); at != std::string_view::npos) {
      // The name is the rest of the line after the key, not ValueOf, so "- name: main menu" keeps
      // its letters and its space.
      current.Name = std::string(line.substr(at + spritesNameRule.size()));
    } else if (Has(line, xParseRule)) {
      readWhole(line, xParseRule, current.Rect.x);
    } else if (Has(line, yParseRule)) {
      readWhole(line, yParseRule, current.Rect.y);
    } else if (Has(line, widthParseRule)) {
      readWhole(line, widthParseRule, current.Rect.width);
    } else if (Has(line, heightParseRule)) {
      readWhole(line, heightParseRule, current.Rect.height);
      // Height closes the sprite, so its name, x, y and width must come before it. The fresh
      // SpriteInfo keeps values of one sprite from carrying over into the next.
      sprites.push_back(std::move(current));
      current = SpriteInfo{};
    } else if (Has(line, spritesParseRule) && Has(line, spritesArrayParseRule)) {
      return std::nullopt;
    }
  }
  if (!inSection) return std::nullopt;
  return sprites;
}

engine::TextureWrapMode YAMLParser::ParseWrapMode(std::string_view text) {
  for (std::string_view line : SplitLines(text)) {
    // The first wrapMode line decides; later ones are not read.
    if (!Has(line, wrapModeParseRule)) continue;
    auto mode = ReadWholeNumber(ValueOf(line, wrapModeParseRule));
    if (!mode || *mode == 0) return engine::TextureWrapMode::Repeat;
    return engine::TextureWrapMode::Clamp;
  }
  return engine::TextureWrapMode::Repeat;
}

float YAMLParser::ParseSpriteSize(std::string_view text) {
  for (std::string_view line : SplitLines(text)) {
    if (!Has(line, spritesSize)) continue;
    // Zero and negative values are refused like unreadable ones, so the result is above 0. Only
    // the first matching line is tried.
    if (auto size = ReadFloat(ValueOf(line, spritesSize)); size && *size > 0.0f) return *size;
    engine::LogError("YAMLParser: cannot read spritePixelsToUnits from '" + std::string(line) +
                     "'; using " + std::to_string(static_cast<int>(DefaultSpriteSize)));
    return DefaultSpriteSize;
  }
  engine::LogError("YAMLParser: the metadata has no spritePixelsToUnits; using " +
                   std::to_string(static_cast<int>(DefaultSpriteSize)));
  return DefaultSpriteSize;
}
