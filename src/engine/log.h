#pragma once
// The platform log, through SDL_Log: one line per message, in a category and at a priority, so a
// desktop (stderr) and a phone (its system log) log the same way. Quiet by default: only warnings
// and errors are written unless the log is verbose. Lines can be captured for tests, every line
// whatever the priority.
#include <string>
#include <vector>

namespace engine {

enum class LogCategory { Application, System, Audio, Render, Input, Storage };

void Log(const std::string& text);
void LogWarning(const std::string& text);
void LogError(const std::string& text);
void Log(LogCategory category, const std::string& text);
void LogWarning(LogCategory category, const std::string& text);
void LogError(LogCategory category, const std::string& text);

// Verbose: informational lines are written too, not only warnings and errors.
void SetLogVerbose(bool verbose);
bool LogVerbose();

// Captures every log line while alive (nesting is not supported). Lines are still written (as
// their priority allows) unless `quiet` is set.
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
  friend void WriteLogLine(LogCategory category, int priority, const std::string& text);
  std::vector<std::string> _lines;
  std::vector<std::string> _errors;
  bool _quiet;
};

}  // namespace engine
