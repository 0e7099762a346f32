/*
 * Converts ParticleSettings to and from JSON. FromJson looks up each key in the table from Fields,
 * whose readers check a value and store it, and sends the two start/end objects through
 * ReadOverLifetime. Readers report trouble as text, which gains the key's name on the way up and
 * is logged once by FromJson. ToJson writes the same set of keys, so a new setting has to be added
 * on both sides or its output will be refused when read back.
 */
#include "engine/particles/particle_settings.h"

#include <functional>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/log.h"

namespace engine {
namespace {
using nlohmann::json;

// Each reader returns an empty string on success, else what was wrong with the value.
std::string ReadFloat(const json& v, float& out, float min, float max) {
  if (!v.is_number()) return "expected a number";
  const double d = v.get<double>();
  // Both bounds are allowed. The check is made on the double, before narrowing, so 1e300 is
  // refused instead of overflowing the float.
  if (d < min || d > max) return "out of range [" + std::to_string(min) + ", " + std::to_string(max) + "]";
  out = static_cast<float>(d);
  return {};
}
std::string ReadBool(const json& v, bool& out) {
  if (!v.is_boolean()) return "expected true or false";
  out = v.get<bool>();
  return {};
}
std::string ReadInt(const json& v, int& out, int min) {
  // A number written with a fraction is refused, even 5.0.
  if (!v.is_number_integer()) return "expected an integer";
  // Read as 64 bits so that 3000000000 fails the range check instead of wrapping in an int.
  const auto i = v.get<int64_t>();
  if (i < min || i > 1000000) return "out of range";
  out = static_cast<int>(i);
  return {};
}
std::string ReadVec2(const json& v, glm::vec2& out) {
  // The size is tested before the elements are touched. The components themselves have no range
  // limit.
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return "expected [x, y]";
  out = {v[0].get<float>(), v[1].get<float>()};
  return {};
}
std::string ReadColor(const json& v, glm::vec4& out) {
  if (!v.is_array() || (v.size() != 3 && v.size() != 4)) return "expected [r, g, b] or [r, g, b, a]";
  // Starts at one so that a color of three numbers is opaque: [1, 0.5, 0] gets alpha 1.
  glm::vec4 c(1.0f);
  for (size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_number()) return "expected numbers";
    c[static_cast<int>(i)] = v[i].get<float>();
    if (c[static_cast<int>(i)] < 0.0f || c[static_cast<int>(i)] > 1.0f) return "components must be within [0, 1]";
  }
  // Stored only after every component has passed, so a bad color leaves the target as it was.
  out = c;
  return {};
}

using Field = std::function<std::string(const json&, ParticleSettings&)>;
// The common limit for values that have no natural maximum.
constexpr float kBig = 1e6f;

// Maps a key to the reader that fills its member. The table is built on the first call and shared
// by later ones. The ranges here are the rules for what a settings object may contain;
// startLifetime, for one, must be above zero.
const std::map<std::string, Field>& Fields() {
  static const std::map<std::string, Field> fields = {
      {"playOnAwake", [](const json& v, ParticleSettings& s) { return ReadBool(v, s.playOnAwake); }},
      {"looping", [](const json& v, ParticleSettings& s) { return ReadBool(v, s.looping); }},
      {"duration", [](const json& v, ParticleSettings& s) { return ReadFloat(v, s.duration, 0.0f, kBig); }},
      {"emission", [](const json& v, ParticleSettings& s) { return ReadBool(v, s.emission); }},
      {"rate", [](const json& v, ParticleSettings& s) { return ReadFloat(v, s.rate, 0.0f, kBig); }},
      {"startLifetime", [](const json& v, ParticleSettings& s) { return ReadFloat(v, s.startLifetime, 1e-4f, kBig); }},
      {"lifetimeVariation", [](const json& v, ParticleSettings& s) { return ReadFloat(v, s.lifetimeVariation, 0.0f, 1.0f); }},
      {"startSize", [](const json& v, ParticleSettings& s) { return ReadFloat(v, s.startSize, 0.0f, kBig); }},
      {"sizeVariation", [](const json& v, ParticleSettings& s) { return ReadFloat(v, s.sizeVariation, 0.0f, 1.0f); }},
      {"startSpeed", [](const json& v, ParticleSettings& s) { return ReadFloat(v, s.startSpeed, -kBig, kBig); }},
      {"speedVariation", [](const json& v, ParticleSettings& s) { return ReadFloat(v, s.speedVariation, 0.0f, 1.0f); }},
      {"spread", [](const json& v, ParticleSettings& s) { return ReadFloat(v, s.spread, 0.0f, 360.0f); }},
      {"emitRadius", [](const json& v, ParticleSettings& s) { return ReadFloat(v, s.emitRadius, 0.0f, kBig); }},
      {"startRotation", [](const json& v, ParticleSettings& s) { return ReadFloat(v, s.startRotation, -kBig, kBig); }},
      {"rotationVariation", [](const json& v, ParticleSettings& s) { return ReadFloat(v, s.rotationVariation, 0.0f, 360.0f); }},
      {"rotationSpeed", [](const json& v, ParticleSettings& s) { return ReadFloat(v, s.rotationSpeed, -kBig, kBig); }},
      {"startColor", [](const json& v, ParticleSettings& s) { return ReadColor(v, s.startColor); }},
      {"gravity", [](const json& v, ParticleSettings& s) { return ReadVec2(v, s.gravity); }},
      {"space",
       [](const json& v, ParticleSettings& s) -> std::string {
         // Comparing a JSON value of another type with a string is simply false, so a number or
         // null ends in the error below without throwing.
         if (v == "local") {
           s.space = ParticleSpace::Local;
         } else if (v == "world") {
           s.space = ParticleSpace::World;
         } else {
           return "expected \"local\" or \"world\"";
         }
         return {};
       }},
      {"maxParticles", [](const json& v, ParticleSettings& s) { return ReadInt(v, s.maxParticles, 0); }},
      {"texture",
       [](const json& v, ParticleSettings& s) -> std::string {
         // Needed before the conversion, which throws on a value that is not a string.
         if (!v.is_string()) return "expected a string";
         s.texture = v.get<std::string>();
         return {};
       }},
  };
  return fields;
}

// "sizeOverLifetime" / "colorOverLifetime": { "start": ..., "end": ... }, both optional.
template <class T, class Read>
std::string ReadOverLifetime(const json& v, const std::string& key, T& start, T& end, Read read) {
  if (!v.is_object()) return key + ": expected an object with \"start\" and \"end\"";
  // Only the keys present are read, so {"end": 0} changes the end and leaves the start at its
  // default.
  for (const auto& [k, value] : v.items()) {
    // An unknown key also selects the end here, but the check below returns before anything is
    // written to it.
    T& target = k == "start" ? start : end;
    if (k != "start" && k != "end") return key + "." + k + ": unknown key";
    // Builds the full path of the bad value, as in "sizeOverLifetime.start: expected a number".
    if (std::string e = read(value, target); !e.empty()) return key + "." + k + ": " + e;
  }
  return {};
}
}  // namespace

// Stops at the first problem, logs it and returns false with out untouched.
bool ParticleSettings::FromJson(const json& j, ParticleSettings& out) {
  auto fail = [](const std::string& what) {
    LogError("ParticleSettings::FromJson: " + what);
    return false;
  };
  if (!j.is_object()) return fail("expected an object");
  // Begins from the defaults, so a key left out gets its default and not the value out held
  // before.
  ParticleSettings s;
  for (const auto& [key, value] : j.items()) {
    std::string error;
    // The two start/end objects fill two members each and so stay out of the table. Their errors
    // already carry the key, which is why it is not added again here.
    if (key == "sizeOverLifetime") {
      error = ReadOverLifetime(value, key, s.sizeStart, s.sizeEnd,
                               [](const json& v, float& f) { return ReadFloat(v, f, 0.0f, kBig); });
      if (!error.empty()) return fail(error);
      continue;
    }
    if (key == "colorOverLifetime") {
      error = ReadOverLifetime(value, key, s.colorStart, s.colorEnd, ReadColor);
      if (!error.empty()) return fail(error);
      continue;
    }
    auto it = Fields().find(key);
    // Unknown keys are errors, so a misspelt setting is noticed instead of silently keeping its
    // default.
    if (it == Fields().end()) return fail(key + ": unknown key");
    error = it->second(value, s);
    if (!error.empty()) return fail(key + ": " + error);
  }
  // The only write to the caller's object, made once every key has been accepted.
  out = std::move(s);
  return true;
}

// Writes every setting, including those still at their defaults. Ranges are not checked here, so a
// value set in code beyond the limits in Fields is written but refused by FromJson.
json ParticleSettings::ToJson() const {
  // Always writes four components, so alpha survives the round trip.
  auto color = [](const glm::vec4& c) { return json::array({c.r, c.g, c.b, c.a}); };
  return json{
      {"playOnAwake", playOnAwake},
      {"looping", looping},
      {"duration", duration},
      {"emission", emission},
      {"rate", rate},
      {"startLifetime", startLifetime},
      {"lifetimeVariation", lifetimeVariation},
      {"startSize", startSize},
      {"sizeVariation", sizeVariation},
      {"startSpeed", startSpeed},
      {"speedVariation", speedVariation},
      {"spread", spread},
      {"emitRadius", emitRadius},
      {"startRotation", startRotation},
      {"rotationVariation", rotationVariation},
      {"rotationSpeed", rotationSpeed},
      {"startColor", color(startColor)},
      {"gravity", json::array({gravity.x, gravity.y})},
      {"sizeOverLifetime", {{"start", sizeStart}, {"end", sizeEnd}}},
      {"colorOverLifetime", {{"start", color(colorStart)}, {"end", color(colorEnd)}}},
      {"space", space == ParticleSpace::World ? "world" : "local"},
      {"maxParticles", maxParticles},
      {"texture", texture},
  };
}

}  // namespace engine
