// What tracks write: transforms of the object and of child paths, active flags, widgets, sprite
// names and registry fields.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "anim_test_util.h"
#include "engine/anim/component_field_access.h"
#include "engine/anim/sprite_name_target.h"
#include "engine/log.h"
#include "engine/ui/widget.h"
#include "engine/ui/widget_panel.h"

using namespace engine;
using anim_test::AnimatorFixture;

namespace {

// A controller with one state playing the clip given as JSON.
std::string OneClip(const std::string& clip) {
  // `clip` has to be a complete JSON object, since it is pasted in as it is. The names fixed here
  // are used elsewhere: "c" appears in the expected log messages and "S" is what a test plays to
  // restart the clip.
  return R"({"clips": {"c": )" + clip + R"(}, "layers": [{"states": [{"name": "S", "clip": "c"}]}]})";
}

using AnimatorTracks = AnimatorFixture;

TEST_F(AnimatorTracks, ChildPathsAndActiveFlags) {
  SceneObject* hand = obj->CreateChild("Hand");
  SceneObject* finger = hand->CreateChild("Finger");
  SceneObject* glow = hand->CreateChild("Glow");
  // Starts out with the value of the clip's first key, so the flag turning true can only come from
  // the key at 0.5.
  glow->SetActive(false);
  // Paths are relative to the animator's object and separated by slashes. Several tracks may share
  // a target, as the two on "Hand/Finger" do.
  Use(OneClip(R"({"length": 1, "tracks": [
      {"path": "Hand/Finger", "property": "position", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [2, 4, 0]}]},
      {"path": "Hand/Finger", "property": "rotation.z", "keys": [{"t": 0, "v": 0}, {"t": 1, "v": 90}]},
      {"path": "Hand", "property": "scale", "keys": [{"t": 0, "v": [1, 1, 1]}, {"t": 1, "v": [3, 3, 1]}]},
      {"path": "Hand/Glow", "property": "active", "keys": [{"t": 0, "v": false}, {"t": 0.5, "v": true}]}]})"));
  // A quarter of the way: position (2, 4, 0) * 0.25 = (0.5, 1, 0), rotation 90 * 0.25 = 22.5, and
  // scale 1 + 2 * 0.25 = 1.5 on x and y.
  Frames(1);
  EXPECT_EQ(finger->LocalPosition(), glm::vec3(0.5f, 1.0f, 0.0f));
  EXPECT_FLOAT_EQ(finger->LocalEulerAngles().z, 22.5f);
  EXPECT_EQ(hand->LocalScale(), glm::vec3(1.5f, 1.5f, 1.0f));
  EXPECT_EQ(obj->LocalPosition(), glm::vec3(0.0f));  // the player's own object is not the target
  EXPECT_FALSE(glow->ActiveSelf());
  Frames(1);
  EXPECT_TRUE(glow->ActiveSelf());

  // Flags are written when the clip's value changes, not over code every frame.
  glow->SetActive(false);
  // At 0.75 s the clip's value is still true, the same as on the frame before, so nothing is
  // written over the change made by code.
  Frames(1);
  EXPECT_FALSE(glow->ActiveSelf());
}

TEST_F(AnimatorTracks, MissingTargetsAreLoggedOnceAndTheOtherTracksStillPlay) {
  LogCapture log;
  // The first three tracks each lack something different: the child, a widget, and a component
  // that takes sprite names. The messages count tracks from 0.
  Use(OneClip(R"({"length": 1, "loop": true, "tracks": [
      {"path": "Nobody/Here", "property": "position.x", "keys": [{"t": 0, "v": 1}]},
      {"property": "alpha", "keys": [{"t": 0, "v": 1}]},
      {"property": "sprite", "keys": [{"t": 0, "v": "a"}]},
      {"property": "position.y", "keys": [{"t": 0, "v": 0}, {"t": 1, "v": 1}]}]})"));
  // 1.5 s, so the clip wraps once and y ends at 0.5. The single messages show that neither a new
  // frame nor a new pass reports a miss again.
  Frames(6);
  EXPECT_FLOAT_EQ(obj->LocalPosition().y, 0.5f);
  EXPECT_EQ(log.Count("clip 'c' track 0: no child 'Nobody/Here'"), 1u);
  EXPECT_EQ(log.Count("clip 'c' track 1: 'player' has no widget"), 1u);
  EXPECT_EQ(log.Count("clip 'c' track 2: 'player' has no component showing a sprite by name"), 1u);
}

TEST_F(AnimatorTracks, ChildrenBuiltLaterAreFoundAfterRebind) {
  Use(OneClip(R"({"length": 1, "tracks": [{"path": "Late", "property": "position.x", "keys": [{"t": 0, "v": 4}]}]})"));
  {
    // This frame plays while the track's child does not exist yet, and the capture ends with the
    // block, before the child is created.
    LogCapture log;
    Frames(1);
  }
  SceneObject* late = obj->CreateChild("Late");
  // Makes the animator look up its targets again, which gives the track the child it could not
  // find before. With a single key the value is 4 at whatever time the clip is.
  anim->Rebind();
  Frames(1);
  EXPECT_FLOAT_EQ(late->LocalPosition().x, 4.0f);
}

TEST_F(AnimatorTracks, WidgetAlphaColourAndDepth) {
  auto* w = obj->AddComponent<Widget>();
  // The panel has a different component, yet the same property names "alpha" and "depth" are used
  // for it: the tracks write to whichever of the two the target has.
  SceneObject* panelObj = obj->CreateChild("Panel");
  auto* panel = panelObj->AddComponent<WidgetPanel>();
  Use(OneClip(R"({"length": 1, "tracks": [
      {"property": "alpha", "keys": [{"t": 0, "v": 1}, {"t": 1, "v": 0}]},
      {"property": "depth", "keys": [{"t": 0, "v": 2}, {"t": 1, "v": 6}]},
      {"path": "Panel", "property": "alpha", "keys": [{"t": 0, "v": 0}, {"t": 1, "v": 1}]},
      {"path": "Panel", "property": "depth", "interp": "step", "keys": [{"t": 0, "v": 1}, {"t": 0.5, "v": 9}]}]})"));
  // The widget's depth is interpolated, 2 + 4 * 0.25 = 3, while the panel's is stepped and holds
  // its first key.
  Frames(1);
  EXPECT_FLOAT_EQ(w->Alpha(), 0.75f);
  EXPECT_EQ(w->Depth(), 3);
  EXPECT_FLOAT_EQ(panel->Alpha(), 0.25f);
  EXPECT_EQ(panel->Depth(), 1);
  // At 0.5 s the widget's depth is halfway at 4, and the panel's jumps to 9 exactly on its key.
  Frames(1);
  EXPECT_FLOAT_EQ(w->Alpha(), 0.5f);
  EXPECT_EQ(w->Depth(), 4);
  EXPECT_EQ(panel->Depth(), 9);

  // A colour track writes all four channels, alpha included.
  Use(OneClip(R"({"length": 1, "tracks": [{"property": "color", "keys": [{"t": 0, "v": [1, 0, 0, 1]},
                                                                         {"t": 1, "v": [0, 1, 0, 0]}]}]})"));
  // The new controller starts again from 0, so this is 0.25 s: red falls to 0.75, green rises to
  // 0.25, and alpha goes from the 0.5 left by the clip before to 0.75.
  Frames(1);
  EXPECT_EQ(w->Color(), glm::vec4(0.75f, 0.25f, 0.0f, 0.75f));
}

// Keeps each name it is given instead of the last one alone, so a write that repeats the current
// value would show up as an extra entry.
struct FakeSprite : Component, SpriteNameTarget {
  const char* TypeName() const override { return "FakeSprite"; }
  void SetAnimatedSpriteName(const std::string& name) override { names.push_back(name); }
  std::vector<std::string> names;
};

TEST_F(AnimatorTracks, SpriteNamesAreWrittenWhenTheyChange) {
  auto* sprite = obj->CreateChild("Star")->AddComponent<FakeSprite>();
  Use(OneClip(R"({"length": 1, "loop": true, "tracks": [{"path": "Star", "property": "sprite",
      "keys": [{"t": 0, "v": "star_off"}, {"t": 0.5, "v": "star_on"}]}]})"));
  // The names are written at 0.25, 0.5, 1.0 and 1.5 s. At 0.75 and 1.25 s the value is unchanged
  // and no write happens.
  Frames(6);  // 1.5 s: off, on, off again on the second pass
  EXPECT_EQ(sprite->names, (std::vector<std::string>{"star_off", "star_on", "star_off", "star_on"}));
  // The state goes back to 0, where the clip says "star_off", so the next frame adds a fifth
  // entry.
  anim->Play("S");  // entering the state writes its value again
  Frames(1);
  EXPECT_EQ(sprite->names.back(), "star_off");
  EXPECT_EQ(sprite->names.size(), 5u);
}

// A stand-in for the field registry: fields by name on one component type.
struct Flipper : Component {
  const char* TypeName() const override { return "Flipper"; }
  float flip = 0.0f;
  int count = 0;
  bool shown = false;
  std::string mood = "calm";
  // Counts the calls to `SetField`, which tells a value written once from the same value written
  // every frame.
  int writes = 0;
};

// `FindField` turns a field name into an opaque handle, and the other two methods take that handle
// back. Here it is the address of a name in a static list, so they must only be given pointers
// that came from `FindField`.
class FakeFieldAccess : public ComponentFieldAccess {
 public:
  const void* FindField(Component& c, const std::string& field, std::string* error) override {
    // Static because the handles point into this vector: they are used long after the call that
    // returned them, and a local list would leave them dangling.
    static const std::vector<std::string> names = {"FlipCoefficient", "Count", "Shown", "Mood"};
    for (const auto& n : names)
      if (n == field && dynamic_cast<Flipper*>(&c)) return &n;
    *error = "no field '" + field + "'";
    // A null handle means failure, and the text put in `error` is what ends up in the animator's
    // log message.
    return nullptr;
  }
  bool GetField(Component& c, const void* field, nlohmann::json* value, std::string*) override {
    // The unchecked cast relies on `FindField`, which hands out a handle only after a
    // `dynamic_cast` has shown the component to be a `Flipper`.
    auto& f = static_cast<Flipper&>(c);
    const auto& name = *static_cast<const std::string*>(field);
    // The assignment also gives the JSON value the type of the member: number, bool or string.
    if (name == "FlipCoefficient") *value = f.flip;
    if (name == "Count") *value = f.count;
    if (name == "Shown") *value = f.shown;
    if (name == "Mood") *value = f.mood;
    return true;
  }
  bool SetField(Component& c, const void* field, const nlohmann::json& value, std::string*) override {
    auto& f = static_cast<Flipper&>(c);
    const auto& name = *static_cast<const std::string*>(field);
    // Counted before the value is looked at, so a write that changes nothing counts as well.
    ++f.writes;
    // `get` throws if the JSON value cannot be converted to the type asked for, such as a string
    // to a float, so the value has to match the field.
    if (name == "FlipCoefficient") f.flip = value.get<float>();
    if (name == "Count") f.count = value.get<int>();
    if (name == "Shown") f.shown = value.get<bool>();
    if (name == "Mood") f.mood = value.get<std::string>();
    return true;
  }
};

struct AnimatorFieldTracks : AnimatorFixture {
  FakeFieldAccess access;
  // Runs while the fixture is being constructed, after its base, so `obj` has to be ready by then;
  // `SetUp` would be too late for it.
  Flipper* flipper = obj->AddComponent<Flipper>();
  void SetUp() override { SetComponentFieldAccess(&access); }
  // The engine was given the address of a member of this fixture, which dies with the test, so it
  // has to be taken back before the next test runs.
  void TearDown() override { SetComponentFieldAccess(nullptr); }
};

TEST_F(AnimatorFieldTracks, RegistryFieldsOfEveryType) {
  Use(OneClip(R"({"length": 1, "tracks": [
      {"property": "field", "component": "Flipper", "field": "FlipCoefficient", "type": "float",
       "keys": [{"t": 0, "v": 0}, {"t": 1, "v": 2}]},
      {"property": "field", "component": "Flipper", "field": "Count", "type": "int",
       "keys": [{"t": 0, "v": 0}, {"t": 1, "v": 10}]},
      {"property": "field", "component": "Flipper", "field": "Shown", "type": "bool",
       "keys": [{"t": 0, "v": false}, {"t": 0.5, "v": true}]},
      {"property": "field", "component": "Flipper", "field": "Mood", "type": "string",
       "keys": [{"t": 0, "v": "calm"}, {"t": 0.75, "v": "happy"}]}]})"));
  Frames(1);
  EXPECT_FLOAT_EQ(flipper->flip, 0.5f);
  EXPECT_EQ(flipper->count, 3);  // 2.5 rounds away from zero
  EXPECT_FALSE(flipper->shown);
  // The int goes to 5 at 0.5 s and to 8 at 0.75 s, rounded from 7.5. The bool changes on its key
  // at 0.5, the string on its key at 0.75.
  Frames(2);
  EXPECT_FLOAT_EQ(flipper->flip, 1.5f);
  EXPECT_EQ(flipper->count, 8);
  EXPECT_TRUE(flipper->shown);
  EXPECT_EQ(flipper->mood, "happy");
  // Floats every frame (3), the int on each change (3), the bool and string on entry and change (2 each).
  EXPECT_EQ(flipper->writes, 10);
}

TEST_F(AnimatorFieldTracks, UnknownFieldsAndTypeMismatchesAreLoggedAtBinding) {
  LogCapture log;
  // The tracks fail in different ways: a field the access object does not know, a string field in
  // a float track, and a component that is not on the object.
  Use(OneClip(R"({"length": 1, "tracks": [
      {"property": "field", "component": "Flipper", "field": "Nope", "type": "float", "keys": [{"t": 0, "v": 1}]},
      {"property": "field", "component": "Flipper", "field": "Mood", "type": "float", "keys": [{"t": 0, "v": 1}]},
      {"property": "field", "component": "Missing", "field": "X", "type": "int", "keys": [{"t": 0, "v": 1}]}]})"));
  Frames(2);
  EXPECT_EQ(log.Count("track 0: Flipper.Nope: no field 'Nope'"), 1u);
  EXPECT_EQ(log.Count("track 1: Flipper.Mood is not of the track's type"), 1u);
  EXPECT_EQ(log.Count("track 2: 'player' has no component Missing"), 1u);
  // "Mood" was found, so this shows that a track of the wrong type is dropped as a whole and never
  // tries a write.
  EXPECT_EQ(flipper->writes, 0);
}

}  // namespace
