#include "engine/host/host_options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/screen.h"

namespace engine {
namespace {

bool ParseInt(const std::string& s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

bool ParseDouble(const std::string& s, double& out) {
  // from_chars for floating point is locale-independent, unlike strtod. It reads "nan" and "inf"
  // too, which as times would make a run that never ends.
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

constexpr int MaxSide = Screen::MaxSide;

}  // namespace

const char* HostUsage() {
  return "usage: readgame [options]\n"
         "  --fullscreen            start in fullscreen\n"
         "  --size WxH              window (or headless frame) size in pixels, default 1280x800\n"
         "  --headless              no window: software renderer, frames stepped at 60 per second\n"
         "  --frames N              stop after N frames\n"
         "  --seconds S             stop after S seconds of game time\n"
         "  --script FILE           play a script of taps, drags and keys (see README)\n"
         "  --screenshot T:FILE     save the frame drawn at game time T seconds as PNG (repeatable)\n"
         "  --quit-after-script S   stop S seconds after the script's last step\n"
         "  --shots DIR             save the script's `shot NAME` steps as DIR/NAME.png\n"
         "  --trace                 print page navigations and sounds played, with the game time\n"
         "  --debug                 let the developer's gestures switch debug mode on\n"
         "  --seed N                seed the random generator (repeatable runs)\n"
         "  --resources DIR         where the built content lives\n"
         "  --data DIR              where progress is stored (default: the user's data folder)\n"
         "  --kiosk                 Escape and the close button do not quit or leave a page; no links out\n"
         "  --verbose               log everything, not only warnings and errors\n"
         "  --scene NAME            scene file to load from the scenes folder (default: game)\n"
         "  --help                  this text\n";
}

std::optional<HostOptions> ParseHostOptions(const std::vector<std::string>& args, std::string* error) {
  HostOptions o;
  auto fail = [&](const std::string& msg) -> std::optional<HostOptions> {
    if (error) *error = msg;
    return std::nullopt;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--trace") {
      o.trace = true;
    } else if (a == "--debug") {
      o.debug = true;
    } else if (a == "--kiosk") {
      o.kiosk = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--size") {
      if (!value(v)) return fail("--size needs WxH");
      auto x = v.find('x');
      int w = 0, h = 0;
      if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) || w < 64 ||
          h < 64 || w > MaxSide || h > MaxSide)
        return fail("--size: expected WxH between 64 and " + std::to_string(MaxSide) + ", got '" + v + "'");
      o.width = w;
      o.height = h;
    } else if (a == "--frames") {
      int n = 0;
      if (!value(v) || !ParseInt(v, n) || n < 0) return fail("--frames: expected a whole number >= 0");
      o.frames = n;
    } else if (a == "--seconds") {
      double s = 0;
      if (!value(v) || !ParseDouble(v, s) || s < 0) return fail("--seconds: expected a number >= 0");
      o.seconds = s;
    } else if (a == "--quit-after-script") {
      double s = 0;
      if (!value(v) || !ParseDouble(v, s) || s < 0) return fail("--quit-after-script: expected a number >= 0");
      o.quitAfterScript = s;
    } else if (a == "--script") {
      if (!value(o.scriptPath) || o.scriptPath.empty()) return fail("--script needs a file");
    } else if (a == "--shots") {
      if (!value(o.shotsDir) || o.shotsDir.empty()) return fail("--shots needs a folder");
    } else if (a == "--screenshot") {
      if (!value(v)) return fail("--screenshot needs T:FILE");
      auto colon = v.find(':');
      double t = 0;
      if (colon == std::string::npos || !ParseDouble(v.substr(0, colon), t) || t < 0 || colon + 1 >= v.size())
        return fail("--screenshot: expected T:FILE with T in seconds, got '" + v + "'");
      o.screenshots.push_back({t, v.substr(colon + 1)});
    } else if (a == "--seed") {
      if (!value(v)) return fail("--seed needs a number");
      unsigned long long s = 0;
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), s);
      if (ec != std::errc() || p != v.data() + v.size()) return fail("--seed: expected a whole number");
      o.seed = s;
    } else if (a == "--resources") {
      if (!value(o.resourcesDir) || o.resourcesDir.empty()) return fail("--resources needs a folder");
    } else if (a == "--data") {
      if (!value(o.dataDir) || o.dataDir.empty()) return fail("--data needs a folder");
    } else if (a == "--scene") {
      if (!value(o.scene) || o.scene.empty() || o.scene.find('/') != std::string::npos ||
          o.scene.find("..") != std::string::npos)
        return fail("--scene: expected a scene name without folders");
    } else {
      return fail("unknown option '" + a + "'");
    }
  }
  return o;
}

}  // namespace engine
