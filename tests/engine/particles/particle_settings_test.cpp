/*
 * Checks how particle settings are read from JSON, written back, and refused when a key or value
 * is bad. Reading lays the given keys over the values already in the target and reports success as
 * a bool. A refusal must leave the target as it was and log a line that names the offending key.
 * The last test repeats this through a ParticleSystem component, whose own line also names the
 * scene object.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/particles/particle_settings.h"
#include "engine/particles/particle_system.h"
#include "engine/scene.h"

using namespace engine;
using nlohmann::json;

namespace {

TEST(ParticleSettingsTest, ReadsAuthoredKeysOverTheDefaults) {
  const json j = json::parse(R"({
    "rate": 120, "startLifetime": 0.4, "startSize": 0.14, "spread": 25, "space": "world",
    "startColor": [1, 0.8, 0.3], "gravity": [0, -1], "maxParticles": 300,
    "sizeOverLifetime": { "end": 0 }, "colorOverLifetime": { "end": [1, 1, 1, 0] },
    "texture": "Images/Particles/flame" })");
  // Starts at the defaults, which is what keys absent from the JSON must keep.
  ParticleSettings s;
  ASSERT_TRUE(ParticleSettings::FromJson(j, s));
  EXPECT_FLOAT_EQ(s.rate, 120.0f);
  EXPECT_FLOAT_EQ(s.startLifetime, 0.4f);
  EXPECT_FLOAT_EQ(s.startSize, 0.14f);
  EXPECT_FLOAT_EQ(s.spread, 25.0f);
  EXPECT_EQ(s.space, ParticleSpace::World);
  EXPECT_EQ(s.startColor, glm::vec4(1.0f, 0.8f, 0.3f, 1.0f));  // alpha defaults to opaque
  EXPECT_EQ(s.gravity, glm::vec2(0.0f, -1.0f));
  EXPECT_EQ(s.maxParticles, 300);
  // Only "end" is given in sizeOverLifetime, so the start stays at its default of 1: a nested
  // object is merged key by key, not replaced whole.
  EXPECT_FLOAT_EQ(s.sizeStart, 1.0f);
  EXPECT_FLOAT_EQ(s.sizeEnd, 0.0f);
  EXPECT_EQ(s.colorEnd, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
  EXPECT_EQ(s.texture, "Images/Particles/flame");
  // Compared with a fresh object rather than a literal, so the default may change without touching
  // this test.
  EXPECT_FLOAT_EQ(s.startSpeed, ParticleSettings{}.startSpeed);
  EXPECT_TRUE(s.looping);
}

// A field lost by ToJson or FromJson comes back at its default, and is noticed only if the value
// set here is a different one. Give a new field a non-default value here as well.
TEST(ParticleSettingsTest, RoundTripsEveryField) {
  ParticleSettings s;
  s.playOnAwake = false;
  s.looping = false;
  s.duration = 2.5f;
  s.emission = false;
  s.rate = 33.0f;
  s.startLifetime = 0.7f;
  s.lifetimeVariation = 0.1f;
  s.startSize = 0.3f;
  s.sizeVariation = 0.2f;
  s.startSpeed = -1.5f;
  s.speedVariation = 0.3f;
  s.spread = 45.0f;
  s.emitRadius = 0.05f;
  s.startRotation = 10.0f;
  s.rotationVariation = 20.0f;
  s.rotationSpeed = -90.0f;
  s.startColor = {0.5f, 0.25f, 1.0f, 0.75f};
  s.gravity = {0.5f, -2.0f};
  s.sizeStart = 0.5f;
  s.sizeEnd = 2.0f;
  s.colorStart = {1.0f, 0.0f, 0.0f, 1.0f};
  s.colorEnd = {0.0f, 0.0f, 1.0f, 0.5f};
  s.space = ParticleSpace::World;
  s.maxParticles = 77;
  s.texture = "Images/Particles/smoke";
  ParticleSettings back;
  ASSERT_TRUE(ParticleSettings::FromJson(s.ToJson(), back));
  EXPECT_EQ(back.ToJson(), s.ToJson());
  EXPECT_NE(ParticleSettings{}.ToJson(), s.ToJson());  // every field above differs from its default
}

// One refused input. The name becomes part of the test's name, so gtest allows only letters,
// digits and underscores in it, and no two rows may share one.
struct BadCase {
  const char* name;
  const char* json;
  const char* error;  // must appear in the logged line
};
class ParticleSettingsErrorTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(ParticleSettingsErrorTest, RejectsAndNamesTheKey) {
  ParticleSettings s;
  // A marker value: no row holds a rate of 5, so finding it afterwards shows that nothing was
  // written.
  s.rate = 5.0f;
  LogCapture log;
  EXPECT_FALSE(ParticleSettings::FromJson(json::parse(GetParam().json), s));
  // One mistake gives exactly one line. This must be an ASSERT, because the checks below index the
  // first line.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("ParticleSettings::FromJson"), std::string::npos);
  EXPECT_NE(log.Lines()[0].find(GetParam().error), std::string::npos) << log.Lines()[0];
  EXPECT_FLOAT_EQ(s.rate, 5.0f);  // untouched
}

// In the first row the rate of 3 is valid and only "rat" is wrong. A reader that stored the rate
// before meeting the bad key would leave 3 in place of the 5. Errors inside nested objects are
// named by their path, as in sizeOverLifetime.middle.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParticleSettingsErrorTest,
    ::testing::Values(BadCase{"unknown_key", R"({"rate": 3, "rat": 4})", "rat: unknown key"},
                      BadCase{"wrong_type", R"({"rate": "fast"})", "rate: expected a number"},
                      BadCase{"negative_rate", R"({"rate": -1})", "rate: out of range"},
                      BadCase{"zero_lifetime", R"({"startLifetime": 0})", "startLifetime: out of range"},
                      BadCase{"bad_space", R"({"space": "screen"})", "space: expected"},
                      BadCase{"colour_out_of_range", R"({"startColor": [1, 2, 3]})", "startColor: components"},
                      BadCase{"colour_too_short", R"({"startColor": [1, 1]})", "startColor: expected"},
                      BadCase{"gravity_not_pair", R"({"gravity": 9.81})", "gravity: expected [x, y]"},
                      BadCase{"fractional_cap", R"({"maxParticles": 1.5})", "maxParticles: expected an integer"},
                      BadCase{"nested_unknown", R"({"sizeOverLifetime": {"middle": 1}})", "sizeOverLifetime.middle"},
                      BadCase{"nested_type", R"({"colorOverLifetime": {"end": "clear"}})", "colorOverLifetime.end"},
                      BadCase{"not_an_object", R"([1, 2])", "expected an object"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(ParticleSettingsTest, ComponentKeepsItsSettingsWhenJsonIsBad) {
  Scene scene;
  auto* ps = scene.CreateObject("smoke")->AddComponent<ParticleSystem>();
  ASSERT_TRUE(ps->LoadJson(json{{"rate", 42}}));
  LogCapture log;
  // The rate of 1 is valid on its own, but the unknown key beside it refuses the whole object, so
  // the 42 loaded before must survive.
  EXPECT_FALSE(ps->LoadJson(json{{"rate", 1}, {"colour", {1, 1, 1}}}));
  EXPECT_FLOAT_EQ(ps->Settings().rate, 42.0f);
  EXPECT_TRUE(log.Contains("colour: unknown key"));
  EXPECT_TRUE(log.Contains("ParticleSystem::LoadJson"));
  EXPECT_TRUE(log.Contains("'smoke'"));
}

}  // namespace
