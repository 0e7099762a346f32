/*
 * Turns controller JSON into state machines in which every name has been resolved to an index or a
 * shared clip pointer, so running one needs no string lookups for its transitions. FromJson reads
 * the parameters first, then the clips, then each layer, because conditions refer to parameters
 * and states refer to clips. The helpers share one AnimJsonReader: the first failure is recorded
 * there, each helper returns false, and the half-built controller is dropped. LoadFile puts a
 * per-path cache of weak pointers in front of this, so animators using the same path share one
 * controller.
 */
#include "engine/anim/animator_controller.h"

#include <filesystem>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/anim/anim_json_reader.h"

namespace engine {
namespace {
// As a transition's "from", this stands for any state. ReadLayer refuses it as a state name, so
// the two meanings cannot collide, and as a "to" it fails as an unknown state.
constexpr const char* kAnyStateName = "*";
}

// Linear search returning the first match, or -1. The loader relies on the -1 both to reject
// unknown names and to detect duplicates before it appends a state.
int AnimatorLayer::FindState(const std::string& stateName) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(const std::string& parameterName) const {
  for (size_t i = 0; i < _parameters.size(); ++i)
    if (_parameters[i].name == parameterName) return static_cast<int>(i);
  return -1;
}

// Returns the new parameter's index, the value conditions store. It does not look for duplicates;
// ReadParameters does that before calling.
int AnimatorController::AddParameter(AnimatorParameter p) {
  _parameters.push_back(std::move(p));
  return static_cast<int>(_parameters.size() - 1);
}

// The reference points into the layer vector, so adding another layer may invalidate it. ReadLayer
// can hold on to it because it adds just one layer per call.
AnimatorLayer& AnimatorController::AddLayer(std::string layerName) {
  _layers.emplace_back();
  _layers.back().name = std::move(layerName);
  return _layers.back();
}

// The layer and the source state must already exist, since neither index is checked; ReadLayer
// therefore reads all states before any transition.
void AnimatorController::AddTransition(size_t layer, AnimatorTransition t) {
  AnimatorLayer& l = _layers[layer];
  // Taken before the push at the end, so it is the position the transition is about to get: with
  // two transitions stored, the new one is index 2. Appending in call order keeps each source's
  // list in file order, which decides priority.
  const int index = static_cast<int>(l.transitions.size());
  if (t.from == AnimatorTransition::kAnyState) {
    l.anyStateTransitions.push_back(index);
  } else {
    l.states[t.from].transitions.push_back(index);
  }
  l.transitions.push_back(std::move(t));
}

namespace {

using ClipMap = std::unordered_map<std::string, std::shared_ptr<const AnimationClip>>;

// Fills the map from clip key to clip that ReadLayer looks states up in. States naming the same
// key share one clip object. A missing "clips" is valid and leaves the map empty.
bool ReadClips(AnimJsonReader& r, const nlohmann::json& j, const std::string& baseDir, ClipMap* clips) {
  if (!j.contains("clips")) return true;
  const nlohmann::json& c = j["clips"];
  if (!c.is_object()) return r.Fail("clips", "expected an object of clip names");
  for (auto it = c.begin(); it != c.end(); ++it) {
    const std::string key = AnimJsonReader::Key("clips", it.key());
    std::string err;
    std::shared_ptr<AnimationClip> clip;
    if (it->is_string()) {
      std::filesystem::path p(it->get<std::string>());
      // A relative path is taken from the controller file's folder. With an empty baseDir it stays
      // as it is and resolves against the working directory; an absolute path is never joined.
      if (p.is_relative() && !baseDir.empty()) p = std::filesystem::path(baseDir) / p;
      clip = AnimationClip::LoadFile(p.string(), &err);
      if (!clip) return r.Fail(key, err);  // the clip file's own error, after the key naming it
    } else if (it->is_object()) {
      clip = AnimationClip::FromJson(*it, r.Source() + ": " + key, &err, it.key());
      if (!clip) return r.FailWith(err);  // already names this file and the clip's key
    } else {
      return r.Fail(key, "expected a clip object or a file path");
    }
    // A clip that carries no name of its own takes its key in this controller.
    if (clip->Name().empty()) clip->SetName(it.key());
    (*clips)[it.key()] = std::move(clip);
  }
  return true;
}

bool ReadParameters(AnimJsonReader& r, const nlohmann::json& j, AnimatorController* c) {
  if (!j.contains("parameters")) return true;
  const nlohmann::json& ps = j["parameters"];
  if (!r.ExpectArray(ps, "parameters")) return false;
  for (size_t i = 0; i < ps.size(); ++i) {
    const std::string pp = AnimJsonReader::Index("parameters", i);
    AnimatorParameter p;
    std::string type;
    if (!r.ExpectObject(ps[i], pp, {"name", "type", "default"}) || !r.ReadString(ps[i], "name", pp, &p.name, true) ||
        !r.ReadString(ps[i], "type", pp, &type, true))
      return false;
    if (p.name.empty()) return r.Fail(AnimJsonReader::Key(pp, "name"), "empty name");
    // Names must be unique because FindParameter returns the first match, which would leave a
    // second parameter of that name unreachable by name.
    if (c->FindParameter(p.name) >= 0) return r.Fail(AnimJsonReader::Key(pp, "name"), "duplicate parameter");
    if (type == "bool") {
      p.type = AnimatorParameter::Type::Bool;
      if (!r.ReadBool(ps[i], "default", pp, &p.defaultValue, false)) return false;
    } else if (type == "trigger") {
      p.type = AnimatorParameter::Type::Trigger;
      if (ps[i].contains("default")) return r.Fail(AnimJsonReader::Key(pp, "default"), "triggers start reset");
    } else {
      return r.Fail(AnimJsonReader::Key(pp, "type"), "expected bool or trigger");
    }
    c->AddParameter(std::move(p));
  }
  return true;
}

// Reads one condition and stores the parameter's index, so the parameters must already be in the
// controller. "equals" applies to bools alone and defaults to true: {"bool": "open", "equals":
// false} becomes IfFalse.
bool ReadCondition(AnimJsonReader& r, const nlohmann::json& j, const std::string& path, const AnimatorController& c,
                   AnimatorCondition* out) {
  using R = AnimJsonReader;
  if (!r.ExpectObject(j, path, {"trigger", "bool", "equals"})) return false;
  std::string name;
  const bool isTrigger = j.contains("trigger");
  // Equal answers mean that both keys are present or neither is, and both cases are errors.
  if (isTrigger == j.contains("bool")) return r.Fail(path, "expected either \"trigger\" or \"bool\"");
  const char* key = isTrigger ? "trigger" : "bool";
  if (!r.ReadString(j, key, path, &name, true)) return false;
  out->parameter = c.FindParameter(name);
  if (out->parameter < 0) return r.Fail(R::Key(path, key), "unknown parameter '" + name + "'");
  const auto type = c.Parameters()[out->parameter].type;
  if (isTrigger) {
    if (type != AnimatorParameter::Type::Trigger) return r.Fail(R::Key(path, key), "'" + name + "' is not a trigger");
    if (j.contains("equals")) return r.Fail(R::Key(path, "equals"), "triggers have no value to compare");
    out->kind = AnimatorCondition::Kind::Trigger;
  } else {
    if (type != AnimatorParameter::Type::Bool) return r.Fail(R::Key(path, key), "'" + name + "' is not a bool");
    bool equals = true;
    if (!r.ReadBool(j, "equals", path, &equals, false)) return false;
    out->kind = equals ? AnimatorCondition::Kind::IfTrue : AnimatorCondition::Kind::IfFalse;
  }
  return true;
}

// Appends one layer and fills it: states, then the default state, then transitions, since the last
// two look states up by name. layerIndex must be the position AddLayer gives the new layer,
// because AddTransition uses it to find that layer again; FromJson ensures this by reading layers
// in order into an empty controller.
bool ReadLayer(AnimJsonReader& r, const nlohmann::json& j, const std::string& path, const ClipMap& clips,
               AnimatorController* c, size_t layerIndex) {
  using R = AnimJsonReader;
  if (!r.ExpectObject(j, path, {"name", "default", "states", "transitions"})) return false;
  // The fallback name counts from zero, so an unnamed first layer is "Layer 0".
  std::string name = "Layer " + std::to_string(layerIndex);
  if (!r.ReadString(j, "name", path, &name, false)) return false;
  AnimatorLayer& layer = c->AddLayer(name);

  const std::string sp = R::Key(path, "states");
  if (!j.contains("states")) return r.Fail(sp, "missing");
  if (!r.ExpectArray(j["states"], sp)) return false;
  if (j["states"].empty()) return r.Fail(sp, "a layer needs at least one state");
  for (size_t i = 0; i < j["states"].size(); ++i) {
    const nlohmann::json& s = j["states"][i];
    const std::string p = R::Index(sp, i);
    AnimatorState state;
    std::string clipName;
    if (!r.ExpectObject(s, p, {"name", "clip", "speed", "frameRate", "restAfter"}) ||
        !r.ReadString(s, "name", p, &state.name, true) || !r.ReadString(s, "clip", p, &clipName, false) ||
        !r.ReadNumber(s, "speed", p, &state.speed, false) || !r.ReadNumber(s, "frameRate", p, &state.frameRate, false) ||
        !r.ReadNumber(s, "restAfter", p, &state.restAfter, false))
      return false;
    if (state.name.empty() || state.name == kAnyStateName) return r.Fail(R::Key(p, "name"), "invalid state name");
    if (layer.FindState(state.name) >= 0) return r.Fail(R::Key(p, "name"), "duplicate state '" + state.name + "'");
    if (state.speed < 0.0f) return r.Fail(R::Key(p, "speed"), "negative speed");
    if (state.frameRate < 0.0f) return r.Fail(R::Key(p, "frameRate"), "negative frame rate");
    if (state.restAfter < 0.0f) return r.Fail(R::Key(p, "restAfter"), "negative rest time");
    // A missing or empty "clip" leaves the pointer null, which is a valid state that animates
    // nothing.
    if (!clipName.empty()) {
      auto it = clips.find(clipName);
      if (it == clips.end()) return r.Fail(R::Key(p, "clip"), "unknown clip '" + clipName + "'");
      state.clip = it->second;
    }
    layer.states.push_back(std::move(state));
  }

  std::string defaultName;
  if (!r.ReadString(j, "default", path, &defaultName, false)) return false;
  // Without a default, or with an empty one, defaultState keeps its initial 0, the first state in
  // the file. That index exists because an empty state list was refused above.
  if (!defaultName.empty()) {
    layer.defaultState = layer.FindState(defaultName);
    if (layer.defaultState < 0) return r.Fail(R::Key(path, "default"), "unknown state '" + defaultName + "'");
  }

  if (!j.contains("transitions")) return true;
  const std::string tp = R::Key(path, "transitions");
  if (!r.ExpectArray(j["transitions"], tp)) return false;
  for (size_t i = 0; i < j["transitions"].size(); ++i) {
    const nlohmann::json& t = j["transitions"][i];
    const std::string p = R::Index(tp, i);
    if (!r.ExpectObject(t, p, {"from", "to", "conditions", "exitTime", "offset", "canTransitionToSelf"}))
      return false;
    AnimatorTransition tr;
    std::string from, to;
    if (!r.ReadString(t, "from", p, &from, true) || !r.ReadString(t, "to", p, &to, true)) return false;
    if (from == kAnyStateName) {
      tr.from = AnimatorTransition::kAnyState;
    } else if ((tr.from = layer.FindState(from)) < 0) {
      return r.Fail(R::Key(p, "from"), "unknown state '" + from + "'");
    }
    if ((tr.to = layer.FindState(to)) < 0) return r.Fail(R::Key(p, "to"), "unknown state '" + to + "'");
    // Presence of the key decides, not its value: "exitTime": 0 still counts as an exit time,
    // while leaving it out keeps the field's 1.0 unused.
    tr.hasExitTime = t.contains("exitTime");
    if (!r.ReadNumber(t, "exitTime", p, &tr.exitTime, false) || !r.ReadNumber(t, "offset", p, &tr.offset, false) ||
        !r.ReadBool(t, "canTransitionToSelf", p, &tr.canTransitionToSelf, false))
      return false;
    // There is no upper bound, as normalised time passes 1 on a looping clip: 2.5 means halfway
    // through the third pass. The offset below is limited to a single pass.
    if (tr.exitTime < 0.0f) return r.Fail(R::Key(p, "exitTime"), "negative exit time");
    if (tr.offset < 0.0f || tr.offset > 1.0f) return r.Fail(R::Key(p, "offset"), "expected 0 to 1");
    if (t.contains("conditions")) {
      const std::string cp = R::Key(p, "conditions");
      if (!r.ExpectArray(t["conditions"], cp)) return false;
      for (size_t k = 0; k < t["conditions"].size(); ++k) {
        AnimatorCondition cond;
        if (!ReadCondition(r, t["conditions"][k], R::Index(cp, k), *c, &cond)) return false;
        tr.conditions.push_back(cond);
      }
    }
    // All conditions must hold, and an empty list holds trivially, so a transition with neither
    // would be due at once every time its source state is checked.
    if (!tr.hasExitTime && tr.conditions.empty())
      return r.Fail(p, "a transition needs conditions or an exit time");
    c->AddTransition(layerIndex, std::move(tr));
  }
  return true;
}

}  // namespace

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& j, const std::string& source,
                                                                 const std::string& baseDir, std::string* error) {
  AnimJsonReader r(source);
  auto c = std::make_shared<AnimatorController>();
  // Shared exit for success and failure: it copies the reader's error text out if the caller wants
  // it, and returns the controller only if nothing failed.
  auto done = [&]() -> std::shared_ptr<AnimatorController> {
    if (error) *error = r.Error();
    return r.Failed() ? nullptr : c;
  };
  if (!r.ExpectObject(j, "", {"name", "parameters", "clips", "layers"}) ||
      !r.ReadString(j, "name", "", &c->_name, false) || !ReadParameters(r, j, c.get()))
    return done();
  ClipMap clips;
  if (!ReadClips(r, j, baseDir, &clips)) return done();
  if (!j.contains("layers")) {
    r.Fail("layers", "missing");
    return done();
  }
  if (!r.ExpectArray(j["layers"], "layers")) return done();
  if (j["layers"].empty()) {
    r.Fail("layers", "a controller needs at least one layer");
    return done();
  }
  for (size_t i = 0; i < j["layers"].size(); ++i)
    if (!ReadLayer(r, j["layers"][i], AnimJsonReader::Index("layers", i), clips, c.get(), i)) return done();
  return done();
}

std::shared_ptr<const AnimatorController> AnimatorController::LoadFile(const std::string& path, std::string* error) {
  // Weak pointers let a controller die with its last user; a later load then finds the expired
  // entry, reads the file again and replaces it. The key is the path exactly as given, so two
  // spellings of one file load separately.
  static std::unordered_map<std::string, std::weak_ptr<const AnimatorController>> cache;
  if (auto it = cache.find(path); it != cache.end()) {
    if (auto shared = it->second.lock()) return shared;
  }
  AnimJsonReader r(path);
  auto j = r.ParseFile(path);
  if (!j) {
    if (error) *error = r.Error();
    return nullptr;
  }
  std::shared_ptr<AnimatorController> c =
      FromJson(*j, path, std::filesystem::path(path).parent_path().string(), error);
  if (!c) return nullptr;
  // An unnamed controller takes the file name without its extension, set here while the object is
  // still writable and before it is shared as const.
  if (c->_name.empty()) c->_name = std::filesystem::path(path).stem().string();
  // Reached only on success, so a failed load is tried afresh next time.
  cache[path] = c;
  return c;
}

}  // namespace engine

