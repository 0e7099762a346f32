#pragma once
// The resources folder: every picture, sound and data file is addressed by a path relative to it
// ("Images/Things/cat", "Sounds/common/Background_Music", "RewardsData"). Paths that would leave
// the folder (absolute, or with a ".." part) are refused, so data can never name a file elsewhere.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Resources {
 public:
  static void SetRoot(std::string directory);
  static const std::string& Root();

  static bool IsSafeRelativePath(std::string_view path);
  // The full path of a resource, or empty (with a log line) when the path is refused.
  static std::string Resolve(std::string_view path);
  // The first file that exists of the path with each extension ("" = as given), or empty.
  static std::string FindFile(std::string_view path, std::initializer_list<const char*> extensions);
  // A text resource, tried as given and with ".json" and ".txt".
  static std::optional<std::string> ReadText(std::string_view path);
  // The whole content of a file by its full path (through SDL, which also reads app packages).
  static std::optional<std::string> ReadFile(const std::string& file);
};

}  // namespace engine
