#pragma once
// Case folding of ASCII names (asset names, file extensions); other bytes pass unchanged.
#include <algorithm>
#include <cctype>
#include <string>

namespace engine {

inline std::string AsciiLower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace engine
