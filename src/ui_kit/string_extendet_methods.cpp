/*
 * Wraps UTF-8 text by decoding it to code points, cutting each line with BreakLine, then trimming
 * and encoding the result. Working on code points keeps a cut from splitting a multibyte
 * character. Malformed bytes travel as values above the Unicode range and come out as the same
 * bytes.
 */
#include "ui_kit/string_extendet_methods.h"

#include "engine/utf8.h"

#include <algorithm>

namespace {

bool IsWhiteSpace(char32_t c) {
  if (c == U' ' || (c >= U'\t' && c <= U'\r') || c == 0x85 || c == 0xA0 || c == 0x1680) return true;
  if (c >= 0x2000 && c <= 0x200A) return true;
  return c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Malformed bytes pass through as single code points so that nothing is lost.
std::u32string Decode(const std::string& s) {
  std::u32string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const engine::Utf8Char c = engine::DecodeUtf8(s, i);
    if (c.length == 0) {
      out.push_back(0x110000 + static_cast<unsigned char>(s[i]));  // outside Unicode: re-encoded as the raw byte
      ++i;
      continue;
    }
    out.push_back(c.value);
    i += c.length;
  }
  return out;
}

void Encode(char32_t c, std::string& out) {
  if (c >= 0x110000) {
    out.push_back(static_cast<char>(c - 0x110000));  // a byte that was not valid UTF-8, kept as it was
  } else {
    engine::AppendUtf8(c, out);
  }
}

}  // namespace

int StringExtendetMethods::BreakLine(const std::u32string& text, int pos, int max) {
  const int size = static_cast<int>(text.size());
  if (pos < 0 || max <= 0 || pos >= size) return std::max(max, 0);
  // For "hello world" at pos 0 with max 8, i starts at 7, stops on the space at 5, then steps back
  // to 4, so the length is 5.
  int i = std::min(max - 1, size - pos - 1);
  while (i >= 0 && !IsWhiteSpace(text[static_cast<size_t>(pos + i)])) --i;
  if (i < 0) return max;
  while (i >= 0 && IsWhiteSpace(text[static_cast<size_t>(pos + i)])) --i;
  // This is 0 when only whitespace stands before the break. WordWrap then emits an empty piece and
  // still advances, because it skips that whitespace.
  return i + 1;
}

int StringExtendetMethods::BreakLine(const std::string& text, int pos, int max) {
  return BreakLine(Decode(text), pos, max);
}

std::string StringExtendetMethods::WordWrap(const std::string& text, int width) {
  if (width <= 0) return text;
  const std::u32string s = Decode(text);
  const size_t size = s.size();
  std::u32string out;
  size_t next;
  for (size_t pos = 0; pos < size; pos = next) {
    size_t eol = s.find(U'\n', pos);
    if (eol == std::u32string::npos) {
      eol = size;
      next = size;
    } else {
      next = eol + 1;
    }
    // An empty source line stays as a bare newline.
    if (eol == pos) {
      out.push_back(U'\n');
      continue;
    }
    while (pos < eol) {
      size_t len = eol - pos;
      if (len > static_cast<size_t>(width))
        len = static_cast<size_t>(BreakLine(s, static_cast<int>(pos), width));
      out.append(s, pos, len);
      out.push_back(U'\n');
      pos += len;
      while (pos < eol && IsWhiteSpace(s[pos])) ++pos;
    }
  }
  // Trimming also drops blank lines at either end and the newline after the last piece.
  size_t first = 0;
  while (first < out.size() && IsWhiteSpace(out[first])) ++first;
  size_t last = out.size();
  while (last > first && IsWhiteSpace(out[last - 1])) --last;
  std::string result;
  result.reserve(text.size() + out.size() / 4);
  for (size_t i = first; i < last; ++i) Encode(out[i], result);
  return result;
}
