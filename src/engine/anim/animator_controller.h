#pragma once
// Animator controllers: the state machines an Animator runs. Each layer has states that play clips,
// a default state, and transitions from a state (or from any state) taken when their conditions
// hold: bool parameters, triggers, and an optional exit time. Switching is immediate (no blending).
// Loaded from JSON (docs/animation_format.md); shared read-only between animators.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/animation_clip.h"

namespace engine {

struct AnimatorParameter {
  enum class Type : uint8_t { Bool, Trigger };
  std::string name;
  Type type = Type::Bool;
  bool defaultValue = false;  // bools only
};

struct AnimatorCondition {
  enum class Kind : uint8_t { IfTrue, IfFalse, Trigger };
  Kind kind = Kind::IfTrue;
  int parameter = -1;  // index into the controller's parameters
};

struct AnimatorTransition {
  static constexpr int kAnyState = -1;
  int from = kAnyState;  // state index, or kAnyState
  int to = 0;
  std::vector<AnimatorCondition> conditions;  // all must hold
  bool hasExitTime = false;
  float exitTime = 1.0f;  // normalised time of the source state (1 = one full pass)
  float offset = 0.0f;    // normalised time the target state starts at
  // Any-state transitions never restart the state they lead to unless this is set.
  bool canTransitionToSelf = false;
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // may be null: a state that animates nothing
  float speed = 1.0f;
  // Samples per second of the clip at most (0: every frame): a slow motion drawn where the eye
  // cannot tell it from every frame.
  float frameRate = 0.0f;
  // Seconds in the state, since it was entered or the animator was last woken, after which a
  // looping clip ends its pass and holds its first frame (0: never).
  float restAfter = 0.0f;
  std::vector<int> transitions;  // indices into the layer's transitions, in file order
};

struct AnimatorLayer {
  std::string name;
  int defaultState = 0;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::vector<int> anyStateTransitions;  // checked before the current state's own
  int FindState(const std::string& name) const;
};

class AnimatorController {
 public:
  const std::string& Name() const { return _name; }
  const std::vector<AnimatorParameter>& Parameters() const { return _parameters; }
  const std::vector<AnimatorLayer>& Layers() const { return _layers; }
  int FindParameter(const std::string& name) const;

  // Strict loading. Clips are inline objects or file paths relative to baseDir.
  static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& j, const std::string& source,
                                                      const std::string& baseDir, std::string* error);
  // Loads a file, sharing it with earlier loads of the same path while any user holds it.
  static std::shared_ptr<const AnimatorController> LoadFile(const std::string& path, std::string* error);

  // For code-built controllers (tests, tools).
  void SetName(std::string name) { _name = std::move(name); }
  int AddParameter(AnimatorParameter p);
  AnimatorLayer& AddLayer(std::string name);
  AnimatorLayer& Layer(size_t i) { return _layers[i]; }
  // Adds a transition to a layer and indexes it by its source.
  void AddTransition(size_t layer, AnimatorTransition t);

 private:
  std::string _name;
  std::vector<AnimatorParameter> _parameters;
  std::vector<AnimatorLayer> _layers;
};

}  // namespace engine
