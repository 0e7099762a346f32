/*
 * Checks how clips and controllers load, and above all what their errors say. Two tables feed
 * flawed JSON to AnimationClip::FromJson and AnimatorController::FromJson and look for the file
 * name, key path and problem in the error text. The file tests write small JSON files into an
 * AnimTempDir and load them from disk, covering relative clip paths, sharing and errors that cross
 * files. The last two tests check that an Animator survives a failed load and that the documented
 * examples parse.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/log.h"
#include "engine/scene.h"

using engine::AnimationClip;
using engine::AnimatorController;

namespace {

// One row for either error table. The JSON must be well formed, because the tests parse it before
// calling the loader and a syntax error would throw there instead of reaching the check.
struct ErrorCase {
  const char* name;
  const char* json;
  const char* expected;  // a fragment of the error: names the key path and the problem
};

// Prints the case name in failure output; GoogleTest finds it through ErrorCase's namespace.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class ClipErrors : public ::testing::TestWithParam<ErrorCase> {};

// A flawed clip must yield a null pointer and a message holding "hand.json: " directly followed by
// the expected fragment. Searching for a substring lets a row give just the start of a message, as
// axis_on_alpha does by leaving out the property's name.
TEST_P(ClipErrors, NameTheFileAndKey) {
  std::string err;
  auto clip = AnimationClip::FromJson(nlohmann::json::parse(GetParam().json), "hand.json", &err);
  EXPECT_FALSE(clip);
  EXPECT_NE(err.find(std::string("hand.json: ") + GetParam().expected), std::string::npos) << err;
}

// Key paths count from zero and point at the entry that breaks the rule: in keys_out_of_order the
// key at 0.5 follows one at 1, so keys[1] is blamed, not keys[0]. key_after_length is reported
// against "length" instead, since the key at 2 is fine by itself and conflicts only with the
// length of 1. When adding a row, keep the rest of its JSON valid, or another check may answer
// first.
INSTANTIATE_TEST_SUITE_P(
    Loader, ClipErrors,
    ::testing::Values(
        ErrorCase{"unknown_top_key", R"({"lenght": 1})", "lenght: unknown key"},
        ErrorCase{"length_not_a_number", R"({"length": "1"})", "length: expected a number"},
        ErrorCase{"unknown_property", R"({"tracks": [{"property": "size", "keys": [{"t": 0, "v": 1}]}]})",
                  "tracks[0].property: unknown property 'size'"},
        ErrorCase{"axis_on_alpha", R"({"tracks": [{"property": "alpha.x", "keys": [{"t": 0, "v": 1}]}]})",
                  "tracks[0].property: unknown property"},
        ErrorCase{"keys_out_of_order",
                  R"({"tracks": [{"property": "scale.x", "keys": [{"t": 1, "v": 1}, {"t": 0.5, "v": 2}]}]})",
                  "tracks[0].keys[1].t: keys must be in time order"},
        ErrorCase{"vector_value_wrong_size", R"({"tracks": [{"property": "position", "keys": [{"t": 0, "v": [1, 2]}]}]})",
                  "tracks[0].keys[0].v: expected an array of 3 numbers"},
        ErrorCase{"unknown_interpolation",
                  R"({"tracks": [{"property": "alpha", "keys": [{"t": 0, "v": 1, "interp": "cubic"}]}]})",
                  "tracks[0].keys[0].interp: expected step, linear or bezier"},
        ErrorCase{"bool_cannot_interpolate",
                  R"({"tracks": [{"property": "active", "interp": "linear", "keys": [{"t": 0, "v": true}]}]})",
                  "tracks[0].interp: bool and string values can only step"},
        ErrorCase{"bool_value_wrong_type", R"({"tracks": [{"property": "active", "keys": [{"t": 0, "v": 1}]}]})",
                  "tracks[0].keys[0].v: expected true or false"},
        ErrorCase{"int_value_fractional", R"({"tracks": [{"property": "depth", "keys": [{"t": 0, "v": 1.5}]}]})",
                  "tracks[0].keys[0].v: expected an integer"},
        ErrorCase{"field_without_type",
                  R"({"tracks": [{"property": "field", "component": "C", "field": "f", "keys": [{"t": 0, "v": 1}]}]})",
                  "tracks[0].type: missing"},
        ErrorCase{"component_on_non_field",
                  R"({"tracks": [{"property": "alpha", "component": "C", "keys": [{"t": 0, "v": 1}]}]})",
                  "tracks[0].component: only field tracks name a component field"},
        ErrorCase{"no_keys", R"({"tracks": [{"property": "alpha", "keys": []}]})",
                  "tracks[0].keys: a track needs at least one key"},
        ErrorCase{"key_after_length", R"({"length": 1, "tracks": [{"property": "alpha", "keys": [{"t": 2, "v": 1}]}]})",
                  "length: a key or event lies after the clip's end"},
        ErrorCase{"event_without_name", R"({"events": [{"t": 0}]})", "events[0].name: missing"},
        ErrorCase{"event_fractional_arg", R"({"events": [{"t": 0, "name": "X", "arg": 0.5}]})",
                  "events[0].arg: expected an integer"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// A separate suite, although it shares ErrorCase, because each suite's TEST_P body runs for its
// own rows and this one calls the controller loader.
class ControllerErrors : public ::testing::TestWithParam<ErrorCase> {};

// Same contract as for clips: a null result, and the file name followed by the path and the
// problem.
TEST_P(ControllerErrors, NameTheFileAndKey) {
  std::string err;
  auto c = AnimatorController::FromJson(nlohmann::json::parse(GetParam().json), "pot.json", "", &err);
  EXPECT_FALSE(c);
  EXPECT_NE(err.find(std::string("pot.json: ") + GetParam().expected), std::string::npos) << err;
}

// Rows isolate one rule each. unknown_target_state sets an exit time so that the rule tested by
// transition_never_taken cannot be what fails. bool_used_as_trigger declares "Go" with the wrong
// type, while unknown_parameter does not declare it at all. For an inline clip the controller puts
// the clip's key in front of the clip's own error, giving "clips.tap: " and then "length: negative
// length".
INSTANTIATE_TEST_SUITE_P(
    Loader, ControllerErrors,
    ::testing::Values(
        ErrorCase{"no_layers", R"({})", "layers: missing"},
        ErrorCase{"no_states", R"({"layers": [{"states": []}]})", "layers[0].states: a layer needs at least one state"},
        ErrorCase{"unknown_clip", R"({"layers": [{"states": [{"name": "A", "clip": "nope"}]}]})",
                  "layers[0].states[0].clip: unknown clip 'nope'"},
        ErrorCase{"unknown_default", R"({"layers": [{"default": "B", "states": [{"name": "A"}]}]})",
                  "layers[0].default: unknown state 'B'"},
        ErrorCase{"duplicate_state", R"({"layers": [{"states": [{"name": "A"}, {"name": "A"}]}]})",
                  "layers[0].states[1].name: duplicate state 'A'"},
        ErrorCase{"negative_frame_rate", R"({"layers": [{"states": [{"name": "A", "frameRate": -1}]}]})",
                  "layers[0].states[0].frameRate: negative frame rate"},
        ErrorCase{"negative_rest", R"({"layers": [{"states": [{"name": "A", "restAfter": -2}]}]})",
                  "layers[0].states[0].restAfter: negative rest time"},
        ErrorCase{"parameter_type", R"({"parameters": [{"name": "P", "type": "float"}], "layers": []})",
                  "parameters[0].type: expected bool or trigger"},
        ErrorCase{"unknown_target_state",
                  R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]}]})",
                  "layers[0].transitions[0].to: unknown state 'B'"},
        ErrorCase{"unknown_parameter", R"({"layers": [{"states": [{"name": "A"}],
                  "transitions": [{"from": "*", "to": "A", "conditions": [{"trigger": "Go"}]}]}]})",
                  "layers[0].transitions[0].conditions[0].trigger: unknown parameter 'Go'"},
        ErrorCase{"bool_used_as_trigger", R"({"parameters": [{"name": "Go", "type": "bool"}],
                  "layers": [{"states": [{"name": "A"}],
                  "transitions": [{"from": "*", "to": "A", "conditions": [{"trigger": "Go"}]}]}]})",
                  "layers[0].transitions[0].conditions[0].trigger: 'Go' is not a trigger"},
        ErrorCase{"transition_never_taken",
                  R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]}]})",
                  "layers[0].transitions[0]: a transition needs conditions or an exit time"},
        ErrorCase{"inline_clip_error_names_the_clip",
                  R"({"clips": {"tap": {"length": -1}}, "layers": [{"states": [{"name": "A", "clip": "tap"}]}]})",
                  "clips.tap: length: negative length"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// A scratch directory that lives as long as the object. The destructor removes it with everything
// inside, also when a failed ASSERT leaves the test early.
struct AnimTempDir {
  std::filesystem::path path;
  AnimTempDir() {
    // The object's address keeps apart directories that exist at the same time in one process, and
    // the test name makes them recognisable. current_test_info() is null outside a running test,
    // so create this inside a test body.
    path = std::filesystem::temp_directory_path() /
           ("anim_test_" + std::to_string(reinterpret_cast<uintptr_t>(this)) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(path / "clips");
  }
  ~AnimTempDir() { std::filesystem::remove_all(path); }
  // The temporary stream is destroyed at the end of its statement, which flushes and closes the
  // file before the caller loads it. Subdirectories are not created here; "clips" exists because
  // the constructor made it.
  std::string Write(const std::string& name, const std::string& text) const {
    std::ofstream(path / name) << text;
    return (path / name).string();
  }
};

TEST(AnimationFilesTest, ControllerLoadsClipFilesRelativeToItselfAndIsShared) {
  AnimTempDir dir;
  dir.Write("clips/wave.json", R"({"length": 0.5, "loop": true, "events": [{"t": 0.5, "name": "Waved"}]})");
  // The clip path is relative to gusto.json's own directory, not to the working directory. The
  // controller has no name in its JSON, so it takes "gusto" from the file name.
  const std::string path = dir.Write("gusto.json", R"({
      "parameters": [{"name": "Wave", "type": "trigger"}],
      "clips": {"wave": "clips/wave.json"},
      "layers": [{"default": "Idle", "states": [{"name": "Idle"}, {"name": "Waving", "clip": "wave"}],
                  "transitions": [{"from": "Idle", "to": "Waving", "conditions": [{"trigger": "Wave"}]}]}]})");
  std::string err;
  auto a = AnimatorController::LoadFile(path, &err);
  ASSERT_TRUE(a) << err;
  EXPECT_EQ(a->Name(), "gusto");
  // States keep their file order, so index 1 is "Waving".
  const auto& waving = a->Layers()[0].states[1];
  ASSERT_TRUE(waving.clip);
  EXPECT_EQ(waving.clip->Name(), "wave");
  EXPECT_TRUE(waving.clip->Loops());
  // Compares pointers, not contents: `a` is still held, and the second load must return that same
  // object.
  EXPECT_EQ(AnimatorController::LoadFile(path, &err), a);  // a second user shares the data
}

// The two parts are searched for separately, as the clip's path may stand between them: the
// controller's "pot.json: clips.bad: " and the clip's "bad.json: events[0].t: ...". State A uses
// no clip, so this also shows that a listed clip is loaded, and can fail the controller, even when
// no state plays it.
TEST(AnimationFilesTest, ErrorsOfAClipFileNameBothFiles) {
  AnimTempDir dir;
  dir.Write("clips/bad.json", R"({"events": [{"t": "soon", "name": "X"}]})");
  const std::string path =
      dir.Write("pot.json", R"({"clips": {"bad": "clips/bad.json"}, "layers": [{"states": [{"name": "A"}]}]})");
  std::string err;
  EXPECT_FALSE(AnimatorController::LoadFile(path, &err));
  EXPECT_NE(err.find("pot.json: clips.bad: "), std::string::npos) << err;
  EXPECT_NE(err.find("bad.json: events[0].t: expected a number"), std::string::npos) << err;

  // A file that opens but does not parse and a file that cannot be opened must give different
  // messages. Here LoadFile handles the syntax error itself and returns null.
  dir.Write("broken.json", "{ not json");
  EXPECT_FALSE(AnimationClip::LoadFile((dir.path / "broken.json").string(), &err));
  EXPECT_NE(err.find("broken.json: not valid JSON"), std::string::npos) << err;
  EXPECT_FALSE(AnimationClip::LoadFile((dir.path / "missing.json").string(), &err));
  EXPECT_NE(err.find("missing.json: cannot open the file"), std::string::npos) << err;
}

TEST(AnimationFilesTest, AnimatorLogsAFailedLoadAndKeepsItsController) {
  engine::Scene scene;
  auto* anim = scene.CreateObject("o")->AddComponent<engine::Animator>();
  std::string err;
  // Gives the animator a working controller first, so the test can tell whether the failed load
  // replaced it.
  anim->SetController(AnimatorController::FromJson(
      nlohmann::json::parse(R"({"layers": [{"states": [{"name": "Idle"}]}]})"), "a.json", "", &err));
  // Must exist before the failing load so that the message is captured. The text names the object,
  // 'o', ahead of the loader's own error.
  engine::LogCapture log;
  EXPECT_FALSE(anim->LoadController("/nonexistent/controller.json"));
  EXPECT_TRUE(log.Contains("Animator::LoadController: 'o': /nonexistent/controller.json: cannot open the file"));
  // Still "Idle": a failed load leaves the current controller and its state in place.
  EXPECT_EQ(anim->CurrentStateName(), "Idle");
}

// The format document's examples must stay loadable.
TEST(AnimationFilesTest, DocumentedExamplesLoad) {
  std::ifstream in(std::string(TEST_SOURCE_DIR) + "/../docs/animation_format.md");
  // Stops here if the document did not open; otherwise an empty text would fail later, at the
  // counts, with no hint of the cause.
  ASSERT_TRUE(in) << "docs/animation_format.md";
  std::stringstream text;
  text << in.rdbuf();
  const std::string doc = text.str();
  // The newline is part of the opening mark, so just blocks tagged exactly "json" are tried and
  // other code blocks are skipped.
  const std::string open = "```json\n", close = "```";
  int controllers = 0, clips = 0;
  // Each round starts at an opening fence and ends just past the closing one, where the next
  // search begins. With a fence at 100 and its close at 150, the example is the text from 108 up
  // to 150, and the search resumes at 153.
  for (size_t at = doc.find(open); at != std::string::npos; at = doc.find(open, at)) {
    at += open.size();
    const size_t end = doc.find(close, at);
    ASSERT_NE(end, std::string::npos);
    const std::string example = doc.substr(at, end - at);
    at = end + close.size();
    // The false turns off exceptions, so bad JSON comes back as a discarded value and the failure
    // can print the example.
    auto j = nlohmann::json::parse(example, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << example;
    std::string err;
    // "layers" is required in a controller, so its presence decides which loader gets the example.
    if (j.contains("layers")) {
      ++controllers;
      EXPECT_TRUE(AnimatorController::FromJson(j, "doc", "", &err)) << err;
    } else {
      ++clips;
      EXPECT_TRUE(AnimationClip::FromJson(j, "doc", &err)) << err;
    }
  }
  // Without these minimums the test would pass with nothing checked if the document lost its
  // examples or changed its fence style.
  EXPECT_GE(controllers, 1);
  EXPECT_GE(clips, 1);
}

}  // namespace
