/*
 * Plays a script: due steps become SDL events for Input::HandleEvent, or a shot request. Each
 * frame Step walks the steps in script order, starts those that Due lets through and carries on
 * the ones already running; _running holds the progress of the step at the same index in _actions.
 * Starting a pointer step fixes its screen points through Resolve, then Pointer builds the event.
 * A wait blocks the steps behind it and, once over, adds the time it took to the shifts that Due
 * applies.
 */
#include "engine/input/input_script_player.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/screen.h"

namespace engine {
namespace {
// The touch device of scripted fingers; any id SDL does not give its own mouse echo.
constexpr SDL_TouchID kScriptTouchDevice = 0x5C817;
}  // namespace

InputScriptPlayer::InputScriptPlayer(const InputScript& script)
    : _actions(script.Actions()), _running(script.Actions().size()) {}

// A skipped step counts as done too, and an empty script is finished from the start.
bool InputScriptPlayer::Finished() const {
  return std::all_of(_running.begin(), _running.end(), [](const Running& r) { return r.state == State::Done; });
}

// The small tolerance keeps a step from slipping a frame when summed frame times land just below
// its time. After a wait that took 1.5 s, a step written for 2.5 is due at 4.0.
bool InputScriptPlayer::Due(const ScriptTime& at, const FrameTime& time) const {
  if (at.isFrame) return static_cast<double>(time.frameCount) >= at.value + _shiftFrames;
  return time.unscaledTime + 1e-9 >= at.value + _shiftSeconds;
}

void InputScriptPlayer::Step(const FrameTime& time, Input& input) {
  for (size_t i = 0; i < _actions.size(); ++i) {
    const ScriptAction& a = _actions[i];
    Running& r = _running[i];
    if (r.state == State::Done) continue;
    if (r.state == State::Pending && a.op == ScriptOp::Wait) {
      // Nothing after a wait starts before the wait is over.
      if (!Due(a.at, time)) break;
      // Frames count from 1, so 0 means the wait has not begun. The start is noted once, when the
      // wait first falls due, and both the limit and the shift are measured from it.
      if (r.startFrame == 0) {
        r.startFrame = time.frameCount;
        r.startTime = time.unscaledTime;
      }
      const bool there = a.from.ToScreen(&input.GetScene()).has_value();
      // The limit is in unscaled seconds even when the wait itself is timed by frame.
      const bool gaveUp = !there && time.unscaledTime - r.startTime >= a.duration;
      if (!there && !gaveUp) break;
      if (gaveUp)
        LogError("InputScript: line " + std::to_string(a.line) + ": gave up waiting for '" + a.from.object + "' after " +
                 std::to_string(a.duration) + " s");
      // Both clocks shift, since later steps may be timed in seconds or in frames. A wait met in
      // its first frame adds nothing; one given up on shifts the rest just the same.
      _shiftSeconds += time.unscaledTime - r.startTime;
      _shiftFrames += static_cast<double>(time.frameCount - r.startFrame);
      r.state = State::Done;
      continue;
    }
    if (r.state == State::Pending) {
      // Unlike a wait, a step that is not due does not hold up the ones after it, so steps need
      // not be sorted by time.
      if (!Due(a.at, time)) continue;
      r.startFrame = time.frameCount;
      r.startTime = time.unscaledTime;
      // Set before the points are resolved, so a step whose target is missing is dropped for good
      // instead of being tried again next frame. Taps, drags and keys go back to Running below.
      r.state = State::Done;  // single-step actions end here
      const bool pointed = a.op == ScriptOp::Tap || a.op == ScriptOp::Drag || a.op == ScriptOp::Press ||
                           a.op == ScriptOp::Move || (a.op == ScriptOp::Release && a.hasPoint);
      if (pointed) {
        const auto from = Resolve(a, a.from, input);
        // Both ends of a drag are fixed now, so it keeps its line even if the target objects move
        // meanwhile.
        const auto to = a.op == ScriptOp::Drag ? Resolve(a, a.to, input) : from;
        if (!from || !to) continue;
        r.from = *from;
        r.to = *to;
      }
      switch (a.op) {
        case ScriptOp::Tap:
        case ScriptOp::Drag:
          Pointer(input, a.finger, r.from, PointerPhase::Down);
          r.state = State::Running;
          break;
        case ScriptOp::Press: Pointer(input, a.finger, r.from, PointerPhase::Down); break;
        case ScriptOp::Move: Pointer(input, a.finger, r.from, PointerPhase::Move); break;
        case ScriptOp::Release: {
          const auto last = _lastPosition.find(a.finger);
          // A finger that has sent nothing yet has no last position and is released at the origin.
          const glm::vec2 at = a.hasPoint ? r.from : (last != _lastPosition.end() ? last->second : glm::vec2(0.0f));
          Pointer(input, a.finger, at, PointerPhase::Up);
          break;
        }
        case ScriptOp::Key:
          KeyEvent(input, a.key, true);
          r.state = State::Running;
          break;
        case ScriptOp::KeyDown: KeyEvent(input, a.key, true); break;
        case ScriptOp::KeyUp: KeyEvent(input, a.key, false); break;
        case ScriptOp::Resize: {
          SDL_Event e{};
          e.type = SDL_WINDOWEVENT;
          e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
          // The script gives pixels while the event carries window units: 1280 pixels at density 2
          // become 640.
          e.window.data1 = static_cast<int>(std::lround(a.width / input.PixelDensity()));
          e.window.data2 = static_cast<int>(std::lround(a.height / input.PixelDensity()));
          input.HandleEvent(e);
          break;
        }
        case ScriptOp::Shot: input.RequestShot(a.name); break;
        case ScriptOp::Wait: break;  // handled above
      }
      continue;
    }
    // Running: the later frames of taps, keys and drags.
    if (time.frameCount <= r.startFrame) continue;
    switch (a.op) {
      case ScriptOp::Tap:
        Pointer(input, a.finger, r.from, PointerPhase::Up);
        r.state = State::Done;
        break;
      case ScriptOp::Key:
        KeyEvent(input, a.key, false);
        r.state = State::Done;
        break;
      case ScriptOp::Drag: {
        // Measured from the frame the drag really started, not from its written time, so a late
        // start does not shorten it. A frame-timed drag of 4 frames that starts in frame 10 is at
        // 0.25 in frame 11 and at 1 in frame 14.
        const double elapsed = a.at.isFrame ? static_cast<double>(time.frameCount - r.startFrame)
                                            : time.unscaledTime - r.startTime;
        // A duration of zero jumps to the end in the frame after the press.
        const float f = a.duration > 0.0 ? static_cast<float>(std::min(1.0, elapsed / a.duration)) : 1.0f;
        const glm::vec2 from = r.from;
        const glm::vec2 to = r.to;
        Pointer(input, a.finger, from + (to - from) * f, PointerPhase::Move);
        // The last move has already reached the end point, so the release follows in the same
        // frame without a jump.
        if (f >= 1.0f) {
          Pointer(input, a.finger, to, PointerPhase::Up);
          r.state = State::Done;
        }
        break;
      }
      default: r.state = State::Done; break;
    }
  }
}

std::optional<glm::vec2> InputScriptPlayer::Resolve(const ScriptAction& a, const ScriptPoint& p,
                                                     const Input& input) const {
  auto at = p.ToScreen(&input.GetScene());
  if (!at && p.optional)
    Log("InputScript: line " + std::to_string(a.line) + ": '" + p.object + "' is not on screen; step skipped");
  else if (!at)
    LogError("InputScript: line " + std::to_string(a.line) + ": no active object '" + p.object +
             "' on screen; step skipped");
  return at;
}

void InputScriptPlayer::Pointer(Input& input, int finger, glm::vec2 pos, PointerPhase phase) {
  const auto last = _lastPosition.find(finger);
  const bool known = last != _lastPosition.end();
  // Has to be read before the new position is stored, or the delta would come out as zero. The
  // first move of a finger has no earlier point and also gets zero.
  const glm::vec2 moved = phase == PointerPhase::Move && known ? pos - last->second : glm::vec2(0.0f);
  _lastPosition[finger] = pos;
  const float w = static_cast<float>(Screen::Width());
  const float h = static_cast<float>(Screen::Height());
  SDL_Event e{};
  if (finger == InputScript::MouseFinger) {
    const float density = input.PixelDensity();
    const int x = static_cast<int>(std::lround(pos.x / density));
    // SDL measures y from the top: on a screen 720 high at density 1, y 180 becomes 540. The
    // relative motion below changes sign for the same reason.
    const int y = static_cast<int>(std::lround((h - pos.y) / density));
    if (phase == PointerPhase::Move) {
      e.type = SDL_MOUSEMOTION;
      // Relies on the button state left by the last press or release, so a move without a press is
      // a plain hover.
      e.motion.state = _mouseDown ? SDL_BUTTON_LMASK : 0;
      e.motion.x = x;
      e.motion.y = y;
      e.motion.xrel = static_cast<int>(std::lround(moved.x / density));
      e.motion.yrel = static_cast<int>(std::lround(-moved.y / density));
      e.motion.timestamp = ++_timestamp;
    } else {
      _mouseDown = phase == PointerPhase::Down;
      e.type = _mouseDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = _mouseDown ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = x;
      e.button.y = y;
      e.button.timestamp = ++_timestamp;
    }
  } else {
    e.type = phase == PointerPhase::Down   ? SDL_FINGERDOWN
             : phase == PointerPhase::Move ? SDL_FINGERMOTION
                                           : SDL_FINGERUP;
    e.tfinger.touchId = kScriptTouchDevice;
    e.tfinger.fingerId = finger;
    // SDL touch coordinates are fractions of the window, so they need no density: y 180 of 720 is
    // 0.75 from the top.
    e.tfinger.x = pos.x / w;
    e.tfinger.y = 1.0f - pos.y / h;
    e.tfinger.dx = moved.x / w;
    e.tfinger.dy = -moved.y / h;
    e.tfinger.pressure = phase == PointerPhase::Up ? 0.0f : 1.0f;
    e.tfinger.timestamp = ++_timestamp;
  }
  input.HandleEvent(e);
}

void InputScriptPlayer::KeyEvent(Input& input, int32_t key, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = key;
  // A counter shared with the pointer events, not a clock: it gives each of them a higher stamp
  // than the one before.
  e.key.timestamp = ++_timestamp;
  input.HandleEvent(e);
}

}  // namespace engine
