/*
 * Turns animation JSON into a clip and refuses the whole clip at the first fault. LoadFile parses
 * the file and hands the result to FromJson, which reads the header, then each track through
 * ReadTrack, then the events. All of them share one AnimJsonReader for errors and one running
 * latest time, which at the end supplies the clip length or is checked against the given one.
 * Every value type ends up as floats in the track's curve, with strings stored as indices into a
 * table.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/anim/anim_json_reader.h"

namespace engine {
namespace {

// What a property name implies for its track: width is the number of floats in each key, and axis
// is -1 unless a single axis was named.
struct PropertyInfo {
  TrackProperty property;
  int axis;
  int width;
  FieldType type;
};

// Splits an optional axis off the name: "rotation" gives axis -1 and width 3, "rotation.y" gives
// axis 1 and width 1. Only the three vector properties take an axis, so "color.x" is refused. The
// Float type given for "field" is provisional, as ReadTrack replaces it with the declared one.
bool ParseProperty(const std::string& text, PropertyInfo* out) {
  std::string base = text;
  int axis = -1;
  if (auto dot = text.find('.'); dot != std::string::npos) {
    base = text.substr(0, dot);
    const std::string a = text.substr(dot + 1);
    if (a == "x") axis = 0;
    else if (a == "y") axis = 1;
    else if (a == "z") axis = 2;
    else return false;
    if (base != "position" && base != "rotation" && base != "scale") return false;
  }
  const int vecWidth = axis < 0 ? 3 : 1;
  if (base == "position") *out = {TrackProperty::Position, axis, vecWidth, FieldType::Float};
  else if (base == "rotation") *out = {TrackProperty::Rotation, axis, vecWidth, FieldType::Float};
  else if (base == "scale") *out = {TrackProperty::Scale, axis, vecWidth, FieldType::Float};
  else if (base == "active") *out = {TrackProperty::Active, -1, 1, FieldType::Bool};
  else if (base == "alpha") *out = {TrackProperty::Alpha, -1, 1, FieldType::Float};
  else if (base == "color") *out = {TrackProperty::Color, -1, 4, FieldType::Float};
  else if (base == "depth") *out = {TrackProperty::Depth, -1, 1, FieldType::Int};
  else if (base == "sprite") *out = {TrackProperty::Sprite, -1, 1, FieldType::String};
  else if (base == "field") *out = {TrackProperty::Field, -1, 1, FieldType::Float};
  else return false;
  return true;
}

bool ParseInterpolation(const std::string& text, Interpolation* out) {
  if (text == "step") *out = Interpolation::Step;
  else if (text == "linear") *out = Interpolation::Linear;
  else if (text == "bezier") *out = Interpolation::Bezier;
  else return false;
  return true;
}

bool ParseFieldType(const std::string& text, FieldType* out) {
  if (text == "float") *out = FieldType::Float;
  else if (text == "int") *out = FieldType::Int;
  else if (text == "bool") *out = FieldType::Bool;
  else if (text == "string") *out = FieldType::String;
  else return false;
  return true;
}

// Fills one track, and on success raises *lastKeyTime to its last key's time if that is later. On
// failure the track may be half filled, so the caller must discard it.
bool ReadTrack(AnimJsonReader& r, const nlohmann::json& j, const std::string& path, AnimationTrack* track,
               float* lastKeyTime) {
  using R = AnimJsonReader;
  if (!r.ExpectObject(j, path, {"path", "property", "component", "field", "type", "interp", "keys"})) return false;
  std::string propertyText;
  if (!r.ReadString(j, "property", path, &propertyText, true) || !r.ReadString(j, "path", path, &track->path, false))
    return false;
  PropertyInfo info{};
  if (!ParseProperty(propertyText, &info))
    return r.Fail(R::Key(path, "property"), "unknown property '" + propertyText + "'");
  track->property = info.property;
  track->axis = info.axis;
  track->valueType = info.type;
  // A field track cannot infer its value type from the property name, so component, field and type
  // are all required.
  if (info.property == TrackProperty::Field) {
    std::string typeText;
    if (!r.ReadString(j, "component", path, &track->component, true) ||
        !r.ReadString(j, "field", path, &track->field, true) || !r.ReadString(j, "type", path, &typeText, true))
      return false;
    if (!ParseFieldType(typeText, &track->valueType))
      return r.Fail(R::Key(path, "type"), "expected float, int, bool or string");
  } else {
    // These keys would have no effect on other properties, so their presence is treated as a
    // mistake.
    for (const char* k : {"component", "field", "type"})
      if (j.contains(k)) return r.Fail(R::Key(path, k), "only field tracks name a component field");
  }

  // Int is left out here, unlike in IsDiscrete: an int track defaults to linear and its keys may
  // carry tangents.
  const bool discrete = track->valueType == FieldType::Bool || track->valueType == FieldType::String;
  Interpolation trackInterp = discrete ? Interpolation::Step : Interpolation::Linear;
  std::string interpText;
  if (!r.ReadString(j, "interp", path, &interpText, false)) return false;
  if (!interpText.empty() && !ParseInterpolation(interpText, &trackInterp))
    return r.Fail(R::Key(path, "interp"), "expected step, linear or bezier");
  // Needed because an explicit track "interp" may have replaced the step default.
  if (discrete && trackInterp != Interpolation::Step)
    return r.Fail(R::Key(path, "interp"), "bool and string values can only step");

  const std::string keysPath = R::Key(path, "keys");
  // j is const, and operator[] on a const object requires the key to exist, so presence is checked
  // first. The same holds for the other contains tests here.
  if (!j.contains("keys")) return r.Fail(keysPath, "missing");
  const nlohmann::json& keys = j["keys"];
  if (!r.ExpectArray(keys, keysPath)) return false;
  if (keys.empty()) return r.Fail(keysPath, "a track needs at least one key");

  // The curve takes its width before any key is added; the value and tangent arrays below are
  // filled to the same width.
  track->curve = AnimationCurve(info.width);
  float previous = 0.0f;
  for (size_t i = 0; i < keys.size(); ++i) {
    const std::string kp = R::Index(keysPath, i);
    const nlohmann::json& k = keys[i];
    if (!r.ExpectObject(k, kp, {"t", "v", "interp", "in", "out"})) return false;
    float t = 0.0f;
    if (!r.ReadNumber(k, "t", kp, &t, true)) return false;
    if (t < 0.0f) return r.Fail(R::Key(kp, "t"), "negative time");
    // Equal times are allowed: 0, 0.5, 0.5 passes, while 0.5 followed by 0.4 fails. Because of
    // this order, previous ends as the track's latest time.
    if (i > 0 && t < previous) return r.Fail(R::Key(kp, "t"), "keys must be in time order");
    previous = t;

    if (!k.contains("v")) return r.Fail(R::Key(kp, "v"), "missing");
    const nlohmann::json& v = k["v"];
    const std::string vp = R::Key(kp, "v");
    float value[AnimationCurve::kMaxWidth] = {};
    switch (track->valueType) {
      case FieldType::Float:
        if (!r.ReadFloats(v, vp, info.width, value)) return false;
        break;
      case FieldType::Int:
        if (!v.is_number_integer()) return r.Fail(vp, "expected an integer");
        // Curves store floats, so integers beyond about 16.7 million may lose exactness.
        value[0] = static_cast<float>(v.get<int>());
        break;
      case FieldType::Bool:
        if (!v.is_boolean()) return r.Fail(vp, "expected true or false");
        value[0] = v.get<bool>() ? 1.0f : 0.0f;
        break;
      case FieldType::String: {
        if (!v.is_string()) return r.Fail(vp, "expected a string");
        const std::string s = v.get<std::string>();
        // Each distinct string is stored once, in order of first use: keys "a", "b", "a" give the
        // values 0, 1, 0. insert returns a fresh iterator, which matters because growing the
        // vector invalidates the old one.
        auto it = std::find(track->strings.begin(), track->strings.end(), s);
        if (it == track->strings.end()) it = track->strings.insert(track->strings.end(), s);
        value[0] = static_cast<float>(it - track->strings.begin());
        break;
      }
    }

    // A key without its own "interp" takes the track's mode.
    Interpolation interp = trackInterp;
    std::string keyInterp;
    if (!r.ReadString(k, "interp", kp, &keyInterp, false)) return false;
    if (!keyInterp.empty() && !ParseInterpolation(keyInterp, &interp))
      return r.Fail(R::Key(kp, "interp"), "expected step, linear or bezier");
    // Checked again for each key, since a key can ask for linear even when its track steps.
    // Blending would produce meaningless string indices between two entries.
    if (discrete && interp != Interpolation::Step)
      return r.Fail(R::Key(kp, "interp"), "bool and string values can only step");

    // Tangents that are not given stay zero.
    float in[AnimationCurve::kMaxWidth] = {}, out[AnimationCurve::kMaxWidth] = {};
    // Both arrays decay to pointers inside the pairs, so dest writes straight into in or out.
    for (auto [key, dest] : {std::pair{"in", in}, std::pair{"out", out}}) {
      if (!k.contains(key)) continue;
      if (discrete) return r.Fail(R::Key(kp, key), "bool and string values have no tangents");
      if (!r.ReadFloats(k[key], R::Key(kp, key), info.width, dest)) return false;
    }
    track->curve.AddKey(t, value, interp, in, out);
  }
  *lastKeyTime = std::max(*lastKeyTime, previous);
  return true;
}

}  // namespace

// upper_bound finds the place after any events with the same time, which keeps the list sorted and
// ties in the order they were added. With events at 1 and 2, another at 1 goes between them.
void AnimationClip::AddEvent(AnimationEvent event) {
  auto it = std::upper_bound(_events.begin(), _events.end(), event.time,
                             [](float t, const AnimationEvent& e) { return t < e.time; });
  _events.insert(it, std::move(event));
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& j, const std::string& source,
                                                       std::string* error, const std::string& defaultName) {
  using R = AnimJsonReader;
  AnimJsonReader r(source);
  auto clip = std::make_shared<AnimationClip>();
  clip->_name = defaultName;
  // -1 marks a length that was not given. An explicit negative is rejected below, so the two
  // cannot be confused.
  float length = -1.0f;
  float latest = 0.0f;
  // Every exit goes through here, so a recorded error always yields null. On success *error, when
  // supplied, is set to an empty string.
  auto done = [&]() -> std::shared_ptr<AnimationClip> {
    if (error) *error = r.Error();
    return r.Failed() ? nullptr : clip;
  };

  if (!r.ExpectObject(j, "", {"name", "length", "loop", "tracks", "events"}) ||
      !r.ReadString(j, "name", "", &clip->_name, false) || !r.ReadNumber(j, "length", "", &length, false) ||
      !r.ReadBool(j, "loop", "", &clip->_loop, false))
    return done();
  if (j.contains("length") && length < 0.0f) {
    r.Fail("length", "negative length");
    return done();
  }

  if (j.contains("tracks")) {
    const nlohmann::json& tracks = j["tracks"];
    if (!r.ExpectArray(tracks, "tracks")) return done();
    for (size_t i = 0; i < tracks.size(); ++i) {
      AnimationTrack track;
      // latest is carried across all tracks and then the events, so it ends as the latest time in
      // the clip.
      if (!ReadTrack(r, tracks[i], R::Index("tracks", i), &track, &latest)) return done();
      clip->_tracks.push_back(std::move(track));
    }
  }
  if (j.contains("events")) {
    const nlohmann::json& events = j["events"];
    if (!r.ExpectArray(events, "events")) return done();
    for (size_t i = 0; i < events.size(); ++i) {
      const std::string ep = R::Index("events", i);
      AnimationEvent e;
      if (!r.ExpectObject(events[i], ep, {"t", "name", "arg"}) || !r.ReadNumber(events[i], "t", ep, &e.time, true) ||
          !r.ReadString(events[i], "name", ep, &e.name, true) ||
          !r.ReadInt(events[i], "arg", ep, &e.argument, false))
        return done();
      if (e.time < 0.0f) {
        r.Fail(R::Key(ep, "t"), "negative time");
        return done();
      }
      // ReadString accepts an empty string, so a name that is present but blank has to be caught
      // here.
      if (e.name.empty()) {
        r.Fail(R::Key(ep, "name"), "empty name");
        return done();
      }
      latest = std::max(latest, e.time);
      clip->AddEvent(std::move(e));
    }
  }

  // Without a length, keys up to 1.5 and an event at 2 give a length of 2; an explicit length of 1
  // would fail, while exactly 2 passes. A clip with no keys or events gets 0.
  if (length < 0.0f) {
    length = latest;
  } else if (latest > length) {
    r.Fail("length", "a key or event lies after the clip's end");
    return done();
  }
  clip->_length = length;
  return done();
}

// The path serves as the source in error messages, and its stem is the default name:
// "anims/wave.json" gives "wave" unless the JSON has its own "name".
std::shared_ptr<AnimationClip> AnimationClip::LoadFile(const std::string& path, std::string* error) {
  AnimJsonReader r(path);
  auto j = r.ParseFile(path);
  if (!j) {
    if (error) *error = r.Error();
    return nullptr;
  }
  return FromJson(*j, path, error, std::filesystem::path(path).stem().string());
}

}  // namespace engine
