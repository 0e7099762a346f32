// Field tracks through the engine's field registry.
#include <gtest/gtest.h>

#include <string>

#include "anim_test_util.h"
#include "engine/log.h"
#include "engine/serialize/type_registry.h"

using namespace engine;
using anim_test::AnimatorFixture;

namespace {

// One member for each value type that a field track can carry. The starting values differ from
// those the clip writes on its first frame, so a field that was never written shows up.
struct PageSheet : Component {
  const char* TypeName() const override { return "AnimTestPageSheet"; }
  float flipCoefficient = 0.0f;
  int frame = 0;
  bool lit = false;
  std::string face = "plain";
};

// `RegisterOnce` leaves this type out. The component can therefore be found on the object while
// the registry knows nothing about its type.
struct Unregistered : Component {
  const char* TypeName() const override { return "AnimTestUnregistered"; }
  float value = 0.0f;
};

// The registry is shared by the whole process and either test may run first or alone, so both call
// this and the static flag turns the second call into a no-op. Clips address fields by the strings
// given here, such as "FlipCoefficient", not by the C++ member names.
void RegisterOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  TypeRegistry::Instance()
      .RegisterComponent<PageSheet>("AnimTestPageSheet")
      .Field("FlipCoefficient", &PageSheet::flipCoefficient)
      .Field("Frame", &PageSheet::frame)
      .Field("Lit", &PageSheet::lit)
      .Field("Face", &PageSheet::face);
}

TEST_F(AnimatorFixture, FieldTracksWriteRegisteredFields) {
  RegisterOnce();
  // The sheet sits on a child, so each track needs "path" to reach it. It exists before `Use`
  // brings in the clip that looks for it.
  auto* sheet = obj->CreateChild("Sheet")->AddComponent<PageSheet>();
  Use(R"({"clips": {"flip": {"length": 1, "tracks": [
      {"path": "Sheet", "property": "field", "component": "AnimTestPageSheet", "field": "FlipCoefficient",
       "type": "float", "keys": [{"t": 0, "v": 0}, {"t": 1, "v": 1}]},
      {"path": "Sheet", "property": "field", "component": "AnimTestPageSheet", "field": "Frame", "type": "int",
       "interp": "step", "keys": [{"t": 0, "v": 1}, {"t": 0.5, "v": 2}]},
      {"path": "Sheet", "property": "field", "component": "AnimTestPageSheet", "field": "Lit", "type": "bool",
       "keys": [{"t": 0, "v": true}]},
      {"path": "Sheet", "property": "field", "component": "AnimTestPageSheet", "field": "Face", "type": "string",
       "keys": [{"t": 0.75, "v": "smile"}]}]}},
    "layers": [{"states": [{"name": "Flip", "clip": "flip"}]}]})");
  Frames(1);
  EXPECT_FLOAT_EQ(sheet->flipCoefficient, 0.25f);
  EXPECT_EQ(sheet->frame, 1);
  EXPECT_TRUE(sheet->lit);
  EXPECT_EQ(sheet->face, "smile");  // before its only key the value holds
  // Now at 0.5 s, exactly on the second "Frame" key: a stepped track takes a key's value at the
  // key's own time, not after it.
  Frames(1);
  EXPECT_FLOAT_EQ(sheet->flipCoefficient, 0.5f);
  EXPECT_EQ(sheet->frame, 2);
}

TEST_F(AnimatorFixture, FieldTracksReportRegistryMisses) {
  RegisterOnce();
  obj->AddComponent<PageSheet>();
  obj->AddComponent<Unregistered>();
  // Opened before `Use`, so that messages are caught whether they come from binding or from
  // playing.
  LogCapture log;
  // Each track gets one stage further before it fails: the type is not registered, the type is
  // known but has no such field, the field exists but holds a string where the track wants an int.
  Use(R"({"clips": {"c": {"length": 1, "tracks": [
      {"property": "field", "component": "AnimTestUnregistered", "field": "Value", "type": "float", "keys": [{"t": 0, "v": 1}]},
      {"property": "field", "component": "AnimTestPageSheet", "field": "Nope", "type": "float", "keys": [{"t": 0, "v": 1}]},
      {"property": "field", "component": "AnimTestPageSheet", "field": "Face", "type": "int", "keys": [{"t": 0, "v": 1}]}]}},
    "layers": [{"states": [{"name": "S", "clip": "c"}]}]})");
  // Two frames together with a count of 1 show that a miss is not reported again on every frame.
  Frames(2);
  EXPECT_EQ(log.Count("track 0: AnimTestUnregistered.Value: the type AnimTestUnregistered is not registered"), 1u);
  EXPECT_EQ(log.Count("track 1: AnimTestPageSheet.Nope: no field 'Nope'"), 1u);
  EXPECT_EQ(log.Count("track 2: AnimTestPageSheet.Face is not of the track's type"), 1u);
}

}  // namespace
