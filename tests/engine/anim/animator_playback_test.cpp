// Time, looping, clip events and states of the animation player, on the simulated clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "anim_test_util.h"
#include "engine/log.h"

using namespace engine;
using anim_test::AnimatorFixture;

namespace {

// One state playing a 1 s clip that moves x from 0 to 1; `loop` is substituted.
std::string MoveController(bool loop) {
  // The one track rises linearly from 0 to 1 over the 1 s length, so x reads back as the time
  // within the pass: 0.75 means 0.75 s in. No "default" is named, and the tests rely on the player
  // starting in the first state, "Move".
  return std::string(R"({"clips": {"move": {"length": 1, "loop": )") + (loop ? "true" : "false") + R"(,
      "tracks": [{"property": "position.x", "keys": [{"t": 0, "v": 0}, {"t": 1, "v": 1}]}]}},
      "layers": [{"states": [{"name": "Move", "clip": "move"}]}]})";
}

// `frames` steps of `dt` seconds each lead to the two expected values. They differ for a looping
// clip: x is the position within the current pass, while normalized time keeps counting passes, so
// 1.5 is halfway through the second. A clip that does not loop stops both at 1.
struct WrapCase {
  const char* name;
  bool loop;
  int frames;
  float dt;
  float expectedX;
  float expectedNormalized;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// `WrapCase`. Without it a failure prints the parameter as raw bytes.
void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }

// `AnimatorFixture` already brings the test base class, so only the parameter interface is mixed
// in. Deriving from `TestWithParam` as well would bring in that base a second time.
class AnimatorWrap : public AnimatorFixture, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(AnimatorWrap, PositionAndNormalizedTime) {
  const WrapCase& c = GetParam();
  Use(MoveController(c.loop));
  Frames(c.frames, c.dt);
  EXPECT_NEAR(obj->LocalPosition().x, c.expectedX, 1e-5f);
  EXPECT_NEAR(anim->NormalizedTime(), c.expectedNormalized, 1e-5f);
}

// Six steps of 0.25 s make 1.5 s: the looping clip shows x 0.5 at normalized time 1.5, the other
// one stays at 1 and 1. Four steps land exactly on the end, which already belongs to the next
// pass, so x is 0 and not 1. The lambda's result becomes part of the test name, so case names must
// be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Clock, AnimatorWrap,
                         ::testing::Values(WrapCase{"loop_first_pass", true, 3, 0.25f, 0.75f, 0.75f},
                                           WrapCase{"loop_wraps", true, 6, 0.25f, 0.5f, 1.5f},
                                           WrapCase{"loop_exact_end_starts_next_pass", true, 4, 0.25f, 0.0f, 1.0f},
                                           WrapCase{"loop_large_step", true, 1, 2.25f, 0.25f, 2.25f},
                                           WrapCase{"once_clamps_at_end", false, 6, 0.25f, 1.0f, 1.0f},
                                           WrapCase{"once_large_step", false, 1, 5.0f, 1.0f, 1.0f}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(AnimatorFixture, SpeedTimeScaleAndDisablingControlTheClock) {
  Use(MoveController(false));
  anim->SetSpeed(2.0f);
  Frames(1);  // 0.25 s at twice the speed
  EXPECT_FLOAT_EQ(obj->LocalPosition().x, 0.5f);

  anim->SetEnabled(false);  // frozen: neither time nor pose move
  // The clip never produces 9, so finding it afterwards proves that no pose was written while
  // disabled.
  obj->SetLocalPosition({9, 0, 0});
  Frames(2);
  EXPECT_FLOAT_EQ(obj->LocalPosition().x, 9.0f);
  EXPECT_FLOAT_EQ(anim->NormalizedTime(), 0.5f);

  // Time goes on from the frozen 0.5 with nothing caught up for the two disabled frames: 0.5 +
  // 0.25 * 0.5 = 0.625.
  anim->SetEnabled(true);
  anim->SetSpeed(1.0f);
  scene.SetTimeScale(0.5f);
  Frames(1);  // 0.125 s of scaled time
  EXPECT_FLOAT_EQ(obj->LocalPosition().x, 0.625f);

  // The scene's time scale is still 0.5, but the clock now ignores it and takes the full step:
  // 0.625 + 0.25 = 0.875.
  anim->SetUseUnscaledTime(true);
  Frames(1);
  EXPECT_FLOAT_EQ(obj->LocalPosition().x, 0.875f);
}

TEST_F(AnimatorFixture, StateSpeedMultipliesAndClipLengthIsReported) {
  Use(R"({"clips": {"c": {"length": 2, "tracks": [{"property": "scale.y", "keys": [{"t": 0, "v": 0}, {"t": 2, "v": 2}]}]}},
          "layers": [{"states": [{"name": "Fast", "clip": "c", "speed": 4}, {"name": "Empty"}]}]})");
  // The length is the clip's own 2 s, not the 0.5 s that it takes to play at speed 4.
  EXPECT_FLOAT_EQ(anim->CurrentClipLength(0), 2.0f);
  // 0.25 s at state speed 4 is 1 s into the clip, where scale.y is 1.
  Frames(1);
  EXPECT_FLOAT_EQ(obj->LocalScale().y, 1.0f);
  EXPECT_FLOAT_EQ(obj->LocalScale().x, 1.0f);  // one axis only
  // A state without a clip has length 0 and counts as already played through, so its normalized
  // time is 1 before a frame has run.
  anim->Play("Empty");
  EXPECT_FLOAT_EQ(anim->CurrentClipLength(0), 0.0f);
  EXPECT_FLOAT_EQ(anim->NormalizedTime(0), 1.0f);
}

// ---------------------------------------------------------------- clip events

constexpr const char* kEventClips = R"({"clips": {
    "loop": {"length": 1, "loop": true, "events": [{"t": 0, "name": "Start"}, {"t": 0.5, "name": "Mid"},
                                                   {"t": 1, "name": "End"}]},
    "once": {"length": 1, "events": [{"t": 0.5, "name": "Mid"}, {"t": 1, "name": "End", "arg": 7}]},
    "other": {"length": 1, "events": [{"t": 0, "name": "OtherStart"}]}},
  "layers": [{"default": "Loop", "states": [{"name": "Loop", "clip": "loop"}, {"name": "Once", "clip": "once"},
                                            {"name": "Other", "clip": "other"}]}]})";

// `steps` holds the length of each frame in seconds, so a case can mix uneven frames. `expected`
// is the complete record in order: an extra, missing or swapped event fails the comparison.
struct PassCase {
  const char* name;
  std::vector<float> steps;
  std::vector<std::string> expected;
};

void PrintTo(const PassCase& c, std::ostream* os) { *os << c.name; }

class EventPasses : public AnimatorFixture, public ::testing::WithParamInterface<PassCase> {};

TEST_P(EventPasses, EachEventOncePerPass) {
  Use(kEventClips);
  // The scene is ticked directly because `Frames` uses one step length for all its frames.
  for (float dt : GetParam().steps) scene.Tick(dt);
  EXPECT_EQ(rec->events, GetParam().expected);
}

// Two seconds of the "loop" clip. An event at the clip's length and one at 0 fall on the same
// instant when the clip wraps: "End" closes the old pass first, then "Start" opens the next. That
// is why the list finishes with a third "Start" at exactly 2 s.
const std::vector<std::string> kTwoPasses = {"Start", "Mid", "End", "Start", "Mid", "End", "Start"};

// The uneven steps reach 0.3, 0.9, 1.2, 1.9 and 2.0 s, and fire "Start", then "Mid", then "End"
// and "Start", then "Mid", then "End" and "Start". A step of zero length still fires the event at
// 0, but a second one does not repeat it. 0.49 s ends just before "Mid" at 0.5.
INSTANTIATE_TEST_SUITE_P(
    Events, EventPasses,
    ::testing::Values(PassCase{"small_steps", std::vector<float>(8, 0.25f), kTwoPasses},
                      PassCase{"one_step_over_two_passes", {2.0f}, kTwoPasses},
                      PassCase{"uneven_steps", {0.3f, 0.6f, 0.3f, 0.7f, 0.1f}, kTwoPasses},
                      PassCase{"zero_step_fires_the_start", {0.0f, 0.0f}, {"Start"}},
                      PassCase{"stopping_short_of_an_event", {0.49f}, {"Start"}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(AnimatorFixture, EventAtTheEndOfAClipThatDoesNotLoopFiresOnce) {
  Use(kEventClips);
  for (float dt : {0.25f, 1.0f}) {  // landing on the end exactly, and jumping past it
    rec->events.clear();
    // In the second round the state is already at its end, so it has to be played again to start
    // from 0.
    anim->Play("Once");
    // The end is reached on the fourth frame with steps of 0.25 s and on the first with steps of 1
    // s. The remaining frames sit on the clamped end, where the event must not fire again.
    Frames(8, dt);
    EXPECT_EQ(rec->events, (std::vector<std::string>{"Mid", "End:7"})) << "dt " << dt;
  }
}

TEST_F(AnimatorFixture, SwitchingStateDropsTheOldClipsPendingEvents) {
  Use(kEventClips);
  anim->Play("Once");
  Frames(1);  // 0.25: before "Mid"
  anim->Play("Other");
  Frames(8);
  EXPECT_EQ(rec->events, (std::vector<std::string>{"OtherStart"}));

  // Replaying a state starts a new pass: its events fire again.
  rec->events.clear();
  anim->Play("Once");
  // Two frames reach 0.5 s and fire "Mid". The replay goes back to 0, so the four frames after it
  // pass "Mid" a second time and end on "End" at 1 s.
  Frames(2);
  anim->Play("Once");
  Frames(4);
  EXPECT_EQ(rec->events, (std::vector<std::string>{"Mid", "Mid", "End:7"}));
}

TEST_F(AnimatorFixture, AHandlerThatSwitchesStateStopsTheRestOfTheStep) {
  Use(kEventClips);
  // The handler runs in the middle of the animator's step, so `Play` replaces the state while
  // events of the old one are still due.
  rec->onEvent = [&](const std::string& name) {
    if (name == "Mid") anim->Play("Other");
  };
  anim->Play("Once");
  Frames(1, 5.0f);  // spans "Mid" and "End": only "Mid" may fire
  EXPECT_EQ(rec->events, (std::vector<std::string>{"Mid"}));
  EXPECT_EQ(anim->CurrentStateName(), "Other");
  // The new state's event at 0 was not raised in the interrupted frame; it comes with the first
  // step of "Other" itself.
  Frames(1);
  EXPECT_EQ(rec->events, (std::vector<std::string>{"Mid", "OtherStart"}));
}

TEST_F(AnimatorFixture, EventsGoToEnabledListenersOrToATargetSetFromCode) {
  Use(kEventClips);
  auto* second = obj->AddComponent<anim_test::Recorder>();
  auto* disabled = obj->AddComponent<anim_test::Recorder>();
  disabled->SetEnabled(false);
  std::vector<std::string> raised;
  // This callback is told of the events alongside the recorders and gets the argument as a number,
  // 0 for "Mid", which has none in the clip.
  anim->ClipEventRaised += [&](const std::string& name, int arg) { raised.push_back(name + std::to_string(arg)); };
  anim->Play("Once");
  Frames(4);
  EXPECT_EQ(rec->events, (std::vector<std::string>{"Mid", "End:7"}));
  // Without an explicit target, each enabled recorder on the object gets the events, not just the
  // first.
  EXPECT_EQ(second->events, rec->events);
  EXPECT_TRUE(disabled->events.empty());
  EXPECT_EQ(raised, (std::vector<std::string>{"Mid0", "End7"}));

  // A hint on the parent object receives the events of the animator on its child.
  SceneObject* parent = scene.CreateObject("hint");
  auto* hint = parent->AddComponent<anim_test::Recorder>();
  obj->SetParent(parent);
  // An explicit target replaces the listeners on the animator's own object, so `rec` stays silent
  // from here on.
  anim->SetEventTarget(hint);
  rec->events.clear();
  anim->Play("Once");
  Frames(4);
  EXPECT_EQ(hint->events, (std::vector<std::string>{"Mid", "End:7"}));
  EXPECT_TRUE(rec->events.empty());

  // A destroyed target takes the events with it.
  scene.Destroy(parent->GetComponent<anim_test::Recorder>());
  anim->Play("Once");
  Frames(4);
  // `rec` still sits on the animator's own object, so an entry here would mean that delivery had
  // fallen back to the default listeners.
  EXPECT_TRUE(rec->events.empty());
}

TEST_F(AnimatorFixture, DestroyingTheObjectFromAnEventIsSafe) {
  Use(kEventClips);
  std::vector<std::string> seen;  // the recorder itself is freed at the end of the frame
  rec->onEvent = [&](const std::string& name) {
    seen.push_back(name);
    scene.Destroy(obj);
  };
  Frames(1, 3.0f);  // would fire seven events
  EXPECT_EQ(seen, (std::vector<std::string>{"Start"}));
  // These frames run after the object is gone, so the scene must no longer tick its animator.
  Frames(2);
}

TEST_F(AnimatorFixture, StateFinishedOnceWhenAClipThatDoesNotLoopEnds) {
  Use(kEventClips);
  std::vector<std::string> finished;
  anim->StateFinished += [&](int layer, const std::string& state) { finished.push_back(state); };
  Frames(8);  // a looping state never finishes
  anim->Play("Once");
  // "Once" ends on the fourth frame; the other four would show a second report from the clamped
  // state.
  Frames(8);
  EXPECT_EQ(finished, (std::vector<std::string>{"Once"}));
}

TEST_F(AnimatorFixture, PlayingAnUnknownStateIsLoggedAndChangesNothing) {
  Use(kEventClips);
  LogCapture log;
  EXPECT_FALSE(anim->Play("Missing"));
  // "Once" is a valid name, so the missing layer 3 alone makes this call fail.
  EXPECT_FALSE(anim->Play("Once", 3));
  EXPECT_TRUE(log.Contains("Animator::Play: 'player' has no state 'Missing' in layer 0"));
  EXPECT_EQ(anim->CurrentStateName(), "Loop");
  // Asking about a layer that does not exist gives an empty name.
  EXPECT_EQ(anim->CurrentStateName(3), "");
}

}  // namespace
