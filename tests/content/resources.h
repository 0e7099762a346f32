#pragma once
// Where the content tests find the built resources folder (GAME_RESOURCES_DIR, set by CTest).
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace content_test {
inline std::optional<std::filesystem::path> ResourcesDir() {
  const char* dir = std::getenv("GAME_RESOURCES_DIR");
  if (!dir || !*dir) return std::nullopt;
  return std::filesystem::path(dir);
}

// A failure's list of offenders, one indented line each.
inline std::string Join(const std::vector<std::string>& lines) {
  std::ostringstream out;
  for (const std::string& line : lines) out << "\n  " << line;
  return out.str();
}
}  // namespace content_test

// Skips the test when there is no built content to check; else binds `dir` to the folder.
#define REQUIRE_RESOURCES(dir)                                                         \
  const auto dir##Opt = content_test::ResourcesDir();                                  \
  if (!dir##Opt) GTEST_SKIP() << "GAME_RESOURCES_DIR is not set: no content to check"; \
  const std::filesystem::path dir = *dir##Opt
