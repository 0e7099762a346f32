/*
 * Pins down how texture metadata text becomes sprite rectangles, a sprite size and a wrap mode.
 * The text is read line by line, and a height line completes the current sprite, which explains
 * most of the expected results. A value that cannot be read does not fail the parse: it leaves a
 * zero or a default, and for rectangles and sizes also a log line. The log is therefore captured
 * and checked next to the returned values.
 */
#include <clocale>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/log.h"
#include "resources/alternative/yaml_parser.h"

namespace {

// The sprite section as the editor writes it; y counts up from the picture's bottom.
constexpr const char* TwoSprites =
    "TextureImporter:\n"
    "  spritePixelsToUnits: 50\n"
    "  spriteSheet:\n"
    "    sprites:\n"
    "    - name: head\n"
    "      rect:\n"
    "        x: 0\n"
    "        y: 32\n"
    "        width: 16\n"
    "        height: 8\n"
    "      spritePixelsToUnits: 64\n"
    "    - name: tail\n"
    "      rect:\n"
    "        width: 4\n"
    "        y: 1\n"
    "        x: 12\n"
    "        height: 2\n";

// An empty names vector and nullopt are different expectations: the first means a sprites section
// without a complete sprite, the second that the parser returned no list at all.
struct RectCase {
  const char* name;
  std::string text;
  std::optional<std::vector<std::string>> names;  // none: no list
};

TEST(YAMLParserTest, ParseSpritesRectCases) {
  const std::vector<RectCase> cases = {
      {"two sprites, fields in any order before the height", TwoSprites, std::vector<std::string>{"head", "tail"}},
      {"a sprites line holding [] gives no list", "  spriteSheet:\n    sprites: []\n    wrapMode: 1\n", std::nullopt},
      {"a sprite without its height line is left out",
       "sprites:\n- name: a\n  x: 1\n  y: 2\n  width: 3\n  height: 4\n- name: b\n  x: 5\n  y: 6\n  width: 7\n",
       std::vector<std::string>{"a"}},
      {"a section without a complete sprite is an empty list", "sprites:\n- name: a\n  x: 1\n",
       std::vector<std::string>{}},
      {"a later empty sprites line inside the section gives no list",
       "sprites:\n- name: a\n  x: 1\n  y: 2\n  width: 3\n  height: 4\n  sprites: []\n", std::nullopt},
      {"no sprites section at all gives no list", "TextureImporter:\n  wrapMode: 0\n", std::nullopt},
      {"carriage returns and blank lines split like line feeds",
       "sprites:\r\n\r\n- name: a\r\n  x: 1\r  y: 2\r\n  width: 3\r\n  height: 4\r\n", std::vector<std::string>{"a"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::LogCapture log;
    auto result = YAMLParser::ParseSpritesRect(c.text);
    // Presence is compared first, so once the loop gets past the continue, both optionals hold a
    // value and *c.names may be read.
    ASSERT_EQ(result.has_value(), c.names.has_value());
    if (!result) continue;
    std::vector<std::string> names;
    for (const auto& s : *result) names.push_back(s.Name);
    EXPECT_EQ(names, *c.names);
  }
}

TEST(YAMLParserTest, RectanglesAndSizesOfEachSprite) {
  engine::LogCapture log;
  auto sprites = YAMLParser::ParseSpritesRect(TwoSprites);
  ASSERT_TRUE(sprites);
  ASSERT_EQ(sprites->size(), 2u);
  const SpriteInfo& head = (*sprites)[0];
  EXPECT_EQ(head.Rect.x, 0.0f);
  EXPECT_EQ(head.Rect.y, 32.0f);
  EXPECT_EQ(head.Rect.width, 16.0f);
  EXPECT_EQ(head.Rect.height, 8.0f);
  // The size before the section is not taken; the one inside belongs to the sprite being read,
  // which ends at its height line, so it is the next sprite's.
  EXPECT_EQ(head.Size, 0.0f);
  // This sprite lists width, y and x in that order, so correct values show that fields are matched
  // by key and not by position.
  const SpriteInfo& tail = (*sprites)[1];
  EXPECT_EQ(tail.Size, 64.0f);
  EXPECT_EQ(tail.Rect.x, 12.0f);
  EXPECT_EQ(tail.Rect.y, 1.0f);
  EXPECT_EQ(tail.Rect.width, 4.0f);
  EXPECT_EQ(tail.Rect.height, 2.0f);
  EXPECT_TRUE(log.Contains("spritePixelsToUnits 64")) << "the size read is written to the log";
}

TEST(YAMLParserTest, AnUnreadableRectangleValueIsLoggedAndLeftZero) {
  engine::LogCapture log;
  // Rectangle fields take whole numbers only: 1.5 and z each give one log line and leave 0, hence
  // the count of 2. The sprite itself is kept, because its height line is still reached.
  auto sprites = YAMLParser::ParseSpritesRect("sprites:\n- name: a\n  x: 1.5\n  y: z\n  width: 3\n  height: 4\n");
  ASSERT_TRUE(sprites);
  ASSERT_EQ(sprites->size(), 1u);
  EXPECT_EQ((*sprites)[0].Rect.x, 0.0f);
  EXPECT_EQ((*sprites)[0].Rect.y, 0.0f);
  EXPECT_EQ((*sprites)[0].Rect.width, 3.0f);
  EXPECT_EQ(log.Count("cannot read a whole number"), 2u);
}

TEST(YAMLParserTest, WrapModeCases) {
  struct Case {
    const char* text;
    engine::TextureWrapMode mode;
  };
  using engine::TextureWrapMode;
  // The value 0 repeats and the other whole numbers here clamp, even -1. Text that is no number
  // falls back to Repeat, just as a missing key does.
  const std::vector<Case> cases = {
      {"TextureImporter:\n  textureSettings:\n    wrapMode: 0\n", TextureWrapMode::Repeat},
      {"  textureSettings:\n    wrapMode: 1\n", TextureWrapMode::Clamp},
      {"    wrapMode: 2\n    wrapMode: 0\n", TextureWrapMode::Clamp},  // the first line decides
      {"    wrapMode: -1\n", TextureWrapMode::Clamp},
      {"    wrapMode: clamp\n", TextureWrapMode::Repeat},
      {"  wrapMode: 1\n", TextureWrapMode::Repeat},  // too little indent: not the key
      {"", TextureWrapMode::Repeat},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(YAMLParser::ParseWrapMode(c.text), c.mode);
  }
}

TEST(YAMLParserTest, SpriteSizeIsTheFirstValueOrTheDefaultWithALogLine) {
  {
    engine::LogCapture log;
    // The size may have a fraction, unlike the rectangle fields. The first matching line wins, so
    // 32.5 is taken and the later 7 is ignored.
    EXPECT_FLOAT_EQ(YAMLParser::ParseSpriteSize("a: 1\n  spritePixelsToUnits: 32.5\n  spritePixelsToUnits: 7\n"), 32.5f);
    EXPECT_TRUE(log.Lines().empty());
  }
  // A missing key, an unreadable value and an empty text end the same way: the default size and a
  // log line naming the key.
  for (const char* text : {"TextureImporter:\n  wrapMode: 0\n", "  spritePixelsToUnits: lots\n", ""}) {
    SCOPED_TRACE(text);
    engine::LogCapture log;
    EXPECT_EQ(YAMLParser::ParseSpriteSize(text), YAMLParser::DefaultSpriteSize);
    EXPECT_TRUE(log.Contains("spritePixelsToUnits"));
  }
}

TEST(YAMLParserTest, ValuesAreThePiecesBetweenTheRulesCharacters) {
  EXPECT_EQ(YAMLParser::ValueOf("        width: 64", YAMLParser::widthParseRule), "64");
  EXPECT_EQ(YAMLParser::ValueOf("  spritePixelsToUnits: 100", YAMLParser::spritesSize), "100");
  // Only the piece right after the key counts, so the trailing note does not become part of the
  // value.
  EXPECT_EQ(YAMLParser::ValueOf("    wrapMode: 1 # note", YAMLParser::wrapModeParseRule), "1");
}

TEST(YAMLParserTest, NumbersReadTheSameUnderACommaDecimalLocale) {
  // Copied into a string at once, because the pointer setlocale returns may be overwritten by the
  // next setlocale call.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  // setlocale returns null and changes nothing when a locale is not installed, so the second name
  // is tried only if the first one fails.
  const bool switched = std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "fr_FR.UTF-8");
  engine::LogCapture log;
  EXPECT_FLOAT_EQ(YAMLParser::ParseSpriteSize("  spritePixelsToUnits: 1.5\n"), 1.5f);
  // The size stands inside the section but before any name, so it goes to the next sprite
  // completed, a. A height line alone is enough to complete it.
  auto sprites = YAMLParser::ParseSpritesRect("sprites:\n  spritePixelsToUnits: 2.25\n- name: a\n  height: 4\n");
  // Restored before the assertions below, since a failing ASSERT leaves the test at once and later
  // tests would then run under the switched locale.
  std::setlocale(LC_ALL, previous.c_str());
  ASSERT_TRUE(sprites);
  ASSERT_EQ(sprites->size(), 1u);
  EXPECT_FLOAT_EQ((*sprites)[0].Size, 2.25f);
  if (!switched) GTEST_LOG_(INFO) << "no comma-decimal locale installed; read under the C locale only";
}

}  // namespace
