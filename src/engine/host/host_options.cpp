/*
 * Turns the command line into a HostOptions, or into one line saying what was wrong with it. A
 * single table feeds getopt_long, the help text and the wording of several errors, so the three
 * stay in step. Parsing copies the arguments, lets getopt_long hand back one id at a time, and
 * checks each value in a switch; the first bad one ends the parse. The scan runs on getopt's
 * global variables, so two parses must not overlap.
 */
#include "engine/host/host_options.h"

#include <getopt.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/screen.h"

namespace engine {
namespace {

// The whole string must be the number: from_chars stops at the first odd character, so "12px"
// stores 12 in `out` and still returns false. Empty text, a leading '+' and a value too large for
// int fail too. Use `out` only after true.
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

namespace {

// One entry per option: its long name, whether it takes a value (and what the help calls it), and
// its line in the help. getopt_long reports an option by `id`, so each needs its own.
enum Id : int {
  // Help and Version equal their short letters, so -h and --help reach the same case. The rest
  // start at 256, above every character, and so cannot collide with a short option or with the '?'
  // and ':' that getopt_long returns for errors.
  Help = 'h',
  Version = 'V',
  Fullscreen = 256,
  Size,
  Headless,
  Frames,
  Seconds,
  Script,
  Screenshot,
  QuitAfterScript,
  Shots,
  TraceOpt,
  Debug,
  Seed,
  ResourcesOpt,
  Data,
  SceneOpt,
  Kiosk,
  Verbose,
};

struct Entry {
  const char* name;
  int id;
  const char* value;  // null: a flag
  const char* help;
};

// The help lists the options in this order. A new entry also needs a case in the switch of
// ParseHostOptions; without one it is accepted by getopt_long and then refused as unknown.
constexpr Entry Entries[] = {
    {"fullscreen", Fullscreen, nullptr, "start in fullscreen"},
    {"size", Size, "WxH", "window (or headless frame) size in pixels, default 1280x800"},
    {"headless", Headless, nullptr, "no window: software renderer, frames stepped at 60 per second"},
    {"frames", Frames, "N", "stop after N frames"},
    {"seconds", Seconds, "S", "stop after S seconds of game time"},
    {"script", Script, "FILE", "play a script of taps, drags and keys (see README)"},
    {"screenshot", Screenshot, "T:FILE", "save the frame drawn at game time T seconds as PNG (repeatable)"},
    {"quit-after-script", QuitAfterScript, "S", "stop S seconds after the script's last step"},
    {"shots", Shots, "DIR", "save the script's `shot NAME` steps as DIR/NAME.png"},
    {"trace", TraceOpt, nullptr, "print the content folder, page navigations and sounds, with the game time"},
    {"debug", Debug, nullptr, "let the developer's gestures switch debug mode on"},
    {"seed", Seed, "N", "seed the random generator (repeatable runs)"},
    {"resources", ResourcesOpt, "DIR", "where the built content lives"},
    {"data", Data, "DIR", "where progress is stored (default: the user's data folder)"},
    {"kiosk", Kiosk, nullptr, "Escape and the close button do not quit or leave a page; no links out"},
    {"verbose", Verbose, nullptr, "log everything, not only warnings and errors"},
    {"scene", SceneOpt, "NAME", "scene file to load from the scenes folder (default: game)"},
    {"version", Version, nullptr, "print the version and exit (also -V)"},
    {"help", Help, nullptr, "this text (also -h)"},
};

// Null for an id outside the table, such as the 0 that getopt_long leaves in optopt for an unknown
// long name.
const Entry* EntryOf(int id) {
  for (const Entry& s : Entries)
    if (s.id == id) return &s;
  return nullptr;
}

std::string BuildUsage() {
  std::string out = "usage: readgame [options]\n";
  for (const Entry& s : Entries) {
    std::string left = std::string("  --") + s.name + (s.value ? std::string(" ") + s.value : "");
    // Pads the left part to 26 columns so the help texts line up; a longer one still gets one
    // space. "  --fullscreen" has 14 characters and gains 12.
    left.resize(std::max<size_t>(left.size() + 1, 26), ' ');
    out += left + s.help + "\n";
  }
  out += "A value may follow its option as the next argument or after '=' (--size=1920x1080).\n";
  return out;
}

}  // namespace

const char* HostUsage() {
  // Static, so the returned pointer stays good after the call; the text is built once.
  static const std::string usage = BuildUsage();
  return usage.c_str();
}

std::optional<HostOptions> ParseHostOptions(const std::vector<std::string>& args, std::string* error) {
  HostOptions o;
  auto fail = [&](const std::string& msg) -> std::optional<HostOptions> {
    if (error) *error = msg;
    return std::nullopt;
  };

  std::vector<option> longs;
  for (const Entry& s : Entries) longs.push_back({s.name, s.value ? required_argument : no_argument, nullptr, s.id});
  // getopt_long finds the end of the table by this zero entry.
  longs.push_back({nullptr, 0, nullptr, 0});
  // getopt_long wants writable C strings with the program's name first.
  std::vector<std::string> storage;
  storage.reserve(args.size() + 1);
  storage.push_back("readgame");
  storage.insert(storage.end(), args.begin(), args.end());
  // Pointers are taken only once `storage` is full: growing it could move the strings. optarg
  // points into it as well.
  std::vector<char*> argv;
  for (std::string& a : storage) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(storage.size());

  // '+': stop at the first word that is no option (reported below) instead of reordering;
  // ':': report a missing value apart from an unknown option. optind 0 restarts the scan.
  optind = 0;
  // Keeps getopt from printing its own messages; the caller gets the text through `error`.
  opterr = 0;
  int id = 0;
  while ((id = getopt_long(argc, argv.data(), "+:hV", longs.data(), nullptr)) != -1) {
    const std::string v = optarg ? optarg : "";
    switch (id) {
      case '?': {
        // For a long option optind has already moved past the faulty word, hence the one before
        // it.
        const std::string word = storage[std::min(optind, argc) - 1];
        const Entry* s = EntryOf(optopt);
        // "--headless=1" arrives here with optopt set to Headless. This test goes before the next
        // one, or "--help=1" would be called an unknown '-h'.
        if (s && word.rfind("--", 0) == 0) return fail(std::string("--") + s->name + " takes no value");
        if (optopt > 0 && optopt < 256) return fail(std::string("unknown option '-") + static_cast<char>(optopt) + "'");
        // An unknown name, or a prefix shared by two options.
        return fail("unknown option '" + word.substr(0, word.find('=')) + "'");
      }
      case ':': {
        // Reached only when the option ends the line. In "--size --headless" the second word is
        // taken as the size and fails there.
        const Entry* s = EntryOf(optopt);
        return fail(s ? std::string("--") + s->name + " needs a value: " + s->value
                      : "option '" + storage[optind - 1] + "' needs a value");
      }
      case Help: o.help = true; break;
      case Version: o.version = true; break;
      case Headless: o.headless = true; break;
      case Fullscreen: o.fullscreen = true; break;
      case Kiosk: o.kiosk = true; break;
      case Verbose: o.verbose = true; break;
      case TraceOpt: o.trace = true; break;
      case Debug: o.debug = true; break;
      case Size: {
        // "1920x1080" splits at index 4 into 1920 and 1080; "800x600x2" fails because "600x2" is
        // not a number.
        auto x = v.find('x');
        int w = 0, h = 0;
        if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) || w < 64 ||
            h < 64 || w > MaxSide || h > MaxSide)
          return fail("--size: expected WxH between 64 and " + std::to_string(MaxSide) + ", got '" + v + "'");
        o.width = w;
        o.height = h;
        break;
      }
      case Frames: {
        int n = 0;
        // 0 is allowed, but AppHost counts a frame before it compares, so one frame still runs.
        if (!ParseInt(v, n) || n < 0) return fail("--frames: expected a whole number >= 0, got '" + v + "'");
        o.frames = n;
        break;
      }
      case Seconds: {
        double s = 0;
        if (!ParseDouble(v, s) || s < 0) return fail("--seconds: expected a number >= 0, got '" + v + "'");
        o.seconds = s;
        break;
      }
      case QuitAfterScript: {
        double s = 0;
        if (!ParseDouble(v, s) || s < 0) return fail("--quit-after-script: expected a number >= 0, got '" + v + "'");
        o.quitAfterScript = s;
        break;
      }
      case Script:
        if (v.empty()) return fail("--script needs a file");
        o.scriptPath = v;
        break;
      case Shots:
        if (v.empty()) return fail("--shots needs a folder");
        o.shotsDir = v;
        break;
      case Screenshot: {
        // Splits at the first colon, so the path may hold others: "2.5:out/a:b.png" gives 2.5 and
        // "out/a:b.png". Requests add up, in any order, as AppHost sorts them by time.
        auto colon = v.find(':');
        double t = 0;
        if (colon == std::string::npos || !ParseDouble(v.substr(0, colon), t) || t < 0 || colon + 1 >= v.size())
          return fail("--screenshot: expected T:FILE with T in seconds, got '" + v + "'");
        o.screenshots.push_back({t, v.substr(colon + 1)});
        break;
      }
      case Seed: {
        unsigned long long s = 0;
        // Read as unsigned, so "-1" is refused rather than wrapped round.
        auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), s);
        if (v.empty() || ec != std::errc() || p != v.data() + v.size())
          return fail("--seed: expected a whole number, got '" + v + "'");
        o.seed = s;
        break;
      }
      case ResourcesOpt:
        if (v.empty()) return fail("--resources needs a folder");
        o.resourcesDir = v;
        break;
      case Data:
        if (v.empty()) return fail("--data needs a folder");
        o.dataDir = v;
        break;
      case SceneOpt:
        if (v.empty() || v.find('/') != std::string::npos || v.find("..") != std::string::npos)
          return fail("--scene: expected a scene name without folders, got '" + v + "'");
        o.scene = v;
        break;
      default:
        return fail("unknown option '" + storage[optind - 1] + "'");
    }
  }
  // In "--headless demo --trace" the scan stops at "demo", and --trace is never read.
  if (optind < argc) return fail("unexpected argument '" + storage[optind] + "' (options start with --)");
  return o;
}

}  // namespace engine
