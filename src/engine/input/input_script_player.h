#pragma once
// Plays an InputScript: each frame, the steps that are due become SDL events handed to
// Input::HandleEvent, exactly as a host forwards real ones.
#include <map>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/input_script.h"

namespace engine {

class Input;
struct FrameTime;

class InputScriptPlayer {
 public:
  explicit InputScriptPlayer(const InputScript& script);

  // Emits the events of this frame (called by Input at the start of its input step).
  void Step(const FrameTime& time, Input& input);
  bool Finished() const;

 private:
  enum class State { Pending, Running, Done };
  struct Running {
    State state = State::Pending;
    uint64_t startFrame = 0;
    double startTime = 0.0;
    glm::vec2 from{0.0f}, to{0.0f};  // screen points, fixed when the step starts
  };

  // The step's screen point, or nothing (logged) when its object target is not on screen.
  std::optional<glm::vec2> Resolve(const ScriptAction& a, const ScriptPoint& p, const Input& input) const;

  // Whether a step is due, its time moved by what the waits before it waited.
  bool Due(const ScriptTime& at, const FrameTime& time) const;
  enum class PointerPhase { Down, Move, Up };
  // The event a finger (or the mouse, for the script's mouse finger) sends going down, moving or
  // going up at pos, in engine screen pixels.
  void Pointer(Input& input, int finger, glm::vec2 pos, PointerPhase phase);
  void KeyEvent(Input& input, int32_t key, bool down);

  std::vector<ScriptAction> _actions;
  std::vector<Running> _running;
  std::map<int, glm::vec2> _lastPosition;  // by script finger, screen pixels
  bool _mouseDown = false;
  // How much later than written the steps after the last finished wait are due.
  double _shiftSeconds = 0.0;
  double _shiftFrames = 0.0;
  uint32_t _timestamp = 0;
};

}  // namespace engine
