#pragma once
// Hex digits as text files write them: bytes of stored text, colours of scenes and label markup.
#include <cstddef>
#include <optional>
#include <string_view>

#include <glm/glm.hpp>

namespace engine {

// The value of a hex digit of either case, or -1.
inline int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The byte that the two digits at s[i] spell, or -1.
inline int HexByte(std::string_view s, size_t i) {
  if (i + 1 >= s.size()) return -1;
  const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
  return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
}

// "rrggbb" or "rrggbbaa" as a colour in 0..1, opaque when there is no alpha; nothing otherwise.
inline std::optional<glm::vec4> ParseHexColor(std::string_view digits) {
  if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
  glm::vec4 c(1.0f);
  for (size_t i = 0; i < digits.size(); i += 2) {
    const int b = HexByte(digits, i);
    if (b < 0) return std::nullopt;
    c[static_cast<int>(i / 2)] = static_cast<float>(b) / 255.0f;
  }
  return c;
}

}  // namespace engine
