/*
 * Reads a JSON file into a map when the store is constructed, answers typed reads from the map,
 * and writes all of it back in Flush. Load decides what may follow: a missing file gives an empty
 * store, an unreadable one sets _writeRefused so that Flush declines, a foreign one is renamed
 * away, and a valid one fills _values, _keptEntries and _fileVersion. ParseDocument and Serialize
 * are the two directions of the same format and must change together. The save hook, its counter
 * and the stopped flag are shared by all stores of the process.
 */
#include "engine/prefs/preferences.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <sys/stat.h>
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
  // The unsigned type keeps c >> 4 within 0 to 15 for bytes above 127: 0xE9 gives 14 and 9,
  // written "e9".
  for (unsigned char c : s) {
    hex.push_back(digits[c >> 4]);
    hex.push_back(digits[c & 0xF]);
  }
  return Json{{"hex", hex}};
}

std::optional<std::string> DecodeText(const Json& j) {
  if (j.is_string()) return j.get<std::string>();
  // The object must hold hex and nothing else, so anything richer is refused rather than half
  // understood.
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
  // Every float is exact as a double, so narrowing on the way back gives the same float.
  return static_cast<double>(f);
}

std::optional<float> DecodeFloat(const Json& j) {
  // Whole numbers count too: an entry holding 3 reads as 3.0f.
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
  // A bare file name has no parent, and an empty path could not be opened or listed as a folder.
  return parent.empty() ? std::string(".") : parent.string();
}

// The store is small; anything far larger is not ours (or a device that never ends).
constexpr off_t MaxFileBytes = 16 * 1024 * 1024;

// False with why set when the file cannot be read whole: missing, not a regular file, too large or
// an I/O error.
bool ReadWholeFile(const std::string& path, std::string& out, bool& missing, std::string& why) {
  missing = false;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    // Load takes a missing file for a fresh install and any other failure as a reason not to
    // write, so only ENOENT may set this.
    missing = errno == ENOENT;
    why = ErrnoText();
    return false;
  }
  // Tested before opening, because opening a pipe for reading would wait until a writer appears.
  if (!S_ISREG(info.st_mode)) {
    why = "not a regular file";
    return false;
  }
  if (info.st_size > MaxFileBytes) {
    why = "larger than " + std::to_string(MaxFileBytes) + " bytes";
    return false;
  }
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    why = ErrnoText();
    return false;
  }
  out.clear();
  char buffer[8192];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0 && out.size() <= static_cast<size_t>(MaxFileBytes))
    out.append(buffer, n);
  // fread stops with 0 both at the end of the file and on an error; only ferror tells them apart.
  const bool ok = !std::ferror(f);
  if (!ok) why = ErrnoText();
  std::fclose(f);
  return ok;
}

}  // namespace

std::string Preferences::DataFolder(const std::string& folder, const std::string& organisation,
                                    const std::string& application) {
  if (!folder.empty()) return folder;
  // SDL creates this folder itself and hands over a string that must go back through SDL_free,
  // hence the copy.
  if (char* pref = SDL_GetPrefPath(organisation.c_str(), application.c_str())) {
    std::string dir = pref;
    SDL_free(pref);
    return dir;
  }
  LogError(std::string("Preferences::Open: no user data folder (") + SDL_GetError() + "); using the working folder");
  return ".";
}

Preferences Preferences::Open(const std::string& folder, const std::string& organisation,
                              const std::string& application) {
  const std::string dir = DataFolder(folder, organisation, application);
  if (!folder.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // A failure is only logged and the store is still returned, so the game can play on from
    // memory.
    if (ec) LogError("Preferences::Open: cannot create '" + dir + "': " + ec.message());
  }
  return Preferences((std::filesystem::path(dir) / FileName).string());
}

Preferences::Preferences(std::string filePath) : _filePath(std::move(filePath)) { Load(); }

Preferences::Kind Preferences::KindOf(const std::string& key) const {
  auto it = _values.find(key);
  if (it == _values.end()) return Kind::None;
  // The cases follow the order of the alternatives in Value, so reordering that variant means
  // changing them too.
  switch (it->second.index()) {
    case 0:
      return Kind::Int;
    case 1:
      return Kind::Float;
    default:
      return Kind::String;
  }
}

// There is no conversion between kinds: after SetInt("x", 3), TryGetFloat("x") is empty and
// GetFloat("x", 1.5f) gives 1.5.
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

// The map is sorted, so equal values give the same entries in the same order; "a" set to 5 becomes
// ["a", "int", 5]. Kept entries follow after them.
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
  // What a newer version wrote and this one cannot read goes back as it came, unless this version
  // has since set the same key.
  for (const std::string& raw : _keptEntries) {
    Json entry = Json::parse(raw, nullptr, false);
    if (entry.is_discarded()) continue;
    // An entry whose key cannot be read cannot clash with a key set here, so it is written back
    // regardless.
    if (entry.is_array() && !entry.empty()) {
      auto key = DecodeText(entry[0]);
      if (key && _values.count(*key)) continue;
    }
    entries.push_back(std::move(entry));
  }
  Json doc;
  doc["format"] = FormatName;
  // The version never goes down: a file read as version 3 is written as max(1, 3) = 3, so its kept
  // entries are still treated as a newer version's on the next load.
  doc["version"] = std::max(FormatVersion, _fileVersion);
  doc["entries"] = std::move(entries);
  return doc.dump(1) + "\n";
}

// Gives nothing only when the outer object is wrong: its format, version or entries array. Trouble
// inside a single entry goes to kept or problems, and the rest is still read.
std::optional<Preferences::Document> Preferences::ParseDocument(const std::string& text) {
  const Json doc = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
  // Each lookup is preceded by contains, because operator[] on a const json object is undefined
  // for a missing key.
  if (!doc.contains("format") || doc["format"] != FormatName) return std::nullopt;
  if (!doc.contains("version") || !doc["version"].is_number_integer() || doc["version"].get<int64_t>() < 1)
    return std::nullopt;
  if (!doc.contains("entries") || !doc["entries"].is_array()) return std::nullopt;
  Document result;
  const int64_t version = doc["version"].get<int64_t>();
  // Clamped, not cast: 3000000000 would wrap to a negative int and make a newer file look like an
  // old one.
  result.version = version > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(version);
  const bool newer = result.version > FormatVersion;
  size_t index = 0;
  for (const auto& entry : doc["entries"]) {
    // Counted for good entries too, so the number in a log line is the entry's position in the
    // array, from 0.
    const std::string where = "entry " + std::to_string(index++);
    // One bad entry costs only itself; a newer version's entries this one cannot read are kept
    // to be written back unchanged.
    auto reject = [&](const std::string& why) {
      // Which list it goes to decides its fate: kept entries return with the next Flush, while
      // problems are logged and the entry is gone once the file is rewritten.
      if (newer) result.kept.push_back(entry.dump());
      else result.problems.push_back(where + ": " + why);
    };
    if (!entry.is_array() || entry.size() != 3 || !entry[1].is_string()) {
      reject("not a [key, kind, value] triple");
      continue;
    }
    auto key = DecodeText(entry[0]);
    if (!key) {
      reject("the key is neither text nor hex");
      continue;
    }
    const auto& kind = entry[1].get_ref<const std::string&>();
    const Json& v = entry[2];
    if (kind == "int") {
      if (!v.is_number_integer()) {
        reject("\"" + *key + "\" is not an integer");
        continue;
      }
      // Read as 64 bits so that the range can be tested before narrowing: 2147483648 is rejected
      // instead of wrapping to a negative number.
      const auto i = v.get<int64_t>();
      if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) {
        reject("\"" + *key + "\" is out of range");
        continue;
      }
      // Assignment lets a key listed twice keep its last readable value, even when the kinds
      // differ.
      result.values[*key] = static_cast<int>(i);
    } else if (kind == "float") {
      auto f = DecodeFloat(v);
      if (!f) {
        reject("\"" + *key + "\" is not a number");
        continue;
      }
      result.values[*key] = *f;
    } else if (kind == "string") {
      auto s = DecodeText(v);
      if (!s) {
        reject("\"" + *key + "\" is neither text nor hex");
        continue;
      }
      result.values[*key] = std::move(*s);
    } else {
      reject("\"" + *key + "\" has the unknown kind \"" + kind + "\"");
    }
  }
  return result;
}

// Gives the values alone; dropped entries, kept entries and the version are not passed on.
std::optional<std::map<std::string, Preferences::Value>> Preferences::Parse(const std::string& text) {
  auto document = ParseDocument(text);
  if (!document) return std::nullopt;
  return std::move(document->values);
}

void Preferences::Load() {
  _values.clear();
  // Done before any of the returns below, so leftovers go whatever state the store file is in.
  ClearStaleTemporaries();
  std::error_code ec;
  // Tested before reading: ReadWholeFile would report a folder as not a regular file, and the
  // store would then refuse to save.
  if (std::filesystem::is_directory(_filePath, ec)) {
    // Nothing of ours can be in a folder: it only stands in the file's way.
    SetAside("is a folder");
    return;
  }
  std::string text;
  bool missing = false;
  std::string why;
  if (!ReadWholeFile(_filePath, text, missing, why)) {
    if (missing) return;  // a fresh install
    // The file may hold everything the child did: never replace what could not be read.
    _writeRefused = "'" + _filePath + "' could not be read (" + why + ")";
    LogError("Preferences: " + _writeRefused + "; playing on without saving");
    return;
  }
  auto document = ParseDocument(text);
  if (!document) {
    SetAside("is not a valid preferences file");
    return;
  }
  for (const std::string& problem : document->problems)
    LogError("Preferences: '" + _filePath + "' " + problem + "; that entry is dropped");
  if (!document->kept.empty())
    LogWarning("Preferences: '" + _filePath + "' was written by a newer version; " +
               std::to_string(document->kept.size()) + " entries it alone understands are kept as they are");
  // Reached only with a valid document; every return above leaves the map empty and the file
  // version at 1.
  _values = std::move(document->values);
  _keptEntries = std::move(document->kept);
  _fileVersion = document->version;
}

// Nothing else may be flushing this same file meanwhile, since its temporary file would match and
// be removed too.
void Preferences::ClearStaleTemporaries() {
  // A flush that died leaves its temporary file behind; each flush writes a new one.
  const std::filesystem::path file(_filePath);
  // Must agree with the name Flush gives its temporary file. Files set aside as ".corrupt-N" do
  // not match and stay.
  const std::string prefix = file.filename().string() + ".tmp";
  std::error_code ec;
  std::filesystem::directory_iterator it(FolderOf(_filePath), ec);
  if (ec) return;
  for (const auto& entry : it) {
    const std::string name = entry.path().filename().string();
    // rfind limited to position 0 is a "starts with" test.
    if (name.rfind(prefix, 0) != 0) continue;
    std::error_code removeError;
    // remove_all also clears a folder with contents that has such a name.
    std::filesystem::remove_all(entry.path(), removeError);
    if (removeError) LogWarning("Preferences: cannot remove the leftover '" + entry.path().string() + "': " + removeError.message());
  }
}

// Takes the first free number, so that the rename never replaces a file set aside earlier: with
// ".corrupt-1" present the next is ".corrupt-2". _writeRefused stays empty, so the store can save
// afterwards.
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

// Holds nest by counting, and only the one that brings the count to 0 writes, and then only if
// Flush was called meanwhile: two holds around three flushes make one save. The hold keeps a plain
// pointer, so the store must outlive it and not be moved. A failed save shows only in the log
// here.
Preferences::FlushHold::~FlushHold() {
  if (--_store->_holds == 0 && _store->_flushPending) _store->Flush();
}

namespace {
Preferences::SaveHook g_saveHook;
int g_saves = 0;
bool g_savesStopped = false;
}  // namespace

void Preferences::SetSaveHook(SaveHook hook) {
  g_saveHook = std::move(hook);
  g_saves = 0;
  g_savesStopped = false;
}
bool Preferences::SavesStopped() { return g_savesStopped; }

bool Preferences::Flush() {
  // True means deferred here, not saved.
  if (_holds > 0) {
    _flushPending = true;
    return true;
  }
  // Cleared before the result is known, so a save that fails is not tried again until somebody
  // calls Flush.
  _flushPending = false;
  if (!_writeRefused.empty()) {
    LogWarning("Preferences::Flush: not saved: " + _writeRefused);
    return false;
  }
  if (g_savesStopped) return true;  // a killed process writes nothing more, and says nothing
  // Held, refused and stopped flushes have returned by now and use up no number.
  const int save = ++g_saves;
  if (g_saveHook && !g_saveHook(save, false)) {
    g_savesStopped = true;
    return true;
  }
  const std::string text = Serialize();
  // A name of its own for every flush: a leftover (a crashed flush, or anything else in the way)
  // never blocks saving, and two writers never share one temporary file.
  std::string temp = _filePath + ".tmpXXXXXX";
  // mkstemp writes the chosen name over the X characters, so temp is the real path from here on.
  // The file lies beside its target because a rename is atomic only within one filesystem.
  const int fd = ::mkstemp(temp.data());
  FILE* f = fd < 0 ? nullptr : ::fdopen(fd, "wb");
  if (!f) {
    LogError("Preferences::Flush: cannot create a temporary file beside '" + _filePath + "': " + ErrnoText());
    // The descriptor is ours to close only when fdopen failed; once it succeeds, fclose does that.
    if (fd >= 0) {
      ::close(fd);
      std::remove(temp.c_str());
    }
    return false;
  }
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // fflush must come before fsync: it hands stdio's buffer to the kernel, and fsync can only push
  // out what the kernel already has. The chain stops at the first failure, so errno still belongs
  // to it below.
  ok = ok && std::fflush(f) == 0;
  ok = ok && ::fsync(::fileno(f)) == 0;
  std::string failure = ok ? "" : ErrnoText();
  // The stream is closed whether or not writing worked, and an earlier failure keeps its own text.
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
  // Only a warning, because the new file is already in place and reads back whole.
  if (dir < 0 || ::fsync(dir) != 0) LogWarning("Preferences::Flush: cannot sync folder '" + folder + "': " + ErrnoText());
  if (dir >= 0) ::close(dir);
  // The same number as before the write. Answering false here keeps this save and stops the later
  // ones.
  if (g_saveHook && !g_saveHook(save, true)) g_savesStopped = true;
  return true;
}

}  // namespace engine
