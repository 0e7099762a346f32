#pragma once
// Word wrapping for labels. Widths count characters (code points of the UTF-8 text), lines end
// with "\n".
#include <string>

struct StringExtendetMethods {
  // Cuts each line into pieces of at most width characters, breaking before the last whitespace
  // that fits (or hard at width when a word is longer); whitespace after a break is skipped.
  // Every piece ends with a newline; the result is trimmed. A width ≤ 0 returns text unchanged.
  static std::string WordWrap(const std::string& text, int width);
  // The length of the piece of text starting at pos that fits in max characters: up to the last
  // non-whitespace before the last whitespace within max, or max when there is no whitespace.
  static int BreakLine(const std::u32string& text, int pos, int max);
  static int BreakLine(const std::string& text, int pos, int max);
};
