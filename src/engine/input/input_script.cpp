/*
 * Turns a text script of timed steps into a list of ScriptActions, and finds where on the screen a
 * step's point lies. Load reads a file and hands its text to Parse, which walks it line by line
 * with a LineParser; the first bad line ends the parse and no script is returned. The builder
 * methods append the same kind of action straight from code, without Parse's checks. A point stays
 * a path, fraction or pixel value until ToScreen resolves it, so it follows the scene and screen
 * size of that moment.
 */
#include "engine/input/input_script.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <utility>

#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/ui/touch_box.h"
#include "engine/ui/widget.h"

namespace engine {

namespace {

// Whether the object is named as the last part of `path` and has ancestors named as the parts
// before it, in that order, not necessarily its parent and grandparent ("Page/Play" matches
// ".../Page/Panel/Play").
bool PathMatches(const SceneObject& o, std::string_view path) {
  size_t slash = path.rfind('/');
  std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (o.Name() != last) return false;
  path = slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
  // Climbs towards the root and drops the last remaining part each time an ancestor bears that
  // name. For "Page/Play" on ".../Page/Panel/Play", Panel is passed over and Page uses up the
  // rest.
  for (const SceneObject* at = o.Parent(); at && !path.empty(); at = at->Parent()) {
    slash = path.rfind('/');
    last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (at->Name() == last) path = slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
  }
  // Parts left over at the root mean that an ancestor was missing or out of order. A path of one
  // part is empty from the start and matches on the name alone.
  return path.empty();
}

// Gives nothing when no active object matches, when no enabled camera sees the object's layer, or
// when its point lies off the screen.
std::optional<glm::vec2> ObjectOnScreen(const Scene& scene, const std::string& path) {
  SceneObject* target = nullptr;
  std::vector<Camera*> cameras;
  // One walk finds both the target and the cameras. It goes on after the target is found, since a
  // camera may come later.
  scene.Root()->Visit([&](SceneObject& o) {
    if (!o.ActiveInHierarchy()) return false;
    // The first match in visiting order wins; later objects that fit the same path are not
    // considered, even if this one proves to be off the screen.
    if (!target && PathMatches(o, path)) target = &o;
    for (Camera* c : o.GetComponents<Camera>())
      if (c->Enabled()) cameras.push_back(c);
    return true;
  });
  if (!target) return std::nullopt;
  glm::vec3 world = target->Position();
  // The point to touch is the centre of the touch box if there is one, else the middle of the
  // widget, else the object's own position.
  if (auto* box = target->GetComponent<TouchBox>()) {
    world = target->TransformPoint(box->EffectiveCenter());
  } else if (auto* widget = target->GetComponent<Widget>()) {
    const auto c = widget->WorldCorners();
    world = (c[0] + c[2]) * 0.5f;
  }
  // The camera that draws the object last is the one the child sees it through.
  Camera* best = nullptr;
  // With equal depths the camera visited later wins, because of the >=.
  for (Camera* c : cameras)
    if (c->SeesLayer(target->Layer()) && (!best || c->Depth() >= best->Depth())) best = c;
  if (!best) return std::nullopt;
  // Only x and y are kept. The far edges are outside: on a screen 800 wide, 799.5 passes and 800
  // does not.
  const glm::vec2 at(best->WorldToScreen(world));
  // A finger cannot reach what has scrolled off the screen.
  if (at.x < 0.0f || at.y < 0.0f || at.x >= static_cast<float>(Screen::Width()) ||
      at.y >= static_cast<float>(Screen::Height()))
    return std::nullopt;
  return at;
}

}  // namespace

std::optional<glm::vec2> ScriptPoint::ToScreen(const Scene* scene) const {
  if (!object.empty()) {
    // An object can only be looked up in a scene, while plain coordinates work without one.
    if (!scene) return std::nullopt;
    return ObjectOnScreen(*scene, object);
  }
  const float w = static_cast<float>(Screen::Width());
  const float h = static_cast<float>(Screen::Height());
  // Fractions are resolved here and not while parsing, so "50%" is still the middle after a resize
  // step.
  const float px = x.isFraction ? x.value * w : x.value;
  // Scripts count y from the top and the engine from the bottom: 25% of a height of 600 is 150
  // from the top, so 450 is returned.
  const float fromTop = y.isFraction ? y.value * h : y.value;
  return glm::vec2(px, h - fromTop);
}

// Returns 0 for an unknown name, which Parse tests for.
int32_t KeyFromScriptName(std::string_view name) {
  std::string n(name);
  for (char& c : n) {
    // Script words are split at spaces, so a key name with a space is written with an underscore:
    // "left_shift" is looked up as "left shift".
    if (c == '_') c = ' ';
  }
  // The lower-case copy serves only the names handled here; SDL gets the name in its original
  // case.
  std::string lower = n;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "back") return SDLK_AC_BACK;
  if (lower == "escape" || lower == "esc") return SDLK_ESCAPE;
  // SDL's key names need no initialised video subsystem; through the scancode table they match
  // case-insensitively and give the key of a standard layout.
  const SDL_Keycode key = SDL_GetKeyFromName(n.c_str());
  if (key != SDLK_UNKNOWN) return key;
  // Second try for a name SDL knows as a scancode but gave no key for: the key code is then built
  // from the scancode.
  const SDL_Scancode sc = SDL_GetScancodeFromName(n.c_str());
  return sc != SDL_SCANCODE_UNKNOWN ? SDL_SCANCODE_TO_KEYCODE(sc) : 0;
}

namespace {

// A cursor over the words of one line. A reader that succeeds moves next past what it read; one
// that fails records a message and returns false, so readers can be chained with && and stop at
// the first failure.
struct LineParser {
  std::vector<std::string> tokens;
  size_t next = 0;
  std::string error;

  bool More() const { return next < tokens.size(); }
  // Call only when More() is true, as it indexes without a check.
  const std::string& Peek() const { return tokens[next]; }

  bool Number(double& out, const char* what) {
    if (!More()) return Fail(std::string("missing ") + what);
    const std::string& t = tokens[next];
    const char* end = t.data() + t.size();
    auto [p, ec] = std::from_chars(t.data(), end, out);
    // The whole word must be used up, so "1.5s" is refused. from_chars accepts "inf" and "nan",
    // hence the isfinite test.
    if (ec != std::errc() || p != end || !std::isfinite(out)) return Fail(std::string("bad ") + what + " '" + t + "'");
    ++next;
    return true;
  }
  bool Coord(ScriptCoord& out, const char* what) {
    if (!More()) return Fail(std::string("missing ") + what);
    // Works on a copy, so the percent sign can be cut off while the error message still shows the
    // word as written.
    std::string t = tokens[next];
    const bool percent = !t.empty() && t.back() == '%';
    if (percent) t.pop_back();
    double v = 0;
    const char* end = t.data() + t.size();
    auto [p, ec] = std::from_chars(t.data(), end, v);
    // A lone "%" leaves nothing to read and is refused.
    if (t.empty() || ec != std::errc() || p != end || !std::isfinite(v))
      return Fail(std::string("bad ") + what + " '" + tokens[next] + "'");
    ++next;
    out.isFraction = percent;
    // "50%" is stored as the fraction 0.5, "50" as 50 pixels.
    out.value = static_cast<float>(percent ? v / 100.0 : v);
    return true;
  }
  bool Point(ScriptPoint& out) {
    // An object takes one word and coordinates take two. "@?Page/Play_Now" gives the path
    // "Page/Play Now" with optional set.
    if (More() && !Peek().empty() && Peek()[0] == '@') {
      const bool optional = Peek().size() > 1 && Peek()[1] == '?';
      std::string path = Peek().substr(optional ? 2 : 1);
      // A slash at either end would leave an empty part for PathMatches to look for.
      if (path.empty() || path.front() == '/' || path.back() == '/') return Fail("bad object path '" + Peek() + "'");
      for (char& c : path)
        if (c == '_') c = ' ';
      ++next;
      out = {.object = std::move(path), .optional = optional};
      return true;
    }
    return Coord(out.x, "x") && Coord(out.y, "y");
  }
  // Keeps the first message, which is closest to the cause, and returns false so that callers can
  // pass the result straight on.
  bool Fail(std::string what) {
    if (error.empty()) error = std::move(what);
    return false;
  }
};

// "1.5", "f12", or relative to the step before: "+0.5", "+f3".
bool ParseWhen(const std::string& whole, const ScriptTime* previous, ScriptTime& out, std::string& error) {
  // The plus sign is cut off first, then the "f", so "+f3" leaves "3" to be read as a number.
  const bool relative = !whole.empty() && whole[0] == '+';
  const std::string token = relative ? whole.substr(1) : whole;
  const bool frame = !token.empty() && (token[0] == 'f' || token[0] == 'F');
  const std::string_view digits = frame ? std::string_view(token).substr(1) : std::string_view(token);
  double v = 0;
  const char* end = digits.data() + digits.size();
  auto [p, ec] = std::from_chars(digits.data(), end, v);
  // Negative values are refused after a plus sign too, so a relative step never lies before the
  // one it follows. Frames must be whole: "f1.5" is an error.
  if (digits.empty() || ec != std::errc() || p != end || !std::isfinite(v) || v < 0 ||
      (frame && v != std::floor(v))) {
    error = "bad time '" + whole + "' (seconds like 1.5, or a frame like f12)";
    return false;
  }
  if (relative) {
    // A relative time on the first step counts from zero in its own unit, so "+0.5" there means
    // 0.5 seconds.
    const ScriptTime start = previous ? *previous : ScriptTime{.isFrame = frame};
    // Seconds and frames cannot be added together, as no frame rate is known here.
    if (start.isFrame != frame) {
      error = "time '" + whole + "' counts " + (frame ? "frames" : "seconds") + " after a step timed in " +
              (start.isFrame ? "frames" : "seconds");
      return false;
    }
    // The step before already holds its absolute time: "+0.5" after 1.5 gives 2.0, and another
    // "+0.5" gives 2.5.
    v += start.value;
  }
  out = {.isFrame = frame, .value = v};
  return true;
}

}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string_view sourceName, std::string* error) {
  InputScript script;
  std::istringstream in{std::string(text)};
  std::string line;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    LineParser p;
    {
      std::istringstream words(line);
      std::string w;
      while (words >> w) p.tokens.push_back(w);
    }
    // A comment must start the line; a "#" after a command is an ordinary word and is refused as
    // unexpected. Skipped lines still count in lineNumber, so messages point to the right line.
    if (p.tokens.empty() || p.tokens[0][0] == '#') continue;

    ScriptAction a{.line = lineNumber};
    // Refers to the parser's own message, so ParseWhen and the readers all report through the same
    // string.
    std::string& err = p.error;
    // Relative times build on the last action stored, whatever its kind, so blank and comment
    // lines between steps make no difference.
    bool ok = ParseWhen(p.tokens[p.next++], script._actions.empty() ? nullptr : &script._actions.back().at, a.at, err);
    std::string command;
    if (ok) {
      if (!p.More()) {
        ok = p.Fail("missing command");
      } else {
        command = p.tokens[p.next++];
      }
    }
    if (ok) {
      if (command == "tap" || command == "press" || command == "move") {
        a.op = command == "tap" ? ScriptOp::Tap : command == "press" ? ScriptOp::Press : ScriptOp::Move;
        ok = p.Point(a.from);
      } else if (command == "release") {
        a.op = ScriptOp::Release;
        // The point is optional here, so the next word decides: "release finger 2" has none, while
        // "release 10 20 finger 2" has one.
        a.hasPoint = p.More() && p.Peek() != "finger" && p.Peek() != "mouse";
        if (a.hasPoint) ok = p.Point(a.from);
      } else if (command == "drag") {
        a.op = ScriptOp::Drag;
        ok = p.Point(a.from) && p.Point(a.to) && p.Number(a.duration, "duration");
        if (ok && a.duration < 0) ok = p.Fail("negative duration");
      } else if (command == "key" || command == "keydown" || command == "keyup") {
        a.op = command == "key" ? ScriptOp::Key : command == "keydown" ? ScriptOp::KeyDown : ScriptOp::KeyUp;
        if (!p.More()) {
          ok = p.Fail("missing key name");
        } else {
          a.key = KeyFromScriptName(p.tokens[p.next]);
          if (a.key == 0) ok = p.Fail("unknown key '" + p.tokens[p.next] + "'");
          ++p.next;
        }
      } else if (command == "shot") {
        a.op = ScriptOp::Shot;
        if (!p.More()) {
          ok = p.Fail("missing picture name");
        } else {
          a.name = p.tokens[p.next++];
          // With no slash allowed and no leading dot, a name stays a plain file name: "menu-1.png"
          // passes, "../menu" does not.
          const bool plain = std::all_of(a.name.begin(), a.name.end(), [](char ch) {
            return std::isalnum(static_cast<unsigned char>(ch)) || ch == '-' || ch == '_' || ch == '.';
          });
          if (!plain || a.name.front() == '.') ok = p.Fail("bad picture name '" + a.name + "' (letters, digits, - _ .)");
        }
      } else if (command == "wait") {
        a.op = ScriptOp::Wait;
        // Used when the line gives no number of seconds.
        a.duration = 30.0;
        ok = p.Point(a.from);
        // Coordinates always give a point at once, so there would be nothing to wait for.
        if (ok && a.from.object.empty()) ok = p.Fail("wait needs an object (@PATH)");
        if (ok && p.More()) ok = p.Number(a.duration, "seconds");
        if (ok && a.duration < 0) ok = p.Fail("negative seconds");
      } else if (command == "resize") {
        a.op = ScriptOp::Resize;
        double w = 0, h = 0;
        ok = p.Number(w, "width") && p.Number(h, "height");
        // Number reads a double, so whole pixels are checked here: 800 passes, while 800.5 and 0
        // do not.
        if (ok && (w < 1 || h < 1 || w != std::floor(w) || h != std::floor(h))) ok = p.Fail("bad window size");
        if (ok && (w > Screen::MaxSide || h > Screen::MaxSide))
          ok = p.Fail("window size " + std::to_string(static_cast<long long>(w)) + "x" +
                      std::to_string(static_cast<long long>(h)) + " is over " + std::to_string(Screen::MaxSide) +
                      " pixels a side");
        a.width = static_cast<int>(w);
        a.height = static_cast<int>(h);
      } else {
        ok = p.Fail("unknown command '" + command + "'");
      }
    }
    // True for tap, press, move, release and drag. After the other commands a finger word is left
    // over and is refused below.
    const bool takesFinger = ok && a.op != ScriptOp::Key && a.op != ScriptOp::KeyDown &&
                             a.op != ScriptOp::KeyUp && a.op != ScriptOp::Resize && a.op != ScriptOp::Wait &&
                             a.op != ScriptOp::Shot;
    if (takesFinger && p.More()) {
      if (p.Peek() == "mouse") {
        a.finger = MouseFinger;
        ++p.next;
      } else if (p.Peek() == "finger") {
        ++p.next;
        double f = 0;
        ok = p.Number(f, "finger number");
        if (ok && (f < -1 || f != std::floor(f) || f > 64)) ok = p.Fail("bad finger number");
        a.finger = static_cast<int>(f);
      }
    }
    // Leftover words are errors, so a slip such as "tap 10 10 20" is reported and not half obeyed.
    if (ok && p.More()) ok = p.Fail("unexpected '" + p.Peek() + "'");
    if (!ok) {
      const std::string message =
          "InputScript: " + std::string(sourceName) + " line " + std::to_string(lineNumber) + ": " + err;
      LogError(message);
      if (error) *error = message;
      return std::nullopt;
    }
    // Stored only after the whole line has passed, so the next relative time always starts from a
    // valid step.
    script._actions.push_back(a);
  }
  // Text with no steps is not an error; it gives a script without actions.
  return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string* error) {
  // Binary mode leaves line ends as they are in the file; Parse takes off a trailing carriage
  // return itself.
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    const std::string message = "InputScript: cannot read '" + path + "'";
    LogError(message);
    if (error) *error = message;
    return std::nullopt;
  }
  std::stringstream text;
  // An empty file puts the stream in a failed state, but str() still returns the empty text, which
  // parses to an empty script.
  text << f.rdbuf();
  // The path serves as the source name in error messages.
  return Parse(text.str(), path, error);
}

// Appends the action as given, in call order, and returns the script so that calls can be chained.
// Times, durations and sizes are not checked as they are in Parse, so the caller has to pass
// sensible ones.
InputScript& InputScript::Add(ScriptAction action) {
  _actions.push_back(std::move(action));
  return *this;
}

InputScript& InputScript::Tap(ScriptTime at, ScriptPoint p, int finger) {
  return Add({.op = ScriptOp::Tap, .at = at, .from = std::move(p), .finger = finger});
}
InputScript& InputScript::Press(ScriptTime at, ScriptPoint p, int finger) {
  return Add({.op = ScriptOp::Press, .at = at, .from = std::move(p), .finger = finger});
}
InputScript& InputScript::Move(ScriptTime at, ScriptPoint p, int finger) {
  return Add({.op = ScriptOp::Move, .at = at, .from = std::move(p), .finger = finger});
}
// Clears hasPoint to mark that no place was given, as Parse does for a release without a point.
InputScript& InputScript::Release(ScriptTime at, int finger) {
  return Add({.op = ScriptOp::Release, .at = at, .hasPoint = false, .finger = finger});
}
// Leaves hasPoint at its default, unlike the overload without a point.
InputScript& InputScript::Release(ScriptTime at, ScriptPoint p, int finger) {
  return Add({.op = ScriptOp::Release, .at = at, .from = std::move(p), .finger = finger});
}
// The time is that of the drag's start. Parse refuses a negative duration, so pass zero or more
// here.
InputScript& InputScript::Drag(ScriptTime at, ScriptPoint from, ScriptPoint to, double duration, int finger) {
  return Add({.op = ScriptOp::Drag,
              .at = at,
              .from = std::move(from),
              .to = std::move(to),
              .duration = duration,
              .finger = finger});
}
// Takes an SDL key code; KeyFromScriptName gives one from a name, or 0 if it is unknown.
InputScript& InputScript::Key(ScriptTime at, int32_t key) { return Add({.op = ScriptOp::Key, .at = at, .key = key}); }
InputScript& InputScript::KeyDown(ScriptTime at, int32_t key) {
  return Add({.op = ScriptOp::KeyDown, .at = at, .key = key});
}
InputScript& InputScript::KeyUp(ScriptTime at, int32_t key) {
  return Add({.op = ScriptOp::KeyUp, .at = at, .key = key});
}
// Parse accepts sides from 1 to Screen::MaxSide; callers from code should keep to the same range.
InputScript& InputScript::Resize(ScriptTime at, int width, int height) {
  return Add({.op = ScriptOp::Resize, .at = at, .width = width, .height = height});
}

InputScript& InputScript::Shot(ScriptTime at, std::string name) {
  return Add({.op = ScriptOp::Shot, .at = at, .name = std::move(name)});
}

// The time limit travels in duration, the field Parse fills with 30 when a line gives none. The
// "@" prefix and the underscores for spaces belong to script text and are not handled here.
InputScript& InputScript::Wait(ScriptTime at, std::string objectPath, double atMostSeconds) {
  return Add({.op = ScriptOp::Wait,
              .at = at,
              .from = ScriptPoint::Object(std::move(objectPath)),
              .duration = atMostSeconds});
}

}  // namespace engine
