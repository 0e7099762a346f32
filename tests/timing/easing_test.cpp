/*
 * Checks the easing functions through FunctionAndMode, which takes a time and gives the eased
 * progress in the mode set on the object. Each row of Cases becomes one EaseValues test: it builds
 * a new ease, sets the row's mode and compares the results at the nine Times with the row's
 * numbers, within a small tolerance. The plain tests after it pin what that comparison can't:
 * exact equality at the middle and end, the integers behind the modes, default settings, and the
 * curve made of keys.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "timing/easing_functions.h"

namespace {

constexpr std::array<float, 9> Times = {0.0f, 0.1f, 0.25f, 0.3f, 0.5f, 0.7f, 0.75f, 0.9f, 1.0f};

std::shared_ptr<EasingFunctionBase> Back(float amplitude) {
  auto e = std::make_shared<BackEase>();
  e->Amplitude = amplitude;
  return e;
}
std::shared_ptr<EasingFunctionBase> Power(float power) {
  auto e = std::make_shared<PowerEase>();
  e->SetPower(power);
  return e;
}

// One row of the table: one ease in one mode. The name ends up in the test's name, so it must be
// unique and made of letters, digits and underscores only.
struct EaseCase {
  std::string name;
  // A factory and not a finished object, because the test changes the mode: four rows can build
  // the same ease without one test's mode reaching another.
  std::function<std::shared_ptr<EasingFunctionBase>()> make;
  EasingMode mode;
  // A row with fewer than nine numbers still compiles, as the rest are filled with 0.
  std::array<float, 9> expected;  // at Times
};

// Expected values from the closed forms of each ease and mode, worked out in double precision.
const EaseCase Cases[] = {
    {"Linear_EaseIn", [] { return std::make_shared<Linear>(); }, EasingMode::EaseIn, {0.0f, 0.1f, 0.25f, 0.3f, 0.5f, 0.7f, 0.75f, 0.9f, 1.0f}},
    {"Linear_EaseOut", [] { return std::make_shared<Linear>(); }, EasingMode::EaseOut, {0.0f, 0.1f, 0.25f, 0.3f, 0.5f, 0.7f, 0.75f, 0.9f, 1.0f}},
    {"Linear_EaseInOut", [] { return std::make_shared<Linear>(); }, EasingMode::EaseInOut, {0.0f, 0.1f, 0.25f, 0.3f, 0.5f, 0.7f, 0.75f, 0.9f, 1.0f}},
    {"Linear_EaseOutIn", [] { return std::make_shared<Linear>(); }, EasingMode::EaseOutIn, {0.0f, 0.1f, 0.25f, 0.3f, 0.5f, 0.7f, 0.75f, 0.9f, 1.0f}},
    {"QuadraticEase_EaseIn", [] { return std::make_shared<QuadraticEase>(); }, EasingMode::EaseIn, {0.0f, 0.01f, 0.0625f, 0.09f, 0.25f, 0.49f, 0.5625f, 0.81f, 1.0f}},
    {"QuadraticEase_EaseOut", [] { return std::make_shared<QuadraticEase>(); }, EasingMode::EaseOut, {0.0f, 0.19f, 0.4375f, 0.51f, 0.75f, 0.91f, 0.9375f, 0.99f, 1.0f}},
    {"QuadraticEase_EaseInOut", [] { return std::make_shared<QuadraticEase>(); }, EasingMode::EaseInOut, {0.0f, 0.02f, 0.125f, 0.18f, 0.5f, 0.82f, 0.875f, 0.98f, 1.0f}},
    {"QuadraticEase_EaseOutIn", [] { return std::make_shared<QuadraticEase>(); }, EasingMode::EaseOutIn, {0.0f, 0.18f, 0.375f, 0.42f, 0.5f, 0.58f, 0.625f, 0.82f, 1.0f}},
    {"CubicEase_EaseIn", [] { return std::make_shared<CubicEase>(); }, EasingMode::EaseIn, {0.0f, 0.001f, 0.015625f, 0.027f, 0.125f, 0.343f, 0.421875f, 0.729f, 1.0f}},
    {"CubicEase_EaseOut", [] { return std::make_shared<CubicEase>(); }, EasingMode::EaseOut, {0.0f, 0.271f, 0.578125f, 0.657f, 0.875f, 0.973f, 0.984375f, 0.999f, 1.0f}},
    {"CubicEase_EaseInOut", [] { return std::make_shared<CubicEase>(); }, EasingMode::EaseInOut, {0.0f, 0.004f, 0.0625f, 0.108f, 0.5f, 0.892f, 0.9375f, 0.996f, 1.0f}},
    {"CubicEase_EaseOutIn", [] { return std::make_shared<CubicEase>(); }, EasingMode::EaseOutIn, {0.0f, 0.244f, 0.4375f, 0.468f, 0.5f, 0.532f, 0.5625f, 0.756f, 1.0f}},
    {"QuarticEase_EaseIn", [] { return std::make_shared<QuarticEase>(); }, EasingMode::EaseIn, {0.0f, 0.0001f, 0.00390625f, 0.0081f, 0.0625f, 0.2401f, 0.31640625f, 0.6561f, 1.0f}},
    {"QuarticEase_EaseOut", [] { return std::make_shared<QuarticEase>(); }, EasingMode::EaseOut, {0.0f, 0.3439f, 0.68359375f, 0.7599f, 0.9375f, 0.9919f, 0.99609375f, 0.9999f, 1.0f}},
    {"QuarticEase_EaseInOut", [] { return std::make_shared<QuarticEase>(); }, EasingMode::EaseInOut, {0.0f, 0.0008f, 0.03125f, 0.0648f, 0.5f, 0.9352f, 0.96875f, 0.9992f, 1.0f}},
    {"QuarticEase_EaseOutIn", [] { return std::make_shared<QuarticEase>(); }, EasingMode::EaseOutIn, {0.0f, 0.2952f, 0.46875f, 0.4872f, 0.5f, 0.5128f, 0.53125f, 0.7048f, 1.0f}},
    {"QuinticEase_EaseIn", [] { return std::make_shared<QuinticEase>(); }, EasingMode::EaseIn, {0.0f, 1e-05f, 0.0009765625f, 0.00243f, 0.03125f, 0.16807f, 0.237304688f, 0.59049f, 1.0f}},
    {"QuinticEase_EaseOut", [] { return std::make_shared<QuinticEase>(); }, EasingMode::EaseOut, {0.0f, 0.40951f, 0.762695312f, 0.83193f, 0.96875f, 0.99757f, 0.999023438f, 0.99999f, 1.0f}},
    {"QuinticEase_EaseInOut", [] { return std::make_shared<QuinticEase>(); }, EasingMode::EaseInOut, {0.0f, 0.00016f, 0.015625f, 0.03888f, 0.5f, 0.96112f, 0.984375f, 0.99984f, 1.0f}},
    {"QuinticEase_EaseOutIn", [] { return std::make_shared<QuinticEase>(); }, EasingMode::EaseOutIn, {0.0f, 0.33616f, 0.484375f, 0.49488f, 0.5f, 0.50512f, 0.515625f, 0.66384f, 1.0f}},
    {"SineEase_EaseIn", [] { return std::make_shared<SineEase>(); }, EasingMode::EaseIn, {0.0f, 0.0123116594f, 0.0761204675f, 0.108993476f, 0.292893219f, 0.5460095f, 0.617316568f, 0.843565535f, 1.0f}},
    {"SineEase_EaseOut", [] { return std::make_shared<SineEase>(); }, EasingMode::EaseOut, {1.11022302e-16f, 0.156434465f, 0.382683432f, 0.4539905f, 0.707106781f, 0.891006524f, 0.923879533f, 0.987688341f, 1.0f}},
    {"SineEase_EaseInOut", [] { return std::make_shared<SineEase>(); }, EasingMode::EaseInOut, {0.0f, 0.0244717419f, 0.146446609f, 0.206107374f, 0.5f, 0.793892626f, 0.853553391f, 0.975528258f, 1.0f}},
    {"SineEase_EaseOutIn", [] { return std::make_shared<SineEase>(); }, EasingMode::EaseOutIn, {5.55111512e-17f, 0.154508497f, 0.353553391f, 0.404508497f, 0.5f, 0.595491503f, 0.646446609f, 0.845491503f, 1.0f}},
    {"CircleEase_EaseIn", [] { return std::make_shared<CircleEase>(); }, EasingMode::EaseIn, {0.0f, 0.00501256289f, 0.0317541634f, 0.0460607986f, 0.133974596f, 0.285857157f, 0.338562172f, 0.564110106f, 1.0f}},
    {"CircleEase_EaseOut", [] { return std::make_shared<CircleEase>(); }, EasingMode::EaseOut, {0.0f, 0.435889894f, 0.661437828f, 0.714142843f, 0.866025404f, 0.953939201f, 0.968245837f, 0.994987437f, 1.0f}},
    {"CircleEase_EaseInOut", [] { return std::make_shared<CircleEase>(); }, EasingMode::EaseInOut, {0.0f, 0.0101020514f, 0.0669872981f, 0.1f, 0.5f, 0.9f, 0.933012702f, 0.989897949f, 1.0f}},
    {"CircleEase_EaseOutIn", [] { return std::make_shared<CircleEase>(); }, EasingMode::EaseOutIn, {0.0f, 0.3f, 0.433012702f, 0.458257569f, 0.5f, 0.541742431f, 0.566987298f, 0.7f, 1.0f}},
    {"ExponentialEase_EaseIn", [] { return std::make_shared<ExponentialEase>(); }, EasingMode::EaseIn, {0.0f, 0.001953125f, 0.00552427173f, 0.0078125f, 0.03125f, 0.125f, 0.176776695f, 0.5f, 1.0f}},
    {"ExponentialEase_EaseOut", [] { return std::make_shared<ExponentialEase>(); }, EasingMode::EaseOut, {0.0f, 0.5f, 0.823223305f, 0.875f, 0.96875f, 0.9921875f, 0.994475728f, 0.998046875f, 1.0f}},
    {"ExponentialEase_EaseInOut", [] { return std::make_shared<ExponentialEase>(); }, EasingMode::EaseInOut, {0.0f, 0.001953125f, 0.015625f, 0.03125f, 0.5f, 0.96875f, 0.984375f, 0.998046875f, 1.0f}},
    {"ExponentialEase_EaseOutIn", [] { return std::make_shared<ExponentialEase>(); }, EasingMode::EaseOutIn, {0.0f, 0.375f, 0.484375f, 0.4921875f, 0.5f, 0.5078125f, 0.515625f, 0.625f, 1.0f}},
    {"BackEase_EaseIn", [] { return std::make_shared<BackEase>(); }, EasingMode::EaseIn, {-0.0f, -0.01431422f, -0.0641365625f, -0.08019954f, -0.0876975f, 0.09286774f, 0.182590312f, 0.59117202f, 1.0f}},
    {"BackEase_EaseOut", [] { return std::make_shared<BackEase>(); }, EasingMode::EaseOut, {2.22044605e-16f, 0.40882798f, 0.817409688f, 0.90713226f, 1.0876975f, 1.08019954f, 1.06413656f, 1.01431422f, 1.0f}},
    {"BackEase_EaseInOut", [] { return std::make_shared<BackEase>(); }, EasingMode::EaseInOut, {-0.0f, -0.02322528f, -0.04384875f, -0.01451376f, 0.5f, 1.01451376f, 1.04384875f, 1.02322528f, 1.0f}},
    {"BackEase_EaseOutIn", [] { return std::make_shared<BackEase>(); }, EasingMode::EaseOutIn, {1.11022302e-16f, 0.35290112f, 0.54384875f, 0.54967584f, 0.5f, 0.45032416f, 0.45615125f, 0.64709888f, 1.0f}},
    {"BackEase25_EaseIn", [] { return Back(2.5f); }, EasingMode::EaseIn, {-0.0f, -0.0215f, -0.1015625f, -0.1305f, -0.1875f, -0.0245f, 0.0703125f, 0.5265f, 1.0f}},
    {"BackEase25_EaseOut", [] { return Back(2.5f); }, EasingMode::EaseOut, {0.0f, 0.4735f, 0.9296875f, 1.0245f, 1.1875f, 1.1305f, 1.1015625f, 1.0215f, 1.0f}},
    {"BackEase25_EaseInOut", [] { return Back(2.5f); }, EasingMode::EaseInOut, {-0.0f, -0.036f, -0.09375f, -0.072f, 0.5f, 1.072f, 1.09375f, 1.036f, 1.0f}},
    {"BackEase25_EaseOutIn", [] { return Back(2.5f); }, EasingMode::EaseOutIn, {0.0f, 0.404f, 0.59375f, 0.588f, 0.5f, 0.412f, 0.40625f, 0.596f, 1.0f}},
    {"ElasticEase_EaseIn", [] { return std::make_shared<ElasticEase>(); }, EasingMode::EaseIn, {-0.00048828125f, 0.001953125f, -0.00552427173f, -0.00390625f, -0.015625f, 0.125f, 0.0883883476f, -0.25f, 1.0f}},
    {"ElasticEase_EaseOut", [] { return std::make_shared<ElasticEase>(); }, EasingMode::EaseOut, {0.0f, 1.25f, 0.911611652f, 0.875f, 1.015625f, 1.00390625f, 1.00552427f, 0.998046875f, 1.00048828f}},
    {"ElasticEase_EaseInOut", [] { return std::make_shared<ElasticEase>(); }, EasingMode::EaseInOut, {-0.000244140625f, -0.0009765625f, -0.0078125f, -0.015625f, 0.5f, 1.015625f, 1.0078125f, 1.00097656f, 1.00024414f}},
    {"ElasticEase_EaseOutIn", [] { return std::make_shared<ElasticEase>(); }, EasingMode::EaseOutIn, {0.0f, 0.5625f, 0.5078125f, 0.4921875f, 0.499755859f, 0.5078125f, 0.4921875f, 0.4375f, 1.0f}},
    {"BounceEase_EaseIn", [] { return std::make_shared<BounceEase>(); }, EasingMode::EaseIn, {0.0f, 0.011875f, 0.02734375f, 0.069375f, 0.234375f, 0.319375f, 0.52734375f, 0.924375f, 1.0f}},
    {"BounceEase_EaseOut", [] { return std::make_shared<BounceEase>(); }, EasingMode::EaseOut, {0.0f, 0.075625f, 0.47265625f, 0.680625f, 0.765625f, 0.930625f, 0.97265625f, 0.988125f, 1.0f}},
    {"BounceEase_EaseInOut", [] { return std::make_shared<BounceEase>(); }, EasingMode::EaseInOut, {0.0f, 0.03f, 0.1171875f, 0.045f, 0.5f, 0.955f, 0.8828125f, 0.97f, 1.0f}},
    {"BounceEase_EaseOutIn", [] { return std::make_shared<BounceEase>(); }, EasingMode::EaseOutIn, {0.0f, 0.15125f, 0.3828125f, 0.38625f, 0.5f, 0.61375f, 0.6171875f, 0.84875f, 1.0f}},
    {"PowerEase25_EaseIn", [] { return Power(2.5f); }, EasingMode::EaseIn, {0.0f, 0.00316227766f, 0.03125f, 0.0492950302f, 0.176776695f, 0.409963413f, 0.48713929f, 0.768433471f, 1.0f}},
    {"PowerEase25_EaseOut", [] { return Power(2.5f); }, EasingMode::EaseOut, {0.0f, 0.231566529f, 0.51286071f, 0.590036587f, 0.823223305f, 0.95070497f, 0.96875f, 0.996837722f, 1.0f}},
    {"PowerEase25_EaseInOut", [] { return Power(2.5f); }, EasingMode::EaseInOut, {0.0f, 0.00894427191f, 0.0883883476f, 0.1394274f, 0.5f, 0.8605726f, 0.911611652f, 0.991055728f, 1.0f}},
    {"PowerEase25_EaseOutIn", [] { return Power(2.5f); }, EasingMode::EaseOutIn, {0.0f, 0.213783299f, 0.411611652f, 0.449403557f, 0.5f, 0.550596443f, 0.588388348f, 0.786216701f, 1.0f}},
};

class EaseValues : public ::testing::TestWithParam<EaseCase> {};

// The split modes run the curve twice, at double speed and half height. For QuadraticEase at 0.3,
// EaseInOut halves the ease-in at 0.6, 0.36 / 2 = 0.18, and EaseOutIn halves the ease-out there,
// 0.84 / 2 = 0.42. The middle of EaseOutIn belongs to the second half, which the ElasticEase row
// shows: 0.5 − 0.00048828125 / 2 = 0.499755859, where the first half would end at about 0.500244.
TEST_P(EaseValues, MatchTheClosedForm) {
  const EaseCase& c = GetParam();
  auto ease = c.make();
  ease->SetEasingMode(c.mode);
  // Every time is checked even after one fails. The tolerance is absolute and covers the gap
  // between float evaluation and numbers worked out in double. It can't grow much: QuinticEase
  // expects 1e-05 at 0.1, and a tolerance above that would accept 0 there.
  for (size_t i = 0; i < Times.size(); ++i)
    EXPECT_NEAR(ease->FunctionAndMode(Times[i]), c.expected[i], 2e-6f) << "t = " << Times[i];
}

// Makes each row a test of its own, such as
// AllEasesAllModes/EaseValues.MatchTheClosedForm/QuadraticEase_EaseIn, so one ease and mode can be
// run with a filter.
INSTANTIATE_TEST_SUITE_P(AllEasesAllModes, EaseValues, ::testing::ValuesIn(Cases),
                         [](const auto& param_info) { return param_info.param.name; });

// With f as the plain ease-in, the first half of EaseInOut ends at f(1) / 2 and the second begins
// at 1 − f(1) / 2. Both are exactly 0.5 only if f(1) is exactly 1, so this catches an end that is
// off by a rounding error too small for the table's tolerance.
TEST(Easing, InOutIsExactlyHalfAtTheMiddleForEveryEaseEndingAtOne) {
  // Separate from Cases, so a new ease must be added here too. CurveEase doesn't belong in the
  // list, as it ends wherever its keys do, and at 0 without keys. Amplitude 1 keeps the end of the
  // back ease free of rounding: 2 − 1 = 1.
  const std::function<std::shared_ptr<EasingFunctionBase>()> makers[] = {
      [] { return std::make_shared<Linear>(); },          [] { return std::make_shared<QuadraticEase>(); },
      [] { return std::make_shared<CubicEase>(); },       [] { return std::make_shared<QuarticEase>(); },
      [] { return std::make_shared<QuinticEase>(); },     [] { return std::make_shared<SineEase>(); },
      [] { return std::make_shared<CircleEase>(); },      [] { return std::make_shared<ExponentialEase>(); },
      [] { return std::make_shared<ElasticEase>(); },     [] { return std::make_shared<BounceEase>(); },
      [] { return Back(1.0f); },                          [] { return Power(3.0f); },
  };
  for (const auto& make : makers) {
    auto ease = make();
    ease->SetEasingMode(EasingMode::EaseInOut);
    EXPECT_EQ(ease->FunctionAndMode(0.5f), 0.5f);
  }
}

// The integers are pinned because a mode may arrive as a number, as the cast of 7 below imitates;
// reordering the enum would silently give a number another mode.
TEST(Easing, ModesAndDefaults) {
  EXPECT_EQ(static_cast<int>(EasingMode::EaseIn), 0);
  EXPECT_EQ(static_cast<int>(EasingMode::EaseOut), 1);
  EXPECT_EQ(static_cast<int>(EasingMode::EaseInOut), 2);
  EXPECT_EQ(static_cast<int>(EasingMode::EaseOutIn), 3);
  EXPECT_EQ(EasingFunctionBase::ModesMap().size(), 4u);
  QuadraticEase q;
  EXPECT_EQ(q.EasingMode(), EasingMode::EaseIn);
  // The BackEase rows are built on this default: at t = 0.5, 2.70158 · 0.125 − 1.70158 · 0.25 =
  // −0.0876975.
  EXPECT_FLOAT_EQ(BackEase().Amplitude, 1.70158f);
  // A mode read from outside as an out-of-range integer eases in.
  q.SetEasingMode(static_cast<EasingMode>(7));
  // 0.5² = 0.25 tells ease-in apart from the others: at this time EaseOut gives 0.75 and both
  // split modes give 0.5.
  EXPECT_FLOAT_EQ(q.FunctionAndMode(0.5f), 0.25f);
}

// Any positive number to the power 0 is 1, so an ease left at its default jumps to the end at
// once. SetPower has to be called to get a real curve.
TEST(Easing, PowerDefaultsToZeroGivingOneForEveryPositiveTime) {
  PowerEase p;
  EXPECT_EQ(p.Power(), 0.0f);
  EXPECT_EQ(p.FunctionAndMode(0.01f), 1.0f);
  EXPECT_EQ(p.FunctionAndMode(0.6f), 1.0f);
}

// The ease scales a wave by 2^(10·(t − 1)). At t = 0 the scale is 2^-10 = 0.0009765625 and the
// wave stands at −0.5, which leaves −0.00048828125. That start isn't snapped to 0, while the end
// is exactly 1, as EaseInOut needs for its middle.
TEST(Easing, ElasticStartsSlightlyBelowZeroAndEndsExactlyOnOne) {
  ElasticEase e;
  EXPECT_NEAR(e.FunctionAndMode(0.0f), -0.00048828125f, 1e-7f);
  EXPECT_EQ(e.FunctionAndMode(1.0f), 1.0f);
}

TEST(Easing, CurveEaseEvaluatesItsCurveAndComposesWithTheMode) {
  CurveEase c;
  EXPECT_EQ(c.FunctionAndMode(0.7f), 0.0f);  // no keys configured
  // Straight segments (0, 0) → (0.5, 0.1) → (1, 1).
  const float k0 = 0.0f, k1 = 0.1f, k2 = 1.0f;
  // AddKey takes the address of the value, which is why the values are named constants and not
  // literals.
  c.Curve.AddKey(0.0f, &k0, engine::Interpolation::Linear);
  c.Curve.AddKey(0.5f, &k1, engine::Interpolation::Linear);
  c.Curve.AddKey(1.0f, &k2, engine::Interpolation::Linear);
  // Halfway along the first segment: 0 + 0.5 · 0.1.
  EXPECT_FLOAT_EQ(c.FunctionAndMode(0.25f), 0.05f);
  // Halfway along the second, steeper one: 0.1 + 0.5 · 0.9.
  EXPECT_FLOAT_EQ(c.FunctionAndMode(0.75f), 0.55f);
  c.SetEasingMode(EasingMode::EaseOut);
  // f(0.75) is the 0.55 from above. Mirroring only the result and not the time would give 1 − 0.05
  // = 0.95.
  EXPECT_FLOAT_EQ(c.FunctionAndMode(0.25f), 0.45f);  // 1 − f(0.75)
}

}  // namespace
