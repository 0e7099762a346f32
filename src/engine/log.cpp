/*
 * Funnels every log call into WriteLogLine, which first hands the line to the live LogCapture, if
 * there is one, and then to SDL under a matching category. Threshold turns the verbose flag into
 * the lowest priority SDL lets through.
 */
#include "engine/log.h"

#include <SDL.h>

#include <cstdio>
#include <mutex>

namespace engine {
namespace {

// Not owned: it points at the capture constructed last and is cleared by that object's destructor.
LogCapture* g_capture = nullptr;
bool g_verbose = false;

int SdlCategory(LogCategory c) {
  switch (c) {
    case LogCategory::System: return SDL_LOG_CATEGORY_SYSTEM;
    case LogCategory::Audio: return SDL_LOG_CATEGORY_AUDIO;
    case LogCategory::Render: return SDL_LOG_CATEGORY_RENDER;
    case LogCategory::Input: return SDL_LOG_CATEGORY_INPUT;
    // SDL has no storage category, so this takes the first id it leaves to applications.
    case LogCategory::Storage: return SDL_LOG_CATEGORY_CUSTOM;
    case LogCategory::Application: break;
  }
  return SDL_LOG_CATEGORY_APPLICATION;
}

#ifndef __ANDROID__
// The desktop's lines keep the form scripts and people read: the text, with "warning: " or
// "error: " before it. (A phone keeps SDL's own output, its system log.)
void WriteToStderr(void*, int, SDL_LogPriority priority, const char* message) {
  // Critical lines rank above errors and get the same prefix.
  const char* prefix = priority >= SDL_LOG_PRIORITY_ERROR ? "error: " : priority == SDL_LOG_PRIORITY_WARN ? "warning: " : "";
  std::fprintf(stderr, "%s%s\n", prefix, message);
}
#endif

SDL_LogPriority Threshold() { return g_verbose ? SDL_LOG_PRIORITY_INFO : SDL_LOG_PRIORITY_WARN; }

}  // namespace

void WriteLogLine(LogCategory category, int priority, const std::string& text) {
  static std::once_flag output;
#ifndef __ANDROID__
  // Installed with the first line logged, so no separate setup call is needed.
  std::call_once(output, [] { SDL_LogSetOutputFunction(WriteToStderr, nullptr); });
#else
  std::call_once(output, [] {});
#endif
  // Capturing comes before SDL's filter, so informational lines are recorded even when the log is
  // not verbose.
  if (g_capture) {
    g_capture->_lines.push_back(text);
    if (priority >= SDL_LOG_PRIORITY_ERROR) g_capture->_errors.push_back(text);
    if (g_capture->_quiet) return;
  }
  // SDL filters by the category's priority, and SDL_Quit puts every category back to SDL's
  // defaults (errors hidden outside the application's): set ours before each line.
  const int sdlCategory = SdlCategory(category);
  if (SDL_LogGetPriority(sdlCategory) != Threshold()) SDL_LogSetPriority(sdlCategory, Threshold());
  // The text goes in as an argument, not as the format, so a percent sign in it prints as it is.
  SDL_LogMessage(sdlCategory, static_cast<SDL_LogPriority>(priority), "%s", text.c_str());
}

void Log(LogCategory c, const std::string& text) { WriteLogLine(c, SDL_LOG_PRIORITY_INFO, text); }
void LogWarning(LogCategory c, const std::string& text) { WriteLogLine(c, SDL_LOG_PRIORITY_WARN, text); }
void LogError(LogCategory c, const std::string& text) { WriteLogLine(c, SDL_LOG_PRIORITY_ERROR, text); }
void Log(const std::string& text) { Log(LogCategory::Application, text); }
void LogWarning(const std::string& text) { LogWarning(LogCategory::Application, text); }
void LogError(const std::string& text) { LogError(LogCategory::Application, text); }

void SetLogVerbose(bool verbose) {
  g_verbose = verbose;
  // Applies at once to all of SDL's categories, including those WriteLogLine has not used yet.
  SDL_LogSetAllPriority(Threshold());
}
bool LogVerbose() { return g_verbose; }

LogCapture::LogCapture(bool quiet) : _quiet(quiet) { g_capture = this; }
LogCapture::~LogCapture() {
  // A newer capture may have taken over; it must stay registered.
  if (g_capture == this) g_capture = nullptr;
}
bool LogCapture::Contains(const std::string& fragment) const { return Count(fragment) > 0; }
// Counts lines, not occurrences: a line holding the fragment twice adds one.
size_t LogCapture::Count(const std::string& fragment) const {
  size_t n = 0;
  for (const auto& l : _lines)
    if (l.find(fragment) != std::string::npos) ++n;
  return n;
}

}  // namespace engine
