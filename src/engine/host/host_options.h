#pragma once
// Command-line options of the game executable. Besides the window settings they are the
// automation interface: a headless run for a fixed time with a script of touches, screenshots at
// given times and a trace of navigations and sounds.
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct ScreenshotRequest {
  double time = 0.0;  // game seconds
  std::string path;
};

struct HostOptions {
  bool headless = false;
  bool fullscreen = false;
  int width = 1280;
  int height = 800;
  std::optional<int> frames;      // stop after this many frames
  std::optional<double> seconds;  // stop after this much game time
  std::optional<double> quitAfterScript;  // stop this many seconds after the script's last step
  std::string scriptPath;
  std::vector<ScreenshotRequest> screenshots;
  std::string shotsDir;  // where a script's `shot NAME` steps are saved; empty: not saved
  bool trace = false;
  bool debug = false;  // the developer's gestures and buttons (debug mode) may be switched on
  std::optional<unsigned long long> seed;
  std::string resourcesDir;
  std::string scene = "game";  // the scenes folder also holds "demo", the engine demo
  std::string title = "Game";  // window title; set by the game
  std::string iconPath;         // window icon (a PNG); set by the game
  std::string dataDir;  // where stored progress lives (default: the user's data folder)
  // For a school or a small child's own tablet: Escape and the window's close button neither quit
  // nor leave a page, and no link leads out of the game.
  bool kiosk = false;
  bool verbose = false;  // log every line; by default only warnings and errors
  bool help = false;
  bool version = false;
};

// Parses argv[1..] (long options take a value as the next argument or after '='); on failure returns nothing and sets error to a line naming the bad option.
std::optional<HostOptions> ParseHostOptions(const std::vector<std::string>& args, std::string* error);
const char* HostUsage();

}  // namespace engine
