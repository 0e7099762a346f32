#pragma once
// Scripted input: timed taps, presses, moves, releases, drags, keys and window resizes. A script is
// played by Input (Input::PlayScript), which turns each step into the SDL events a real device
// would send, so scripted input takes exactly the path of real input.
//
// Text format, one step per line; blank lines and lines starting with '#' are ignored:
//
//   <when> <command> <arguments> [finger N | mouse]
//
//   when      seconds of unscaled scene time ("1.5"), or a frame number ("f12"; the first
//             frame the scene ticks is frame 1)
//   tap X Y                   finger down, and up again one frame later
//   press X Y                 finger down
//   move X Y                  finger (or, with `mouse` and no button held, the pointer) moves
//   release [X Y]             finger up, where it is or at X Y
//   drag X1 Y1 X2 Y2 D        down at the start, one move per frame along the straight line,
//                             up at the end after D seconds (D frames when `when` is a frame)
//   key NAME                  key down, and up one frame later; keydown NAME, keyup NAME
//   resize W H                the window becomes W x H pixels
//   shot NAME                 saves the frame as NAME.png in the folder the host was given for
//                             shots (nothing without one); NAME is letters, digits, '-', '_', '.'
//   wait @PATH [S]            holds the steps after it until the object is active on screen (at
//                             most S seconds, default 30; giving up is logged); the times of the
//                             steps after it move by as much as it waited
//
//   X, Y      screen pixels from the TOP-LEFT corner, as read off a screenshot; or a percentage
//             of the screen's width / height, like "50%". (The engine itself measures from the
//             bottom-left; the conversion happens when the step is played.)
//             Or, in place of both, @PATH: the centre of an active object where the step is
//             played (its touch box, else its widget, else its position) as its camera shows it;
//             a centre off the screen counts as not there.
//             PATH is the object's name, after the names of some of its ancestors if need be
//             ("Garage_Page/Play": a Play below a Garage Page), with '_' for a space; the first
//             match in tree order counts. A path that matches no
//             active object is logged as an error and the step skipped; with @?PATH the object
//             may be missing (a tile already placed, say): the step is skipped without an error.
//             So one script fits every screen.
//   when      also "+S" (or "+fN"): S seconds (N frames) after the step before it.
//   finger N  which finger of the script (default 0); the engine gives it its own finger id.
//             `mouse` (or `finger -1`) uses the mouse and its left button instead.
//   NAME      an SDL key name, case-insensitive, with '_' for a space: escape, space, return, a,
//             left_shift; `back` is the Android back key.
//
//   1.0 tap 640 400
//   2.0 drag 10% 50% 90% 50% 0.5
//   f90 key escape
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct ScriptTime {
  bool isFrame = false;
  double value = 0.0;  // seconds, or a frame number
  static ScriptTime Seconds(double s) { return {.isFrame = false, .value = s}; }
  static ScriptTime Frame(uint64_t f) { return {.isFrame = true, .value = static_cast<double>(f)}; }
};

struct ScriptCoord {
  float value = 0.0f;
  bool isFraction = false;  // value is a fraction (0..1) of the screen's extent
};

// A point as a script gives it: pixels from the top-left, or fractions of the screen.
struct ScriptPoint {
  ScriptCoord x, y;
  std::string object;  // "@PATH" target (spaces restored), or empty
  bool optional = false;  // "@?PATH": a missing object is no error
  static ScriptPoint Pixels(float x, float y) { return {.x = {.value = x}, .y = {.value = y}}; }
  static ScriptPoint Fraction(float fx, float fy) {
    return {.x = {.value = fx, .isFraction = true}, .y = {.value = fy, .isFraction = true}};
  }
  static ScriptPoint Object(std::string path) { return {.object = std::move(path)}; }
  // Engine screen pixels (origin bottom-left) for the current screen size; for an object target,
  // where the scene's cameras show it (nothing when no active object matches).
  std::optional<glm::vec2> ToScreen(const class Scene* scene = nullptr) const;
};

enum class ScriptOp { Tap, Press, Move, Release, Drag, Key, KeyDown, KeyUp, Resize, Wait, Shot };

struct ScriptAction {
  ScriptOp op = ScriptOp::Tap;
  ScriptTime at;
  ScriptPoint from;
  ScriptPoint to;              // drag end
  bool hasPoint = true;        // false for a release where the finger is
  double duration = 0.0;       // drag: seconds, or frames for a frame-timed step; wait: at most
  int finger = 0;              // script finger; -1 is the mouse
  int32_t key = 0;             // SDL_Keycode
  int width = 0, height = 0;   // resize
  int line = 0;                // source line, 0 when built in code
  std::string name;            // shot: the picture's name
};

class InputScript {
 public:
  static constexpr int MouseFinger = -1;

  // Parses the text format above. On an error, logs "InputScript: <source> line N: <what>" (also
  // into *error when given) and returns nothing.
  static std::optional<InputScript> Parse(std::string_view text, std::string_view sourceName = "script",
                                          std::string* error = nullptr);
  static std::optional<InputScript> Load(const std::string& path, std::string* error = nullptr);

  // ---- building in code (tests)
  InputScript& Tap(ScriptTime at, ScriptPoint p, int finger = 0);
  InputScript& Press(ScriptTime at, ScriptPoint p, int finger = 0);
  InputScript& Move(ScriptTime at, ScriptPoint p, int finger = 0);
  InputScript& Release(ScriptTime at, int finger = 0);
  InputScript& Release(ScriptTime at, ScriptPoint p, int finger = 0);
  InputScript& Drag(ScriptTime at, ScriptPoint from, ScriptPoint to, double duration, int finger = 0);
  InputScript& Key(ScriptTime at, int32_t key);
  InputScript& KeyDown(ScriptTime at, int32_t key);
  InputScript& KeyUp(ScriptTime at, int32_t key);
  InputScript& Resize(ScriptTime at, int width, int height);
  InputScript& Wait(ScriptTime at, std::string objectPath, double atMostSeconds = 30.0);
  InputScript& Shot(ScriptTime at, std::string name);
  InputScript& Add(ScriptAction action);

  const std::vector<ScriptAction>& Actions() const { return _actions; }
  bool Empty() const { return _actions.empty(); }

 private:
  std::vector<ScriptAction> _actions;
};

// The SDL key code for a script key name ("escape", "back", "left_shift", "a"); 0 when unknown.
int32_t KeyFromScriptName(std::string_view name);

}  // namespace engine
