#include "engine/prefs/preferences.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>

#include <SDL.h>

#include <nlohmann/json.hpp>

#include "engine/hex.h"
#include "engine/log.h"
#include "engine/utf8.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;
constexpr const char* FormatName = "preferences";
constexpr int FormatVersion = 1;

// Text as a JSON string, or as {"hex": ...} when it is not UTF-8 (the writer accepts only UTF-8).
Json EncodeText(const std::string& s) {
  if (IsValidUtf8(s)) return Json(s);
  static const char* digits = "0123456789abcdef";
  std::string hex;
  hex.reserve(s.size() * 2);
  for (unsigned char c : s) {
    hex.push_back(digits[c >> 4]);
    hex.push_back(digits[c & 0xF]);
  }
  return Json{{"hex", hex}};
}

std::optional<std::string> DecodeText(const Json& j) {
  if (j.is_string()) return j.get<std::string>();
  if (!j.is_object() || j.size() != 1 || !j.contains("hex") || !j["hex"].is_string()) return std::nullopt;
  const auto& hex = j["hex"].get_ref<const std::string&>();
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string out;
  out.reserve(hex.size() / 2);
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int b = HexByte(hex, i);
    if (b < 0) return std::nullopt;
    out.push_back(static_cast<char>(b));
  }
  return out;
}

// JSON has no NaN or infinities: those floats are written as text.
Json EncodeFloat(float f) {
  if (std::isnan(f)) return "nan";
  if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
  return static_cast<double>(f);
}

std::optional<float> DecodeFloat(const Json& j) {
  if (j.is_number()) return static_cast<float>(j.get<double>());
  if (!j.is_string()) return std::nullopt;
  const auto& s = j.get_ref<const std::string&>();
  if (s == "nan") return std::numeric_limits<float>::quiet_NaN();
  if (s == "inf") return std::numeric_limits<float>::infinity();
  if (s == "-inf") return -std::numeric_limits<float>::infinity();
  return std::nullopt;
}

std::string ErrnoText() { return std::strerror(errno); }

std::string FolderOf(const std::string& path) {
  std::filesystem::path p(path);
  auto parent = p.parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

bool ReadWholeFile(const std::string& path, std::string& out, bool& missing) {
  missing = false;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    missing = errno == ENOENT;
    return false;
  }
  out.clear();
  char buffer[8192];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

}  // namespace

Preferences Preferences::Open(const std::string& folder, const std::string& organisation,
                              const std::string& application) {
  std::string dir = folder;
  if (dir.empty()) {
    if (char* pref = SDL_GetPrefPath(organisation.c_str(), application.c_str())) {
      dir = pref;
      SDL_free(pref);
    } else {
      LogError(std::string("Preferences::Open: no user data folder (") + SDL_GetError() + "); using the working folder");
      dir = ".";
    }
  } else {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) LogError("Preferences::Open: cannot create '" + dir + "': " + ec.message());
  }
  return Preferences((std::filesystem::path(dir) / FileName).string());
}

Preferences::Preferences(std::string filePath) : _filePath(std::move(filePath)) { Load(); }

Preferences::Kind Preferences::KindOf(const std::string& key) const {
  auto it = _values.find(key);
  if (it == _values.end()) return Kind::None;
  switch (it->second.index()) {
    case 0:
      return Kind::Int;
    case 1:
      return Kind::Float;
    default:
      return Kind::String;
  }
}

std::optional<int> Preferences::TryGetInt(const std::string& key) const {
  auto it = _values.find(key);
  if (it == _values.end() || !std::holds_alternative<int>(it->second)) return std::nullopt;
  return std::get<int>(it->second);
}

std::optional<float> Preferences::TryGetFloat(const std::string& key) const {
  auto it = _values.find(key);
  if (it == _values.end() || !std::holds_alternative<float>(it->second)) return std::nullopt;
  return std::get<float>(it->second);
}

std::optional<std::string> Preferences::TryGetString(const std::string& key) const {
  auto it = _values.find(key);
  if (it == _values.end() || !std::holds_alternative<std::string>(it->second)) return std::nullopt;
  return std::get<std::string>(it->second);
}

int Preferences::GetInt(const std::string& key, int defaultValue) const {
  return TryGetInt(key).value_or(defaultValue);
}
float Preferences::GetFloat(const std::string& key, float defaultValue) const {
  return TryGetFloat(key).value_or(defaultValue);
}
std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) const {
  return TryGetString(key).value_or(defaultValue);
}

std::string Preferences::Serialize() const {
  Json entries = Json::array();
  for (const auto& [key, value] : _values) {
    Json entry = Json::array();
    entry.push_back(EncodeText(key));
    if (const int* i = std::get_if<int>(&value)) {
      entry.push_back("int");
      entry.push_back(*i);
    } else if (const float* f = std::get_if<float>(&value)) {
      entry.push_back("float");
      entry.push_back(EncodeFloat(*f));
    } else {
      entry.push_back("string");
      entry.push_back(EncodeText(std::get<std::string>(value)));
    }
    entries.push_back(std::move(entry));
  }
  Json doc;
  doc["format"] = FormatName;
  doc["version"] = FormatVersion;
  doc["entries"] = std::move(entries);
  return doc.dump(1) + "\n";
}

std::optional<std::map<std::string, Preferences::Value>> Preferences::Parse(const std::string& text) {
  const Json doc = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
  if (!doc.contains("format") || doc["format"] != FormatName) return std::nullopt;
  if (!doc.contains("version") || !doc["version"].is_number_integer() || doc["version"].get<int64_t>() > FormatVersion)
    return std::nullopt;
  if (!doc.contains("entries") || !doc["entries"].is_array()) return std::nullopt;
  std::map<std::string, Value> values;
  for (const auto& entry : doc["entries"]) {
    if (!entry.is_array() || entry.size() != 3 || !entry[1].is_string()) return std::nullopt;
    auto key = DecodeText(entry[0]);
    if (!key) return std::nullopt;
    const auto& kind = entry[1].get_ref<const std::string&>();
    const Json& v = entry[2];
    if (kind == "int") {
      if (!v.is_number_integer()) return std::nullopt;
      const auto i = v.get<int64_t>();
      if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
      values[*key] = static_cast<int>(i);
    } else if (kind == "float") {
      auto f = DecodeFloat(v);
      if (!f) return std::nullopt;
      values[*key] = *f;
    } else if (kind == "string") {
      auto s = DecodeText(v);
      if (!s) return std::nullopt;
      values[*key] = std::move(*s);
    } else {
      return std::nullopt;
    }
  }
  return values;
}

void Preferences::Load() {
  _values.clear();
  std::string text;
  bool missing = false;
  if (!ReadWholeFile(_filePath, text, missing)) {
    if (missing) return;  // a fresh install
    SetAside("cannot be read: " + ErrnoText());
    return;
  }
  auto values = Parse(text);
  if (!values) {
    SetAside("is not a valid preferences file");
    return;
  }
  _values = std::move(*values);
}

void Preferences::SetAside(const std::string& why) {
  std::string target;
  for (int n = 1;; ++n) {
    target = _filePath + ".corrupt-" + std::to_string(n);
    std::error_code ec;
    if (!std::filesystem::exists(target, ec)) break;
  }
  if (std::rename(_filePath.c_str(), target.c_str()) == 0) {
    _setAsidePath = target;
    LogError("Preferences: '" + _filePath + "' " + why + "; moved to '" + target + "', starting empty");
  } else {
    LogError("Preferences: '" + _filePath + "' " + why + " and cannot be moved aside (" + ErrnoText() +
             "); starting empty");
  }
}

bool Preferences::Flush() {
  const std::string text = Serialize();
  const std::string temp = _filePath + ".tmp";
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) {
    LogError("Preferences::Flush: cannot create '" + temp + "': " + ErrnoText());
    return false;
  }
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  ok = ok && std::fflush(f) == 0;
  ok = ok && ::fsync(::fileno(f)) == 0;
  std::string failure = ok ? "" : ErrnoText();
  if (std::fclose(f) != 0 && ok) {
    ok = false;
    failure = ErrnoText();
  }
  if (!ok) {
    LogError("Preferences::Flush: cannot write '" + temp + "': " + failure);
    std::remove(temp.c_str());
    return false;
  }
  // The rename is the commit: before it the old file stands whole, after it the new one does.
  if (std::rename(temp.c_str(), _filePath.c_str()) != 0) {
    LogError("Preferences::Flush: cannot replace '" + _filePath + "': " + ErrnoText());
    std::remove(temp.c_str());
    return false;
  }
  // Make the rename itself durable.
  const std::string folder = FolderOf(_filePath);
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dir < 0 || ::fsync(dir) != 0) LogWarning("Preferences::Flush: cannot sync folder '" + folder + "': " + ErrnoText());
  if (dir >= 0) ::close(dir);
  return true;
}

}  // namespace engine
