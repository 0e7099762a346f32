#pragma once
// The platform log: one line per message, to stderr, optionally captured for tests.
#include <string>
#include <vector>

namespace engine {

void Log(const std::string& text);
void LogWarning(const std::string& text);
void LogError(const std::string& text);

// Captures every log line while alive (nesting is not supported). Lines are still printed unless
// `quiet` is set.
class LogCapture {
 public:
  explicit LogCapture(bool quiet = true);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& Lines() const { return _lines; }
  // The lines logged as errors, in order (also in Lines).
  const std::vector<std::string>& Errors() const { return _errors; }
  bool Contains(const std::string& fragment) const;
  size_t Count(const std::string& fragment) const;
  void Clear() {
    _lines.clear();
    _errors.clear();
  }

 private:
  friend void WriteLogLine(const char* level, const std::string& text);
  std::vector<std::string> _lines;
  std::vector<std::string> _errors;
  bool _quiet;
};

}  // namespace engine
