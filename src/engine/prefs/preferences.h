#pragma once
// The preferences store: a flat map from string keys to an int, a float or a string, kept in one
// file. Reads and writes work on memory; Flush writes the whole map to storage atomically
// (temporary file, fsync, rename, fsync of the folder), so after a crash or power cut the file
// holds either everything of the last completed flush or everything of the one before.
//
// Any key and string value round-trips, whatever bytes it holds: entries are JSON, and text that
// is not valid UTF-8 is stored as hex. Nothing that was stored is given up lightly:
// - a bad entry is dropped with a log line, every good one kept;
// - a file from a newer version is read for what this version understands, and the entries only
//   that version understands are written back as they came (with its version number);
// - a file that exists but cannot be read is left alone, and the store plays on without saving;
// - only a file that was read and is not a preferences file at all is moved aside (".corrupt-N"),
//   with a log line, and the store starts empty.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class Preferences {
 public:
  enum class Kind { None, Int, Float, String };

  // Opens the store file in folder (created when missing); an empty folder means the user's data
  // folder for this organisation and application (SDL_GetPrefPath).
  static Preferences Open(const std::string& folder, const std::string& organisation, const std::string& application);
  // The folder Open uses: folder itself, or when it is empty the user's data folder.
  static std::string DataFolder(const std::string& folder, const std::string& organisation,
                                const std::string& application);
  // Opens the store kept in this file.
  explicit Preferences(std::string filePath);

  Preferences(Preferences&&) = default;
  Preferences& operator=(Preferences&&) = default;

  static constexpr const char* FileName = "preferences.json";

  bool HasKey(const std::string& key) const { return _values.count(key) > 0; }
  Kind KindOf(const std::string& key) const;

  // A key missing or of another kind reads as the given default.
  int GetInt(const std::string& key, int defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  std::optional<int> TryGetInt(const std::string& key) const;
  std::optional<float> TryGetFloat(const std::string& key) const;
  std::optional<std::string> TryGetString(const std::string& key) const;

  void SetInt(const std::string& key, int value) { _values[key] = value; }
  void SetFloat(const std::string& key, float value) { _values[key] = value; }
  void SetString(const std::string& key, std::string value) { _values[key] = std::move(value); }

  void DeleteKey(const std::string& key) { _values.erase(key); }
  void DeleteAll() { _values.clear(); }
  size_t Count() const { return _values.size(); }

  // Writes the store to its file atomically; false (with a log line) when it could not, or when
  // the file found at open could not be read (it is never replaced then). While a FlushHold is
  // alive it only marks the store to be written, and says true.
  bool Flush();

  // Values that belong together (a finished level and the toy part it earns) must reach storage
  // together or not at all: while a hold lives, flushes wait, and the last hold to end writes once.
  class FlushHold {
   public:
    explicit FlushHold(Preferences& store) : _store(&store) { ++_store->_holds; }
    ~FlushHold();
    FlushHold(const FlushHold&) = delete;
    FlushHold& operator=(const FlushHold&) = delete;

   private:
    Preferences* _store;
  };
  // A crash, for tests: the hook is called before each save (a write of any store to storage,
  // numbered from 1 since the hook was set) with made false, and after it with made true. Once it
  // answers false, that save (when not yet made) and every later one is left undone, as if the
  // process had been killed there. Setting a hook (or none) lets saves through again.
  using SaveHook = std::function<bool(int save, bool made)>;
  static void SetSaveHook(SaveHook hook);
  static bool SavesStopped();

  bool FlushPending() const { return _flushPending; }
  bool CanSave() const { return _writeRefused.empty(); }

  const std::string& FilePath() const { return _filePath; }
  // Where an unreadable file found at open was moved (empty when none was).
  const std::string& SetAsidePath() const { return _setAsidePath; }

  // The file's text for the current values, and the values read back from such text (nothing
  // when it is not a valid store). Exposed for tools and tests.
  std::string Serialize() const;
  using Value = std::variant<int, float, std::string>;
  static std::optional<std::map<std::string, Value>> Parse(const std::string& text);

 private:
  struct Document {
    std::map<std::string, Value> values;
    std::vector<std::string> kept;      // a newer version's entries, as JSON text
    std::vector<std::string> problems;  // the entries dropped, and why
    int version = 1;
  };
  // Nothing when the text is not a preferences file at all.
  static std::optional<Document> ParseDocument(const std::string& text);

  void Load();
  void SetAside(const std::string& why);
  void ClearStaleTemporaries();

  std::string _filePath;
  std::string _setAsidePath;
  std::map<std::string, Value> _values;
  std::vector<std::string> _keptEntries;
  int _fileVersion = 1;
  // Why the file must not be written (empty: it may).
  std::string _writeRefused;
  int _holds = 0;
  bool _flushPending = false;
};

}  // namespace engine
