/*
 * Checks the values that animation clips give once parsed from JSON: number curves at chosen
 * times, event order, default length, and stepped strings and bools. ClipWithKeys wraps a key list
 * in a one-track clip, which the CurveValue table and the vector test then sample through
 * Tracks()[0].curve. The last two tests parse whole clips themselves. No state passes from one
 * test to the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/animation_clip.h"

using engine::AnimationClip;

namespace {

// Pastes `keys` in as raw JSON, so it must be a complete array. The fixed length of 4 must lie at
// or after the last key, since the loader rejects keys beyond the clip's end. A failed parse is
// recorded but the null clip is still returned, so callers assert on it before use.
std::shared_ptr<AnimationClip> ClipWithKeys(const std::string& keys, const std::string& property = "position.x") {
  const std::string text = R"({"length": 4, "tracks": [{"property": ")" + property + R"(", "keys": )" + keys + "}]}";
  std::string err;
  auto clip = AnimationClip::FromJson(nlohmann::json::parse(text), "curve.json", &err);
  EXPECT_TRUE(clip) << err;
  return clip;
}

struct CurveCase {
  const char* name;
  const char* keys;
  float time;
  float expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in CurveCase's namespace; it
// makes failures show the case name.
void PrintTo(const CurveCase& c, std::ostream* os) { *os << c.name; }

class CurveValue : public ::testing::TestWithParam<CurveCase> {};

TEST_P(CurveValue, AtTime) {
  const CurveCase& c = GetParam();
  auto clip = ClipWithKeys(c.keys);
  ASSERT_TRUE(clip);
  EXPECT_NEAR(clip->Tracks()[0].curve.Evaluate1(c.time), c.expected, 1e-5f);
}

// No "interp" means linear: a quarter of the way gives 2.5. Times outside the keys hold the
// nearest end value, 0 or 10.
constexpr const char* kLinear = R"([{"t": 0, "v": 0}, {"t": 1, "v": 10}])";
// A key's interpolation governs the segment after it, so 0 holds up to 0.999 and 10 applies from
// exactly 1.
constexpr const char* kStep = R"([{"t": 0, "v": 0, "interp": "step"}, {"t": 1, "v": 10}])";
// Flat tangents: smoothstep, 3s^2 - 2s^3.
constexpr const char* kBezierFlat = R"([{"t": 0, "v": 0, "interp": "bezier"}, {"t": 1, "v": 1}])";
// The first key's out slope 3 and the second key's in slope 0: swapping them gives 0.125 at 0.5.
constexpr const char* kBezierOut = R"([{"t": 0, "v": 0, "interp": "bezier", "out": 3, "in": -7},
                                       {"t": 1, "v": 1, "in": 0, "out": 9}])";
// Slopes are per second: over a 2 s segment the out slope 1 counts twice as much as over 1 s.
constexpr const char* kBezierLong = R"([{"t": 0, "v": 0, "interp": "bezier", "out": 1}, {"t": 2, "v": 2}])";
// Holds 5 through the first second, then runs linearly from 1 at t=1 to 3 at t=3, which gives 2 at
// t=2.
constexpr const char* kMixed = R"([{"t": 0, "v": 5, "interp": "step"}, {"t": 1, "v": 1}, {"t": 3, "v": 3}])";

INSTANTIATE_TEST_SUITE_P(
    Interpolations, CurveValue,
    ::testing::Values(CurveCase{"linear_before_first_key", kLinear, -1.0f, 0.0f},
                      CurveCase{"linear_at_first_key", kLinear, 0.0f, 0.0f},
                      CurveCase{"linear_quarter", kLinear, 0.25f, 2.5f},
                      CurveCase{"linear_at_last_key", kLinear, 1.0f, 10.0f},
                      CurveCase{"linear_after_last_key", kLinear, 3.0f, 10.0f},
                      CurveCase{"step_holds_until_next_key", kStep, 0.999f, 0.0f},
                      CurveCase{"step_at_next_key", kStep, 1.0f, 10.0f},
                      CurveCase{"bezier_flat_quarter", kBezierFlat, 0.25f, 0.15625f},
                      CurveCase{"bezier_flat_half", kBezierFlat, 0.5f, 0.5f},
                      CurveCase{"bezier_out_tangent_half", kBezierOut, 0.5f, 0.875f},
                      CurveCase{"bezier_tangents_scale_with_segment", kBezierLong, 1.0f, 1.25f},
                      CurveCase{"mixed_step_segment", kMixed, 0.5f, 5.0f},
                      CurveCase{"mixed_linear_segment_after_step", kMixed, 2.0f, 2.0f},
                      CurveCase{"single_key_holds", R"([{"t": 1, "v": 7}])", 0.0f, 7.0f},
                      CurveCase{"equal_times_jump_to_later_key",
                                R"([{"t": 0, "v": 0}, {"t": 1, "v": 1}, {"t": 1, "v": 5}, {"t": 2, "v": 5}])",
                                1.0f, 5.0f}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(AnimationCurveTest, VectorAndColourTracksInterpolateEveryComponent) {
  auto pos = ClipWithKeys(R"([{"t": 0, "v": [0, 10, -2]}, {"t": 2, "v": [4, 20, 2]}])", "position");
  // Four floats, enough for a colour; a position uses the first three.
  ASSERT_TRUE(pos);
  float v[4];
  // 0.5 s is a quarter of the 2 s segment, so y is 10 + 0.25 * 10 = 12.5.
  pos->Tracks()[0].curve.Evaluate(0.5f, v);
  EXPECT_FLOAT_EQ(v[0], 1.0f);
  EXPECT_FLOAT_EQ(v[1], 12.5f);
  EXPECT_FLOAT_EQ(v[2], -1.0f);

  auto col = ClipWithKeys(R"([{"t": 0, "v": [1, 0, 0, 1]}, {"t": 1, "v": [0, 0, 1, 0]}])", "color");
  ASSERT_TRUE(col);
  col->Tracks()[0].curve.Evaluate(0.25f, v);
  EXPECT_FLOAT_EQ(v[0], 0.75f);
  EXPECT_FLOAT_EQ(v[2], 0.25f);
  EXPECT_FLOAT_EQ(v[3], 0.75f);
}

TEST(AnimationClipTest, ReadsEventsInTimeOrderAndDefaultsLengthToTheLastKeyOrEvent) {
  std::string err;
  // With no "length", the end is the later of the last key (0.5) and the last event (0.75). With
  // no "name", the last argument supplies it.
  auto clip = AnimationClip::FromJson(nlohmann::json::parse(R"({
      "loop": true,
      "tracks": [{"property": "alpha", "keys": [{"t": 0, "v": 0}, {"t": 0.5, "v": 1}]}],
      "events": [{"t": 0.75, "name": "Late"}, {"t": 0.25, "name": "Early", "arg": 4}, {"t": 0.75, "name": "Late2"}]
    })"),
                                      "clip.json", &err, "fallback");
  ASSERT_TRUE(clip) << err;
  EXPECT_EQ(clip->Name(), "fallback");
  EXPECT_TRUE(clip->Loops());
  EXPECT_FLOAT_EQ(clip->Length(), 0.75f);
  ASSERT_EQ(clip->Events().size(), 3u);
  EXPECT_EQ(clip->Events()[0].name, "Early");
  EXPECT_EQ(clip->Events()[0].argument, 4);
  EXPECT_EQ(clip->Events()[1].name, "Late");  // same time: file order
  EXPECT_EQ(clip->Events()[2].name, "Late2");
}

TEST(AnimationClipTest, StringAndBoolTracksStepThroughTheirValues) {
  std::string err;
  auto clip = AnimationClip::FromJson(nlohmann::json::parse(R"({"length": 2, "tracks": [
      {"property": "sprite", "keys": [{"t": 0, "v": "off"}, {"t": 1, "v": "on"}, {"t": 1.5, "v": "off"}]},
      {"property": "active", "keys": [{"t": 0, "v": false}, {"t": 0.5, "v": true}]}]})"),
                                      "clip.json", &err);
  ASSERT_TRUE(clip) << err;
  const auto& sprite = clip->Tracks()[0];
  // A string track's curve yields an index into `strings`, not the text. Keys off, on, off
  // therefore store 0, 1, 0, and stepping keeps the index whole.
  auto name = [&](float t) { return sprite.strings[static_cast<size_t>(sprite.curve.Evaluate1(t))]; };
  EXPECT_EQ(name(0.9f), "off");
  EXPECT_EQ(name(1.2f), "on");
  EXPECT_EQ(name(1.7f), "off");
  EXPECT_EQ(sprite.strings.size(), 2u);  // repeated values share one entry
  // Bools are stored as 0 and 1, and the new value applies exactly at its key time.
  EXPECT_FLOAT_EQ(clip->Tracks()[1].curve.Evaluate1(0.49f), 0.0f);
  EXPECT_FLOAT_EQ(clip->Tracks()[1].curve.Evaluate1(0.5f), 1.0f);
}

}  // namespace
