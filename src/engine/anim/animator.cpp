/*
 * Plays a controller's layers of states. For each layer, Evaluate takes at most one due
 * transition, advances the state's clock while firing the clip's events, and then samples the
 * clip's tracks onto the owner and its children. Tracks are resolved to objects and components
 * once per clip and kept until the controller changes or Rebind is called. Handlers run in the
 * middle of a step and may change the state, the controller or the animator's life, so serial
 * numbers taken beforehand decide whether the step goes on. NextFrameDue works out from the same
 * data when another frame is needed.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/anim/animation_event_listener.h"
#include "engine/anim/animation_system.h"
#include "engine/anim/component_field_access.h"
#include "engine/anim/sprite_name_target.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/ui/widget.h"
#include "engine/ui/widget_panel.h"

namespace engine {
namespace {
// A looping clip much shorter than a frame would otherwise spin; beyond this many passes in one
// step the rest is skipped without firing.
constexpr int kMaxPassesPerStep = 1000;
// A frame rate's interval counts as reached this close to it (steps of a 60 Hz clock add up to a
// hair less than three twentieths of a second).
constexpr double kRateSlack = 1e-4;
// A frame asked for at a key lands this far after it, so clocks rounding down still reach the key.
constexpr double kPastKey = 1e-4;
// CurrentStateName returns a reference, so the empty answer needs a string that outlives the call.
const std::string kEmpty;
}  // namespace

Animator::Animator() = default;
Animator::~Animator() = default;

std::string Animator::Describe() const {
  return "'" + (Owner() ? Owner()->Name() : std::string("?")) + "'";
}

// ---------------------------------------------------------------- controller

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  _controller = std::move(controller);
  // Tells an Evaluate further up the call stack that the layers it was walking are gone.
  ++_controllerSerial;
  // Bindings are looked up by clip address, so those of the old controller's clips must not
  // outlive it here.
  _bindings.clear();
  _layers.clear();
  _parameters.clear();
  if (!_controller) return;
  // Parameters are held as 1 or 0. Triggers start unset whatever default they carry.
  for (const auto& p : _controller->Parameters())
    _parameters.push_back(p.type == AnimatorParameter::Type::Bool && p.defaultValue ? 1 : 0);
  _layers.resize(_controller->Layers().size());
  for (size_t l = 0; l < _layers.size(); ++l) EnterState(l, _controller->Layers()[l].defaultState, 0.0f);
}

bool Animator::LoadController(const std::string& path) {
  std::string error;
  auto c = AnimatorController::LoadFile(path, &error);
  if (!c) {
    LogError("Animator::LoadController: " + Describe() + ": " + error);
    return false;
  }
  SetController(std::move(c));
  return true;
}

// ---------------------------------------------------------------- states

const AnimatorState* Animator::CurrentState(int layer) const {
  if (!_controller || layer < 0 || static_cast<size_t>(layer) >= _layers.size()) return nullptr;
  const int s = _layers[layer].state;
  return s < 0 ? nullptr : &_controller->Layers()[layer].states[s];
}

bool Animator::Play(const std::string& state, int layer, float normalizedTime) {
  if (!_controller || layer < 0 || static_cast<size_t>(layer) >= _layers.size()) {
    LogError("Animator::Play: " + Describe() + " has no layer " + std::to_string(layer) + " (state '" + state + "')");
    return false;
  }
  const int s = _controller->Layers()[layer].FindState(state);
  if (s < 0) {
    LogError("Animator::Play: " + Describe() + " has no state '" + state + "' in layer " + std::to_string(layer));
    return false;
  }
  EnterState(static_cast<size_t>(layer), s, std::clamp(normalizedTime, 0.0f, 1.0f));
  return true;
}

const std::string& Animator::CurrentStateName(int layer) const {
  const AnimatorState* s = CurrentState(layer);
  return s ? s->name : kEmpty;
}

bool Animator::IsInState(const std::string& state, int layer) const {
  const AnimatorState* s = CurrentState(layer);
  return s && s->name == state;
}

float Animator::CurrentClipLength(int layer) const {
  const AnimatorState* s = CurrentState(layer);
  return s && s->clip ? s->clip->Length() : 0.0f;
}

// Whole passes plus the fraction of the current one: after 2 passes, 0.5 seconds into a 2 second
// clip, this gives 2.25. A state without length counts as played through and gives 1, which
// satisfies exit times up to 1.
float Animator::NormalizedTime(int layer) const {
  const AnimatorState* s = CurrentState(layer);
  if (!s) return 0.0f;
  const float length = s->clip ? s->clip->Length() : 0.0f;
  if (length <= 0.0f) return 1.0f;
  const LayerRuntime& rt = _layers[layer];
  return static_cast<float>(rt.passes + rt.time / length);
}

void Animator::EnterState(size_t layer, int state, float normalizedTime) {
  LayerRuntime& rt = _layers[layer];
  const AnimatorState& s = _controller->Layers()[layer].states[state];
  const float length = s.clip ? s.clip->Length() : 0.0f;
  rt.state = state;
  rt.passes = 0;
  rt.time = static_cast<double>(normalizedTime) * length;
  // The end of a loop is the same point as its start, so entering at 1 begins at 0. A clip that
  // doesn't loop stays at its end and finishes on its next advance.
  if (s.clip && s.clip->Loops() && rt.time >= length) rt.time = 0.0;
  // The next advance then includes events lying exactly at the entry time, also when the state is
  // entered part way in.
  rt.atPassStart = true;
  rt.finished = false;
  // A fresh number even when the same state is entered again, so an event walk begun before this
  // entry stops.
  rt.serial = ++_stateSerial;
  rt.binding = nullptr;  // looked up at the next sample, which also rewrites discrete values
  rt.awake = 0.0;
  rt.pending = 0.0;
  rt.resting = false;
}

// ---------------------------------------------------------------- parameters

const AnimatorParameter* Animator::Parameter(const std::string& name, AnimatorParameter::Type type, const char* op,
                                             int* index) const {
  const int i = _controller ? _controller->FindParameter(name) : -1;
  const char* kind = type == AnimatorParameter::Type::Bool ? "bool" : "trigger";
  // The type has to match as well as the name: SetBool on a trigger logs an error and changes
  // nothing. The index is written only on success.
  if (i < 0 || _controller->Parameters()[i].type != type) {
    LogError(std::string("Animator::") + op + ": " + Describe() + " has no " + kind + " parameter '" + name + "'");
    return nullptr;
  }
  *index = i;
  return &_controller->Parameters()[i];
}

void Animator::SetBool(const std::string& name, bool value) {
  int i = 0;
  if (Parameter(name, AnimatorParameter::Type::Bool, "SetBool", &i)) _parameters[i] = value ? 1 : 0;
}

bool Animator::GetBool(const std::string& name) const {
  int i = 0;
  return Parameter(name, AnimatorParameter::Type::Bool, "GetBool", &i) && _parameters[i] != 0;
}

void Animator::SetTrigger(const std::string& name) {
  int i = 0;
  if (Parameter(name, AnimatorParameter::Type::Trigger, "SetTrigger", &i)) _parameters[i] = 1;
}

void Animator::ResetTrigger(const std::string& name) {
  int i = 0;
  if (Parameter(name, AnimatorParameter::Type::Trigger, "ResetTrigger", &i)) _parameters[i] = 0;
}

bool Animator::IsTriggerSet(const std::string& name) const {
  int i = 0;
  return Parameter(name, AnimatorParameter::Type::Trigger, "IsTriggerSet", &i) && _parameters[i] != 0;
}

bool Animator::HasParameter(const std::string& name) const {
  return _controller && _controller->FindParameter(name) >= 0;
}

// ---------------------------------------------------------------- playback

void Animator::OnEnable() {
  Component::OnEnable();
  if (Scene* s = GetScene()) AnimationSystem::Of(*s).Add(this);
}

void Animator::OnDisable() {
  Component::OnDisable();
  // Asks for an existing system rather than using Of, so disabling does not add one to the scene.
  if (Scene* s = GetScene())
    if (auto* system = s->GetSystem<AnimationSystem>()) system->Remove(this);
}

void Animator::Evaluate(float dt) {
  // The negated comparison turns away NaN along with negative steps. A step of 0 goes on and can
  // still take a transition and sample.
  if (!_controller || !Owner() || !(dt >= 0.0f)) return;
  // Event handlers may swap the controller or destroy this component: hold the data, and stop as
  // soon as either happened.
  const auto keep = _controller;
  const uint64_t controllerSerial = _controllerSerial;
  for (size_t l = 0; l < _layers.size(); ++l) {
    // One transition per layer and step: a chain of states whose transitions are all due moves on
    // by one state each frame. This runs ahead of the frame rate check, so transitions are not
    // held back by a low rate.
    TakeTransition(l);
    double step = dt;
    if (const AnimatorState* state = CurrentState(static_cast<int>(l)); state && state->frameRate > 0.0f) {
      LayerRuntime& rt = _layers[l];
      // A state just entered shows its first frame at once.
      if (rt.binding) {
        // Time is saved up until a full interval has passed and is then played as one step. At 10
        // frames per second and updates of 0.02 seconds, four updates only add to pending and the
        // fifth advances the layer by 0.1.
        rt.pending += step;
        if (rt.pending + kRateSlack < 1.0 / state->frameRate) continue;
        step = rt.pending;
      }
      rt.pending = 0.0;
    }
    if (!AdvanceLayer(l, step, controllerSerial)) {
      // A handler that merely entered another state in this layer also ends the advance, but then
      // the new state is sampled below in the same step. Only a lost animator or a new controller
      // ends the whole evaluation.
      if (!IsAlive() || controllerSerial != _controllerSerial) return;
    }
    SampleLayer(l);
  }
}

// Transitions from any state are tried before the current state's own, each group in its listed
// order, and the first that holds wins. Nothing is changed here, so NextFrameDue can ask the same
// question.
const AnimatorTransition* Animator::DueTransition(size_t layer) const {
  const AnimatorLayer& def = _controller->Layers()[layer];
  const LayerRuntime& rt = _layers[layer];
  auto holds = [&](const AnimatorTransition& t) {
    if (t.from == AnimatorTransition::kAnyState && t.to == rt.state && !t.canTransitionToSelf) return false;
    // Passes count towards the exit time, so once reached it stays reached: with 0.75 on a looping
    // 2 second clip entered at its start, the condition holds from 1.5 seconds on, in later passes
    // too. An exit time of 1.5 waits for the middle of the second pass.
    if (t.hasExitTime && NormalizedTime(static_cast<int>(layer)) < t.exitTime) return false;
    for (const auto& c : t.conditions) {
      const bool v = _parameters[c.parameter] != 0;
      // Every kind but IfFalse needs a nonzero parameter, so a trigger is tested like a bool that
      // is set.
      if (c.kind == AnimatorCondition::Kind::IfFalse ? v : !v) return false;
    }
    return true;
  };
  for (int i : def.anyStateTransitions)
    if (holds(def.transitions[i])) return &def.transitions[i];
  if (rt.state >= 0)
    for (int i : def.states[rt.state].transitions)
      if (holds(def.transitions[i])) return &def.transitions[i];
  return nullptr;
}

void Animator::TakeTransition(size_t layer) {
  const AnimatorTransition* taken = DueTransition(layer);
  if (!taken) return;
  // Only the transition taken uses up its triggers. Parameters are shared by the layers, so a
  // later layer in the same step no longer sees a trigger cleared here. Bools stay as they are.
  for (const auto& c : taken->conditions)
    if (c.kind == AnimatorCondition::Kind::Trigger) _parameters[c.parameter] = 0;
  EnterState(layer, taken->to, taken->offset);
}

bool Animator::IsBusy() const { return NextFrameDue() < kNoFrameDue; }

// Such a transition depends on the state's clock, so the clock has to keep running: the loop may
// not rest and its frames may not be put off. Other conditions on the transition are not looked
// at, since parameters can change later.
bool Animator::LeavesByExitTime(size_t layer) const {
  const int current = _layers[layer].state;
  for (const AnimatorTransition& t : _controller->Layers()[layer].transitions)
    if (t.hasExitTime && (t.from == current || t.from == AnimatorTransition::kAnyState)) return true;
  return false;
}

double Animator::NextStepIn(size_t layer, const AnimationClip& clip) const {
  const LayerRuntime& rt = _layers[layer];
  const double length = clip.Length();
  double next = length;  // the pass ends (a loop wraps, a clip finishes)
  for (const AnimationTrack& track : clip.Tracks()) {
    const AnimationCurve& curve = track.curve;
    if (curve.IsConstant()) continue;
    // The last key's mode is left out because no segment starts there. Discrete tracks are judged
    // by their key times alone.
    for (size_t k = 0; k + 1 < curve.KeyCount() && !track.IsDiscrete(); ++k)
      if (curve.KeyInterpolation(k) != Interpolation::Step) return -1.0;
    for (size_t k = 0; k < curve.KeyCount(); ++k) {
      const double t = curve.KeyTime(k);
      if (t > rt.time) {
        next = std::min(next, t);
        break;
      }
    }
  }
  for (const AnimationEvent& e : clip.Events()) {
    const double t = e.time;
    // An event exactly at the current time is still to come only if the pass has not advanced yet;
    // otherwise the previous step has fired it. Events are in time order, so the first match is
    // the nearest.
    if (t > rt.time || (rt.atPassStart && t >= rt.time)) {
      next = std::min(next, t);
      break;
    }
  }
  return std::max(next - rt.time, 0.0);
}

// Seconds on the animator's clock until a frame is needed: 0 means at once, kNoFrameDue means
// nothing is going to move by itself. The soonest layer decides. AnimationSystem turns the result
// into real seconds.
double Animator::NextFrameDue() const {
  if (!_controller || !Owner() || _speed <= 0.0f) return kNoFrameDue;
  double due = kNoFrameDue;
  for (size_t l = 0; l < _layers.size() && l < _controller->Layers().size(); ++l) {
    if (DueTransition(l)) return 0.0;
    const AnimatorState* state = CurrentState(static_cast<int>(l));
    const LayerRuntime& rt = _layers[l];
    // A finished, resting or stopped state can only be left through a transition, and those were
    // checked just above.
    if (!state || rt.finished || rt.resting || state->speed <= 0.0f) continue;
    const AnimationClip* clip = state->clip.get();
    // Not sampled since it was entered, or a state without length that finishes next frame.
    if (!clip || !rt.binding || clip->Length() <= 0.0f) return 0.0;
    const bool timed = LeavesByExitTime(l);
    // A loop that changes nothing (a hidden hand waiting for its cue) is at rest once sampled,
    // unless a transition leaves it after some passes.
    if (clip->Loops() && clip->IsStill() && !rt.atPassStart && !timed) continue;
    // What is left of the frame rate's interval: at 10 frames per second with 0.04 seconds
    // pending, 0.06 remain. Without a rate the layer wants the very next frame, unless the step
    // below allows a longer wait.
    double layerDue = state->frameRate > 0.0f ? std::max(1.0 / state->frameRate - rt.pending, 0.0) : 0.0;
    if (!timed) {
      const double step = NextStepIn(l, *clip);
      // Clip seconds become clock seconds through both speeds: at state speed 2 and animator speed
      // 1, a key 0.5 ahead is 0.25 away. The larger value counts, because a key inside a frame
      // rate interval isn't shown before the interval ends.
      if (step > 0.0) layerDue = std::max(layerDue, step / (static_cast<double>(state->speed) * _speed) + kPastKey);
    }
    due = std::min(due, layerDue);
    if (due <= 0.0) return 0.0;
  }
  return due;
}

void Animator::Wake() {
  for (LayerRuntime& rt : _layers) {
    // Starts the count towards restAfter anew; otherwise a woken loop would rest again at the end
    // of its first pass.
    rt.awake = 0.0;
    rt.resting = false;
  }
}

bool Animator::IsResting(int layer) const {
  return layer >= 0 && static_cast<size_t>(layer) < _layers.size() && _layers[layer].resting;
}

bool Animator::StillCurrent(size_t layer, uint64_t serial, uint64_t controllerSerial) const {
  // The order matters: after a controller change the layers have been rebuilt, and the index may
  // no longer exist, so the controller serial is compared before the layer is read.
  return IsAlive() && controllerSerial == _controllerSerial && _layers[layer].serial == serial;
}

// Fires the events after from, up to and including to, and those at from itself only with
// includeFrom. Adjoining steps thus fire a shared boundary once: an event at 0.5 belongs to the
// step from 0.3 to 0.5 and not to the one from 0.5 to 0.7. The binary searches need events sorted
// by time. Returns false as soon as a handler has made this layer's state out of date.
bool Animator::FireEvents(size_t layer, const AnimationClip& clip, double from, double to, bool includeFrom,
                          uint64_t controllerSerial) {
  const auto& events = clip.Events();
  if (events.empty()) return true;
  const uint64_t serial = _layers[layer].serial;
  auto it = includeFrom ? std::lower_bound(events.begin(), events.end(), from,
                                           [](const AnimationEvent& e, double t) { return e.time < t; })
                        : std::upper_bound(events.begin(), events.end(), from,
                                           [](double t, const AnimationEvent& e) { return t < e.time; });
  for (; it != events.end() && it->time <= to; ++it) {
    Dispatch(*it);
    if (!StillCurrent(layer, serial, controllerSerial)) return false;
  }
  return true;
}

// Moves one layer's clock and fires what it passes. False means that a handler changed the state
// or controller or ended the animator, so nothing of the old state may be touched afterwards.
// Clock fields are written before events fire: handlers see the new time, and a Play called from
// one is not overwritten.
bool Animator::AdvanceLayer(size_t layer, double dt, uint64_t controllerSerial) {
  const AnimatorState* state = CurrentState(static_cast<int>(layer));
  if (!state) return true;
  const AnimationClip* clip = state->clip.get();
  const double length = clip ? clip->Length() : 0.0;
  double remaining = dt * state->speed * _speed;
  const uint64_t serial = _layers[layer].serial;

  auto finish = [&]() {
    LayerRuntime& rt = _layers[layer];
    if (rt.finished) return true;
    // Set before raising, so the signal comes once per entry into the state even if a handler
    // leads back here.
    rt.finished = true;
    StateFinished.Raise(static_cast<int>(layer), state->name);
    return StillCurrent(layer, serial, controllerSerial);
  };

  // Without a clip or length there is nothing to play: events at time 0 fire once and the state
  // finishes on its first step.
  if (length <= 0.0) {
    LayerRuntime& rt = _layers[layer];
    if (clip && rt.atPassStart) {
      rt.atPassStart = false;
      if (!FireEvents(layer, *clip, 0.0, 0.0, true, controllerSerial)) return false;
    }
    return finish();
  }

  if (!clip->Loops()) {
    LayerRuntime& rt = _layers[layer];
    const double from = rt.time;
    // Time past the end is dropped, so the clip holds its last frame. Once there, further steps
    // cover an empty span, and finish does nothing a second time.
    const double end = std::min(from + remaining, length);
    const bool includeFrom = rt.atPassStart;
    rt.time = end;
    rt.atPassStart = false;
    if (!FireEvents(layer, *clip, from, end, includeFrom, controllerSerial)) return false;
    return end >= length ? finish() : true;
  }

  LayerRuntime& looping = _layers[layer];
  if (looping.resting) return true;
  // Counts the plain step without the playback speeds, so restAfter is measured on the animator's
  // clock and not in clip seconds.
  looping.awake += dt;
  const bool mayRest = state->restAfter > 0.0f && looping.awake >= state->restAfter && !LeavesByExitTime(layer);
  // Each turn plays up to the end of one pass. With length 1, time 0.9 and 0.3 to go, the first
  // turn fires the events after 0.9 up to 1.0 and wraps, and the second fires those from 0 to 0.2,
  // the start included. Landing exactly on the end also wraps, so a loop is sampled at its start
  // there.
  for (int passes = 0;; ++passes) {
    LayerRuntime& rt = _layers[layer];
    const double from = rt.time;
    const double end = from + remaining;
    const bool includeFrom = rt.atPassStart;
    if (end < length) {
      rt.time = end;
      rt.atPassStart = false;
      return FireEvents(layer, *clip, from, end, includeFrom, controllerSerial);
    }
    // The pass ends within this step: the rest of it, then a new pass from 0.
    rt.time = 0.0;
    rt.atPassStart = true;
    ++rt.passes;
    remaining = end - length;
    if (!FireEvents(layer, *clip, from, length, includeFrom, controllerSerial)) return false;
    // Resting begins only where a pass ends, however long ago restAfter was reached. The rest of
    // the step is dropped.
    if (mayRest) {
      // The pass is over: hold its first frame, whose events come when it plays again.
      _layers[layer].resting = true;
      return true;
    }
    if (passes + 1 >= kMaxPassesPerStep) {
      LayerRuntime& r = _layers[layer];
      // Only the position within a pass is kept; the whole passes skipped here are not added to
      // the pass count.
      r.time = std::fmod(remaining, length);
      r.atPassStart = false;
      return true;
    }
  }
}

// ---------------------------------------------------------------- tracks

void Animator::Rebind() {
  _bindings.clear();
  for (auto& rt : _layers) rt.binding = nullptr;
}

// Layers playing the same clip share one binding. Because it is made once, a track that cannot be
// bound is logged once and not at every sample.
Animator::ClipBinding& Animator::BindingFor(const AnimationClip& clip) {
  auto [it, inserted] = _bindings.try_emplace(&clip);
  if (inserted) Bind(clip, it->second);
  return it->second;
}

// Resolves each track by itself: one that fails is logged and left unbound, and the others still
// play.
void Animator::Bind(const AnimationClip& clip, ClipBinding& binding) {
  binding.tracks.assign(clip.Tracks().size(), TrackBinding{});
  SceneObject* owner = Owner();
  for (size_t i = 0; i < clip.Tracks().size(); ++i) {
    const AnimationTrack& track = clip.Tracks()[i];
    TrackBinding& b = binding.tracks[i];
    auto fail = [&](const std::string& why) {
      LogError("Animator: " + Describe() + " clip '" + clip.Name() + "' track " + std::to_string(i) + ": " + why);
    };
    SceneObject* target = track.path.empty() ? owner : owner->Find(track.path);
    if (!target) {
      fail("no child '" + track.path + "'");
      continue;
    }
    b.object = target;
    switch (track.property) {
      case TrackProperty::Position:
      case TrackProperty::Rotation:
      case TrackProperty::Scale:
      case TrackProperty::Active:
        break;
      case TrackProperty::Alpha:
      case TrackProperty::Depth:
      case TrackProperty::Color:
        // A widget is preferred when the object has both. A panel can stand in for alpha and depth
        // but not for color.
        if (auto* w = target->GetComponent<Widget>()) {
          b.component = w;
        } else if (auto* p = target->GetComponent<WidgetPanel>(); p && track.property != TrackProperty::Color) {
          b.component = p;
          b.isPanel = true;
        } else {
          fail("'" + target->Name() + "' has no widget");
          continue;
        }
        break;
      case TrackProperty::Sprite:
        for (size_t c = 0; c < target->ComponentCount() && !b.sprite; ++c) {
          // The first component implementing the interface is used. It is also stored as a
          // component handle, through which ApplyTrack learns whether the sprite target still
          // exists.
          if (auto* s = dynamic_cast<SpriteNameTarget*>(target->ComponentAt(c))) {
            b.sprite = s;
            b.component = target->ComponentAt(c);
          }
        }
        if (!b.sprite) {
          fail("'" + target->Name() + "' has no component showing a sprite by name");
          continue;
        }
        break;
      case TrackProperty::Field: {
        Component* comp = nullptr;
        for (size_t c = 0; c < target->ComponentCount() && !comp; ++c)
          if (track.component == target->ComponentAt(c)->TypeName()) comp = target->ComponentAt(c);
        if (!comp) {
          fail("'" + target->Name() + "' has no component " + track.component);
          continue;
        }
        ComponentFieldAccess* access = GetComponentFieldAccess();
        if (!access) {
          fail("no field registry to write " + track.component + "." + track.field);
          continue;
        }
        std::string error;
        b.field = access->FindField(*comp, track.field, &error);
        nlohmann::json current;
        // The value is read just to learn the field's JSON type. A float track accepts an integer
        // field, because is_number covers both, while an int track refuses a field that reads as
        // floating point.
        if (!b.field || !access->GetField(*comp, b.field, &current, &error)) {
          fail(track.component + "." + track.field + ": " + error);
          continue;
        }
        const bool typeMatches = (track.valueType == FieldType::Float && current.is_number()) ||
                                 (track.valueType == FieldType::Int && current.is_number_integer()) ||
                                 (track.valueType == FieldType::Bool && current.is_boolean()) ||
                                 (track.valueType == FieldType::String && current.is_string());
        if (!typeMatches) {
          fail(track.component + "." + track.field + " is not of the track's type");
          continue;
        }
        b.component = comp;
        break;
      }
    }
    // Reached only by tracks that resolved fully: the continue statements inside the switch go on
    // to the next track and leave bound false.
    b.bound = true;
  }
}

void Animator::SampleLayer(size_t layer) {
  const AnimatorState* state = CurrentState(static_cast<int>(layer));
  if (!state || !state->clip || !Owner()) return;
  LayerRuntime& rt = _layers[layer];
  if (!rt.binding) {
    rt.binding = &BindingFor(*state->clip);
    // On entering a state its discrete values are written even if equal to the last ones, as
    // another state may have changed the target in between.
    for (auto& b : rt.binding->tracks) b.hasLast = false;
  }
  const auto& tracks = state->clip->Tracks();
  const float time = static_cast<float>(rt.time);
  for (size_t i = 0; i < tracks.size(); ++i) {
    TrackBinding& b = rt.binding->tracks[i];
    if (b.bound) ApplyTrack(*state->clip, tracks[i], b, time);
  }
}

void Animator::ApplyTrack(const AnimationClip& clip, const AnimationTrack& track, TrackBinding& b, float time) {
  // Object and component are held by handle and checked at each sample, since either may be
  // destroyed while its binding lives on.
  SceneObject* o = b.object.Get();
  if (!o) return;
  float v[AnimationCurve::kMaxWidth];
  track.curve.Evaluate(time, v);
  if (track.IsDiscrete()) {
    // Integers and string indices are whole numbers, so a sample of 1.6 becomes 2. Bools and the
    // active flag are cut at 0.5 instead.
    if (track.valueType == FieldType::Int || track.valueType == FieldType::String) v[0] = std::round(v[0]);
    // A discrete value is written only when it changes, so a value set by other code stays until
    // the curve reaches a different one. Continuous tracks overwrite theirs at each sample.
    if (b.hasLast && b.last == v[0]) return;
    b.hasLast = true;
    b.last = v[0];
  }
  // A negative axis means the curve holds the whole vector. Otherwise one component is replaced:
  // axis 1 with a value of 5 turns (1, 2, 3) into (1, 5, 3), which lets separate tracks drive x, y
  // and z.
  auto vector = [&](const glm::vec3& current) {
    if (track.axis < 0) return glm::vec3(v[0], v[1], v[2]);
    glm::vec3 out = current;
    out[track.axis] = v[0];
    return out;
  };
  switch (track.property) {
    case TrackProperty::Position:
      o->SetLocalPosition(vector(o->LocalPosition()));
      return;
    case TrackProperty::Rotation:
      o->SetLocalEulerAngles(vector(o->LocalEulerAngles()));
      return;
    case TrackProperty::Scale:
      o->SetLocalScale(vector(o->LocalScale()));
      return;
    case TrackProperty::Active:
      o->SetActive(v[0] >= 0.5f);
      return;
    default:
      break;
  }
  Component* c = b.component.Get();
  if (!c) return;
  switch (track.property) {
    case TrackProperty::Alpha:
      // The cast relies on isPanel, which Bind set together with the component.
      if (b.isPanel) static_cast<WidgetPanel*>(c)->SetAlpha(v[0]);
      else static_cast<Widget*>(c)->SetAlpha(v[0]);
      return;
    case TrackProperty::Depth:
      if (b.isPanel) static_cast<WidgetPanel*>(c)->SetDepth(static_cast<int>(v[0]));
      else static_cast<Widget*>(c)->SetDepth(static_cast<int>(v[0]));
      return;
    case TrackProperty::Color:
      static_cast<Widget*>(c)->SetColor(glm::vec4(v[0], v[1], v[2], v[3]));
      return;
    case TrackProperty::Sprite:
      // The curve holds an index into the track's strings. An index past the end leaves the
      // current sprite in place.
      if (static_cast<size_t>(v[0]) < track.strings.size())
        b.sprite->SetAnimatedSpriteName(track.strings[static_cast<size_t>(v[0])]);
      return;
    case TrackProperty::Field: {
      ComponentFieldAccess* access = GetComponentFieldAccess();
      if (!access) return;
      nlohmann::json value;
      switch (track.valueType) {
        case FieldType::Float: value = v[0]; break;
        case FieldType::Int: value = static_cast<int>(v[0]); break;
        case FieldType::Bool: value = v[0] >= 0.5f; break;
        case FieldType::String:
          if (static_cast<size_t>(v[0]) >= track.strings.size()) return;
          value = track.strings[static_cast<size_t>(v[0])];
          break;
      }
      std::string error;
      if (!access->SetField(*c, b.field, value, &error) && !b.writeFailed) {
        b.writeFailed = true;  // once: a failing write would repeat every frame
        LogError("Animator: " + Describe() + " clip '" + clip.Name() + "': " + track.component + "." + track.field +
                 ": " + error);
      }
      return;
    }
    default:
      return;
  }
}

// ---------------------------------------------------------------- events

void Animator::SetEventTarget(AnimationEventListener* target) {
  _eventTarget = target;
  // Kept apart from the handle, which empties when the target goes away: Dispatch must tell a lost
  // target from one never set. Passing null returns events to the owner's components.
  _hasEventTarget = target != nullptr;
  if (target && !_eventTarget)
    LogError("Animator::SetEventTarget: " + Describe() + ": the target must be a live component");
}

void Animator::Dispatch(const AnimationEvent& e) {
  if (_hasEventTarget) {
    // A target that is gone takes its events with it rather than sending them elsewhere.
    if (AnimationEventListener* t = _eventTarget.Get()) t->OnAnimationEvent(e.name, e.argument);
  } else if (SceneObject* o = Owner()) {
    // Handles first: a listener may destroy others (or this object) while handling.
    std::vector<Handle<Component>> listeners;
    for (size_t i = 0; i < o->ComponentCount(); ++i) {
      Component* c = o->ComponentAt(i);
      if (dynamic_cast<AnimationEventListener*>(c) && c->IsActiveAndEnabled()) listeners.emplace_back(c);
    }
    for (auto& h : listeners)
      if (Component* c = h.Get(); c && c->IsActiveAndEnabled())
        dynamic_cast<AnimationEventListener*>(c)->OnAnimationEvent(e.name, e.argument);
  }
  // Raised after the listeners, with or without a set target, unless one of them destroyed this
  // animator.
  if (IsAlive()) ClipEventRaised.Raise(e.name, e.argument);
}

}  // namespace engine
