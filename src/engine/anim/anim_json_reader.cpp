/*
 * Reads JSON values with type checks and records the first problem found, together with its source
 * and key path. Callers build paths with Key and Index, check the shape with ExpectObject or
 * ExpectArray, then read members; each failing check returns false, so calls can be chained with
 * || and stop at the first fault. The error is never cleared, so one reader serves one document.
 */
#include "engine/anim/anim_json_reader.h"

#include <fstream>
#include <sstream>

namespace engine {

std::optional<nlohmann::json> AnimJsonReader::ParseFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Fail("", "cannot open the file");
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions off, bad input comes back as a discarded value, which is tested next.
  nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) {
    Fail("", "not valid JSON");
    return std::nullopt;
  }
  return j;
}

// Always returns false so that a caller can write "return Fail(...)". Later messages are dropped,
// since they may only be consequences of the first.
bool AnimJsonReader::Fail(const std::string& path, const std::string& message) {
  if (_error.empty()) _error = _source + ": " + (path.empty() ? "" : path + ": ") + message;
  return false;
}

bool AnimJsonReader::FailWith(const std::string& fullMessage) {
  if (_error.empty()) _error = fullMessage;
  return false;
}

// At the root the path is empty and the key stands alone; below it, "tracks[2]" and "keys" give
// "tracks[2].keys".
std::string AnimJsonReader::Key(const std::string& path, std::string_view key) {
  return path.empty() ? std::string(key) : path + "." + std::string(key);
}

std::string AnimJsonReader::Index(const std::string& path, size_t i) {
  return path + "[" + std::to_string(i) + "]";
}

// Rejects unknown keys so that a misspelt optional key is reported instead of silently ignored. It
// does not check that any key is present; the readers do that.
bool AnimJsonReader::ExpectObject(const nlohmann::json& j, const std::string& path,
                                  std::initializer_list<std::string_view> allowed) {
  if (!j.is_object()) return Fail(path, "expected an object");
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (auto a : allowed) known = known || it.key() == a;
    if (!known) return Fail(Key(path, it.key()), "unknown key");
  }
  return true;
}

bool AnimJsonReader::ExpectArray(const nlohmann::json& j, const std::string& path) {
  return j.is_array() || Fail(path, "expected an array");
}

// Null means absent, whether or not that is an error; only a required member records one. The
// pointer refers into obj and is valid only as long as obj is unchanged.
const nlohmann::json* AnimJsonReader::Member(const nlohmann::json& obj, std::string_view key,
                                             const std::string& path, bool required) {
  auto it = obj.find(key);
  if (it == obj.end()) {
    if (required) Fail(Key(path, key), "missing");
    return nullptr;
  }
  return &*it;
}

bool AnimJsonReader::ReadNumber(const nlohmann::json& obj, std::string_view key, const std::string& path,
                                float* out, bool required) {
  const nlohmann::json* v = Member(obj, key, path, required);
  // Failed() separates a missing optional member, which succeeds, from a missing required one. An
  // error recorded earlier also makes this false.
  if (!v) return !Failed();
  if (!v->is_number()) return Fail(Key(path, key), "expected a number");
  *out = v->get<float>();
  return true;
}

bool AnimJsonReader::ReadInt(const nlohmann::json& obj, std::string_view key, const std::string& path, int* out,
                             bool required) {
  const nlohmann::json* v = Member(obj, key, path, required);
  if (!v) return !Failed();
  // The check is on the JSON type, so 3 passes but 3.0 is refused.
  if (!v->is_number_integer()) return Fail(Key(path, key), "expected an integer");
  *out = v->get<int>();
  return true;
}

bool AnimJsonReader::ReadBool(const nlohmann::json& obj, std::string_view key, const std::string& path, bool* out,
                              bool required) {
  const nlohmann::json* v = Member(obj, key, path, required);
  if (!v) return !Failed();
  if (!v->is_boolean()) return Fail(Key(path, key), "expected true or false");
  *out = v->get<bool>();
  return true;
}

bool AnimJsonReader::ReadString(const nlohmann::json& obj, std::string_view key, const std::string& path,
                                std::string* out, bool required) {
  const nlohmann::json* v = Member(obj, key, path, required);
  if (!v) return !Failed();
  if (!v->is_string()) return Fail(Key(path, key), "expected a string");
  *out = v->get<std::string>();
  return true;
}

bool AnimJsonReader::ReadFloats(const nlohmann::json& value, const std::string& path, int width, float* out) {
  if (width == 1) {
    if (!value.is_number()) return Fail(path, "expected a number");
    out[0] = value.get<float>();
    return true;
  }
  // The length must match exactly: width 3 refuses both two and four numbers.
  if (!value.is_array() || value.size() != static_cast<size_t>(width))
    return Fail(path, "expected an array of " + std::to_string(width) + " numbers");
  for (int c = 0; c < width; ++c) {
    if (!value[c].is_number()) return Fail(Index(path, c), "expected a number");
    // Components are written as they pass, so a failure at index 2 leaves the first two already in
    // out.
    out[c] = value[c].get<float>();
  }
  return true;
}

}  // namespace engine
