#pragma once
// Strict reading of animation data: every error names the file and the key path
// ("hand.json: tracks[2].keys[0].t: expected a number"), and only the first error is kept.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class AnimJsonReader {
 public:
  explicit AnimJsonReader(std::string source) : _source(std::move(source)) {}

  // Parses a whole file without exceptions; null on failure (with the error recorded).
  std::optional<nlohmann::json> ParseFile(const std::string& path);

  bool Fail(const std::string& path, const std::string& message);
  // Records a message that already names its source (an error of nested data).
  bool FailWith(const std::string& fullMessage);
  bool Failed() const { return !_error.empty(); }
  const std::string& Error() const { return _error; }
  const std::string& Source() const { return _source; }

  static std::string Key(const std::string& path, std::string_view key);
  static std::string Index(const std::string& path, size_t i);

  // An object whose keys are all in `allowed`.
  bool ExpectObject(const nlohmann::json& j, const std::string& path, std::initializer_list<std::string_view> allowed);
  bool ExpectArray(const nlohmann::json& j, const std::string& path);

  // Members of an object; a missing optional member leaves *out unchanged and succeeds.
  bool ReadNumber(const nlohmann::json& obj, std::string_view key, const std::string& path, float* out, bool required);
  bool ReadInt(const nlohmann::json& obj, std::string_view key, const std::string& path, int* out, bool required);
  bool ReadBool(const nlohmann::json& obj, std::string_view key, const std::string& path, bool* out, bool required);
  bool ReadString(const nlohmann::json& obj, std::string_view key, const std::string& path, std::string* out,
                  bool required);
  // A number when width is 1, else an array of `width` numbers.
  bool ReadFloats(const nlohmann::json& value, const std::string& path, int width, float* out);

 private:
  const nlohmann::json* Member(const nlohmann::json& obj, std::string_view key, const std::string& path, bool required);
  std::string _source;
  std::string _error;
};

}  // namespace engine
