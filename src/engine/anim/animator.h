#pragma once
// The animation player: a component that runs an AnimatorController on its scene object. Every
// frame (the AnimationSystem, in the systems' update step after components' OnUpdate, on the
// scene's scaled clock) each layer in order:
//   1. takes at most one transition: any-state transitions first, then the current state's, in
//      file order; the first whose conditions hold wins and consumes the triggers it tested;
//   2. advances the state's time by dt x state speed x Speed(), firing the clip's events passed;
//   3. writes the clip's tracks at the new time (later layers overwrite earlier ones).
// A clip event fires once per pass of its clip: when the playhead passes it, at the start of a
// pass for an event at 0, at the end for an event at the clip's length; a looping clip fires again
// on every pass, also several times when one large step spans several passes. Entering a state
// (Play, a transition, a controller swap) drops what the old clip had not yet fired.
// A disabled animator (or one on an inactive object) is frozen: time, state and parameters keep.
//
// Frames: NextFrameDue says when evaluating could next change the picture. A clip whose tracks
// all change in steps (sprites, stepped fields) asks for the frame of its next key or event; a
// state with a frameRate is sampled at most that often (its events come at those samples); a
// looping state with restAfter rests: after that long in the state without a wake it plays its
// pass to the end and holds its first frame, asking for nothing, until Wake, a transition, or a
// touch on the screen (the AnimationSystem wakes every animator then). A state that leaves by
// exit time never rests.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/handle.h"

namespace engine {

class AnimationEventListener;
class SceneObject;
class SpriteNameTarget;

class Animator : public Component {
 public:
  Animator();
  ~Animator() override;
  const char* TypeName() const override { return "Animator"; }

  // ---- controller
  // Swaps the controller (also to the same one): every layer enters its default state from its
  // start, and parameters take the new controller's defaults. Null stops animating.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  // Loads (or shares an earlier load of) a controller file; logs and keeps the current one on failure.
  bool LoadController(const std::string& path);
  const AnimatorController* Controller() const { return _controller.get(); }

  // ---- states
  // Enters a state from its start (or at a normalised time); logs and returns false when the
  // layer has no such state.
  bool Play(const std::string& state, int layer = 0, float normalizedTime = 0.0f);
  // Empty without a controller or for a layer that does not exist.
  const std::string& CurrentStateName(int layer = 0) const;
  bool IsInState(const std::string& state, int layer = 0) const;
  // The current state's clip length in seconds (0 for a state without a clip).
  float CurrentClipLength(int layer = 0) const;
  // Time in the current state over its clip's length: 0 at the start, 1 at the end of the first
  // pass, beyond 1 on a looping clip's later passes; a clip that does not loop stops at 1, and a
  // state without a clip (or of length 0) reads 1.
  float NormalizedTime(int layer = 0) const;
  int LayerCount() const { return static_cast<int>(_layers.size()); }

  // ---- parameters (an unknown name or the wrong kind is logged and ignored)
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  // A trigger stays set until a transition that tests it is taken, or until reset.
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool IsTriggerSet(const std::string& name) const;
  bool HasParameter(const std::string& name) const;

  // ---- playback
  float Speed() const { return _speed; }
  void SetSpeed(float speed) { _speed = speed > 0.0f ? speed : 0.0f; }
  bool UsesUnscaledTime() const { return _unscaledTime; }
  void SetUseUnscaledTime(bool unscaled) { _unscaledTime = unscaled; }
  // One step of dt seconds as described above (the AnimationSystem calls it every frame).
  void Evaluate(float dt);
  // True while evaluating it could change something: a clip still playing or looping, or a
  // transition ready to be taken.
  bool IsBusy() const;
  // Seconds of this animator's clock until evaluating it could change something: 0 for the next
  // frame, kNoFrameDue at rest (a still loop once sampled, a finished clip, a resting loop).
  double NextFrameDue() const;
  // Resting loops play again, and every state's wait for its rest starts over.
  void Wake();
  // Whether this layer's loop rests, holding its first frame.
  bool IsResting(int layer = 0) const;
  // Resolves again the child paths and components tracks write (after children were rebuilt).
  // Bindings are otherwise resolved once per clip, when a state first samples it.
  void Rebind();

  // ---- events
  // Sends clip events to `target` (a component implementing AnimationEventListener, held by
  // handle) instead of the listeners on this object. Null goes back to the object's listeners.
  void SetEventTarget(AnimationEventListener* target);
  // Raised for every clip event after the listeners: (name, argument).
  Event<const std::string&, int> ClipEventRaised;
  // Raised once when a state whose clip does not loop reaches its end, at once for a state without
  // a clip: (layer, state name).
  Event<int, const std::string&> StateFinished;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct TrackBinding {
    Handle<SceneObject> object;
    Handle<Component> component;
    SpriteNameTarget* sprite = nullptr;  // the same object as `component`
    const void* field = nullptr;
    bool isPanel = false;
    bool bound = false;
    bool hasLast = false;  // discrete tracks: write only on change
    float last = 0.0f;
    bool writeFailed = false;
  };
  struct ClipBinding {
    std::vector<TrackBinding> tracks;
  };
  struct LayerRuntime {
    int state = -1;
    double time = 0.0;   // seconds into the current pass
    int passes = 0;      // completed passes of a looping clip
    bool atPassStart = true;  // events exactly at `time` are still due
    bool finished = false;
    uint64_t serial = 0;  // changes on every state entry
    ClipBinding* binding = nullptr;
    double awake = 0.0;    // seconds in the state since its entry or the last wake
    double pending = 0.0;  // seconds not yet played: the state's frame rate waits for more
    bool resting = false;
  };

  const AnimatorState* CurrentState(int layer) const;
  const AnimatorParameter* Parameter(const std::string& name, AnimatorParameter::Type type, const char* op,
                                     int* index) const;
  void EnterState(size_t layer, int state, float normalizedTime);
  void TakeTransition(size_t layer);
  const AnimatorTransition* DueTransition(size_t layer) const;
  bool LeavesByExitTime(size_t layer) const;
  // Clip seconds from the playhead to the clip's next stepped change (key, event or pass end);
  // negative when a track changes continuously.
  double NextStepIn(size_t layer, const AnimationClip& clip) const;
  bool AdvanceLayer(size_t layer, double dt, uint64_t controllerSerial);
  bool FireEvents(size_t layer, const AnimationClip& clip, double from, double to, bool includeFrom,
                  uint64_t controllerSerial);
  bool StillCurrent(size_t layer, uint64_t serial, uint64_t controllerSerial) const;
  void SampleLayer(size_t layer);
  ClipBinding& BindingFor(const AnimationClip& clip);
  void Bind(const AnimationClip& clip, ClipBinding& binding);
  void ApplyTrack(const AnimationClip& clip, const AnimationTrack& track, TrackBinding& b, float time);
  void Dispatch(const AnimationEvent& e);
  std::string Describe() const;

  std::shared_ptr<const AnimatorController> _controller;
  uint64_t _controllerSerial = 0;
  uint64_t _stateSerial = 0;
  std::vector<LayerRuntime> _layers;
  std::vector<uint8_t> _parameters;
  std::unordered_map<const AnimationClip*, ClipBinding> _bindings;
  Handle<AnimationEventListener> _eventTarget;
  bool _hasEventTarget = false;
  float _speed = 1.0f;
  bool _unscaledTime = false;
};

}  // namespace engine
