#include "engine/log.h"

#include <cstdio>

namespace engine {
namespace {
LogCapture* g_capture = nullptr;
}

void WriteLogLine(const char* level, const std::string& text) {
  if (g_capture) {
    g_capture->_lines.push_back(text);
    if (level[0] == 'e') g_capture->_errors.push_back(text);
    if (g_capture->_quiet) return;
  }
  std::fprintf(stderr, "%s%s\n", level, text.c_str());
}

void Log(const std::string& text) { WriteLogLine("", text); }
void LogWarning(const std::string& text) { WriteLogLine("warning: ", text); }
void LogError(const std::string& text) { WriteLogLine("error: ", text); }

LogCapture::LogCapture(bool quiet) : _quiet(quiet) { g_capture = this; }
LogCapture::~LogCapture() {
  if (g_capture == this) g_capture = nullptr;
}
bool LogCapture::Contains(const std::string& fragment) const { return Count(fragment) > 0; }
size_t LogCapture::Count(const std::string& fragment) const {
  size_t n = 0;
  for (const auto& l : _lines)
    if (l.find(fragment) != std::string::npos) ++n;
  return n;
}

}  // namespace engine
