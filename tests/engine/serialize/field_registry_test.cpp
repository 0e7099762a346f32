/*
 * Exercises the type registry by writing and reading component fields as JSON, as plain text and
 * as typed C++ values, and by checking which values are refused and with what message. The fixture
 * gives each test a new scene with a Gadget to write to and a second Gadget at the path
 * Holder/Other for references to point at. Most tests run a table of cases in a loop over that one
 * gadget, so a value set by one row is still there for the next. The registry is reached through
 * Instance() and nothing here resets it between tests, unlike the scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/serialize/type_registry.h"
#include "engine/ui/widget.h"
#include "engine/ui/widget_panel.h"
#include "serialize_test_types.h"

using namespace engine;
using json = nlohmann::json;
using serialize_test::Gadget;
using serialize_test::Mood;
using serialize_test::SubGadget;

namespace {

// The pointers below refer to objects made through `scene` and to a type held by the registry.
// Nothing here deletes them, and they are of use only while the fixture lives.
class FieldRegistryTest : public ::testing::Test {
 protected:
  // Registration comes first because the lookup of Gadget at the end depends on it. A failed
  // ASSERT in SetUp makes Google Test skip the test body, so tests may use `type` without checking
  // it again.
  void SetUp() override {
    serialize_test::RegisterTestTypes();
    holder = scene.CreateObject("Holder");
    // Being a child of Holder makes this object reachable as Holder/Other. It gets a Gadget, so a
    // Peer reference to that path succeeds, while Holder has none and serves as the failing case
    // in the table of wrong values.
    other = scene.CreateObject("Other", holder);
    other->AddComponent<Gadget>();
    gadget = scene.CreateObject("G")->AddComponent<Gadget>();
    type = TypeRegistry::Instance().Find("Gadget");
    ASSERT_NE(type, nullptr);
  }
  // Looks names up on Gadget, which covers inherited fields as well. Tests that need what
  // SubGadget adds, such as Extra, go through that type's own TypeInfo. The message carries the
  // name, since one call site serves many rows.
  const FieldInfo& Field(const std::string& name) {
    const FieldInfo* f = type->FindField(name);
    EXPECT_NE(f, nullptr) << name;
    return *f;
  }

  Scene scene;
  SceneObject* holder = nullptr;
  SceneObject* other = nullptr;
  Gadget* gadget = nullptr;
  const TypeInfo* type = nullptr;
};

// The two values differ where a field has a normal form: the number 5 comes back as the name
// "Cross", upper-case colour digits come back in lower case, and a Level of 99 comes back as 10.
struct RoundTrip {
  const char* field;
  json in;
  json out;  // what Get gives back afterwards
};

TEST_F(FieldRegistryTest, EveryKindSetsByNameAndReadsBack) {
  // In these braces nlohmann::json makes an object when every element is a pair starting with a
  // string, and an array otherwise: {{"$path", "Holder"}} is an object, {"a", "b"} an array.
  // Struct rows give only some members but expect all of them back, so an omitted Count reads as
  // 1. For colours, 0.5 * 255 = 127.5 has no exact byte, hence the numeric form, while {1, 0, 0}
  // gets full alpha and shortens to "#ff0000".
  const std::vector<RoundTrip> cases = {
      {"Flag", true, true},
      {"Count", -42, -42},
      {"Small", 200, 200},
      {"Ratio", 0.25, 0.25},
      {"Ratio", 3, 3.0},  // an integer is a number
      {"Precise", 0.1, 0.1},
      {"Title", "h\u00e9llo", "h\u00e9llo"},
      {"Mood", "Happy", "Happy"},
      {"Mood", 5, "Cross"},
      {"Size", {1.5, -2}, {1.5, -2.0}},
      {"Offset", {1, 2, 3}, {1.0, 2.0, 3.0}},
      {"Tint", {0.5, 0.25, 0, 1}, {0.5, 0.25, 0.0, 1.0}},
      {"Colour", "#336699", "#336699"},
      {"Colour", "#FF800080", "#ff800080"},
      {"Colour", {1, 0, 0}, "#ff0000"},
      {"Colour", {0.5, 0, 1, 1}, {0.5, 0.0, 1.0, 1.0}},  // not a whole byte: stays numeric
      {"Colour", {2, 0, 0, 1}, {2.0, 0.0, 0.0, 1.0}},    // beyond a byte: stays numeric
      {"Numbers", {1, 2, 3}, {1, 2, 3}},
      {"Numbers", json::array(), json::array()},
      {"Words", {"a", "b"}, {"a", "b"}},
      {"Moods", {"Calm", 1}, {"Calm", "Happy"}},
      {"Palette", {"#ff0000", {0, 0, 1, 0.5}}, {"#ff0000", {0.0, 0.0, 1.0, 0.5}}},
      {"Grid", {{1, 2}, json::array(), {3}}, {{1, 2}, json::array(), {3}}},
      {"Slot", {{"Count", 3}}, {{"Image", ""}, {"Count", 3}, {"Positions", json::array()}, {"Target", nullptr}}},
      {"Slots",
       {{{"Image", "Images/a"}, {"Positions", {true, false}}}},
       {{{"Image", "Images/a"}, {"Count", 1}, {"Positions", {true, false}}, {"Target", nullptr}}}},
      {"Tagged",
       {{"Tag", "t"}, {"Count", 2}},
       {{"Image", ""}, {"Count", 2}, {"Positions", json::array()}, {"Target", nullptr}, {"Tag", "t"}}},
      {"Target", {{"$path", "Holder/Other"}}, {{"$path", "Holder/Other"}}},
      {"Target", nullptr, nullptr},
      {"Peer", {{"$path", "Holder/Other"}}, {{"$path", "Holder/Other"}}},
      {"Targets", {{{"$path", "Holder"}}, nullptr}, {{{"$path", "Holder"}}, nullptr}},
      {"Template", "popups/kit.json#confirm", "popups/kit.json#confirm"},
      {"Template", "", nullptr},
      {"Icon", "Images/Things/cat", "Images/Things/cat"},
      {"Sound", "Sounds/words/word_cat", "Sounds/words/word_cat"},
      {"Level", 7, 7},
      {"Level", 99, 10},  // through the setter, which clamps
  };
  // Each row is set, read, then set again from what was read. The second round proves that the
  // normal form is itself valid input and stable, which saving and reloading a field relies on.
  for (const auto& c : cases) {
    std::string error;
    EXPECT_TRUE(Field(c.field).Set(*gadget, c.in, &error)) << c.field << " " << c.in.dump() << ": " << error;
    EXPECT_EQ(Field(c.field).Get(*gadget), c.out) << c.field << " " << c.in.dump();
    // What Get gives, Set takes back unchanged.
    EXPECT_TRUE(Field(c.field).Set(*gadget, Field(c.field).Get(*gadget), &error)) << c.field << ": " << error;
    EXPECT_EQ(Field(c.field).Get(*gadget), c.out) << c.field;
  }
  // These look at the members directly, since Set and Get could agree with each other and still be
  // wrong. Peer was given the path of an object but must hold the Gadget found on it. A
  // std::vector<bool> has no real bool elements to refer to, only proxies, so its contents deserve
  // a check of their own.
  EXPECT_EQ(gadget->peer.Get(), other->GetComponent<Gadget>());
  EXPECT_EQ(gadget->slots.at(0).positions, (std::vector<bool>{true, false}));
}

// `error` is searched for inside the message, so a row may give the whole line or just the part
// that matters.
struct BadValue {
  const char* field;
  json value;
  const char* error;
};

TEST_F(FieldRegistryTest, WrongValuesAreRejectedWithTheFieldPathAndLeaveTheFieldAlone) {
  // Positions inside a value are added to the field name with slashes, counted from 0: in {1, "x",
  // 3, "y"} the faults are at Numbers/1 and Numbers/3, and both are reported in one message,
  // joined by "; ". Limits are tighter than the C++ type: 1e9 fits a float but is refused. Mood 3
  // lies between the members 1 and 5, yet is refused because no member has that value.
  const std::vector<BadValue> cases = {
      {"Flag", "yes", "Gadget.Flag: expected bool, got string"},
      {"Count", 1.5, "Gadget.Count: expected int, got float"},
      {"Count", "3", "Gadget.Count: expected int, got string"},
      {"Small", 300, "Gadget.Small: int 300 out of range"},
      {"Small", -1, "Gadget.Small: int -1 out of range"},
      {"Ratio", "x", "Gadget.Ratio: expected number, got string"},
      {"Ratio", 1e300, "Gadget.Ratio: number 1e+300 is beyond any sane scene value"},
      {"Ratio", 1e9, "Gadget.Ratio: number 1000000000.0 is beyond any sane scene value"},
      {"Size", {0, -1e39}, "Gadget.Size/1: number -1e+39 is beyond any sane scene value"},
      {"Size", {0, -2e6}, "Gadget.Size/1: number -2000000.0 is beyond any sane scene value"},
      {"Title", 3, "Gadget.Title: expected string, got int"},
      {"Mood", "Angry", "Gadget.Mood: 'Angry' is not a member of Mood (Calm, Happy, Cross)"},
      {"Mood", 3, "Gadget.Mood: 3 is not a value of Mood"},
      {"Mood", true, "Gadget.Mood: expected Mood (name or int), got bool"},
      {"Size", {1}, "Gadget.Size: expected an array of 2 numbers, got an array of 1"},
      {"Offset", {1, "a", 3}, "Gadget.Offset/1: expected number, got string"},
      {"Colour", "#12345", "Gadget.Colour: expected colour \"#rrggbb\" or \"#rrggbbaa\", got \"#12345\""},
      {"Colour", "#gg0000", "expected colour"},
      {"Colour", true, "Gadget.Colour: expected colour"},
      {"Numbers", {1, "x", 3, "y"}, "Gadget.Numbers/1: expected int, got string; Gadget.Numbers/3: expected int, got string"},
      {"Moods", {"Calm", "Sad"}, "Gadget.Moods/1: 'Sad' is not a member of Mood"},
      {"Slots", {{{"Cnt", 1}}}, "Gadget.Slots/0/Cnt: unknown field 'Cnt' of Slot"},
      {"Slot", 3, "Gadget.Slot: expected object of Slot fields, got int"},
      {"Slot", {{"Positions", {1}}}, "Gadget.Slot/Positions/0: expected bool, got int"},
      {"Target", "Other", "Gadget.Target: expected reference ({\"$ref\": id} or null), got string"},
      {"Target", {{"$ref", "x"}}, "Gadget.Target: reference 'x' by id needs a scene file"},
      {"Target", {{"$path", "Nope"}}, "Gadget.Target: no object at path 'Nope'"},
      {"Peer", {{"$path", "Holder"}}, "Gadget.Peer: expected a reference to a Gadget, the object 'Holder' has none"},
      {"Template", 5, "Gadget.Template: expected template"},
      {"Template", "#confirm", "Gadget.Template: template '#confirm' refers into its own file"},
      {"Template", "kit.json#", "Gadget.Template: template 'kit.json#' names no subtree after '#'"},
      {"Icon", "../secret", "Gadget.Icon: asset path '../secret' leaves the resources folder"},
      {"Icon", "/etc/passwd", "leaves the resources folder"},
      {"Sound", "a/../../b", "Gadget.Sound: asset path 'a/../../b' leaves the resources folder"},
      {"Sound", "a\\..\\..\\b", "leaves the resources folder"},
      {"Icon", "C:/Windows/x", "leaves the resources folder"},
      {"Icon", 1, "Gadget.Icon: expected asset path, got int"},
      {"Doubled", 3, "Gadget.Doubled: field 'Doubled' of Gadget is read-only"},
  };
  // The value is read before and after, so a list that is partly good must not be partly stored:
  // the 1 and 3 of {1, "x", 3, "y"} may not reach Numbers.
  for (const auto& c : cases) {
    const json before = Field(c.field).Get(*gadget);
    std::string error;
    EXPECT_FALSE(Field(c.field).Set(*gadget, c.value, &error)) << c.field << " " << c.value.dump();
    EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error << "\nwant: " << c.error;
    EXPECT_EQ(Field(c.field).Get(*gadget), before) << c.field << " changed by a rejected value";
  }
}

TEST_F(FieldRegistryTest, SetFromStringTakesTextTheWaySettingsWriteIt) {
  struct Case {
    const char* field;
    const char* text;
    json expected;
  };
  // How the text is read depends on the kind of field. Title keeps "42" as a string although it
  // would parse as a number, while Mood takes "5" as the number and ends up as Cross. A colour may
  // be bare hex text or a JSON array.
  const std::vector<Case> cases = {
      {"Count", "12", 12},
      {"Title", "plain text, not JSON", "plain text, not JSON"},
      {"Title", "42", "42"},
      {"Mood", "Happy", "Happy"},
      {"Mood", "5", "Cross"},
      {"Colour", "#ff000080", "#ff000080"},
      {"Colour", "[0, 1, 0]", "#00ff00"},
      {"Size", "[1, 2]", {1.0, 2.0}},
      {"Flag", "true", true},
      {"Icon", "Images/x", "Images/x"},
      {"Template", "kit.json#a", "kit.json#a"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_TRUE(Field(c.field).SetFromString(*gadget, c.text, &error)) << c.field << " '" << c.text << "': " << error;
    EXPECT_EQ(Field(c.field).Get(*gadget), c.expected) << c.field;
  }
  // Text that cannot be read for the kind is quoted in the message. For an enum, such text is
  // tried as a member name, so the complaint is about the name instead.
  std::string error;
  EXPECT_FALSE(Field("Count").SetFromString(*gadget, "abc", &error));
  EXPECT_NE(error.find("Gadget.Count: 'abc' is not a int value"), std::string::npos) << error;
  EXPECT_FALSE(Field("Mood").SetFromString(*gadget, "Sulky", &error));
  EXPECT_NE(error.find("'Sulky' is not a member of Mood"), std::string::npos) << error;
}

TEST_F(FieldRegistryTest, DerivedTypesInheritBaseFieldsInBaseFirstOrder) {
  const TypeInfo* sub = TypeRegistry::Instance().Find("SubGadget");
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->Base(), type);
  EXPECT_TRUE(sub->IsA(*type));
  EXPECT_FALSE(type->IsA(*sub));

  auto* s = scene.CreateObject("S")->AddComponent<SubGadget>();
  EXPECT_EQ(TypeRegistry::Instance().Of(*s), sub);
  EXPECT_EQ(TypeRegistry::Instance().Of(*gadget), type);

  // The field is found through SubGadget but still belongs to Gadget: one FieldInfo serves the
  // base and all types derived from it, and must therefore accept a SubGadget as its target.
  const FieldInfo* count = sub->FindField("Count");
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(&count->Owner(), type);
  EXPECT_TRUE(count->Set(*s, 9));
  EXPECT_EQ(s->count, 9);
  EXPECT_TRUE(sub->FindField("Extra")->Set(*s, "x"));
  EXPECT_EQ(s->extra, "x");
  EXPECT_TRUE(sub->FindField("Enabled")->Set(*s, false));
  EXPECT_FALSE(s->Enabled());

  // The base comes first at each level: Enabled precedes Flag, the first of Gadget's own fields,
  // and Extra from SubGadget closes the list. The size is asserted because the indexing below
  // needs it.
  const auto fields = sub->Fields();
  ASSERT_GE(fields.size(), 3u);
  EXPECT_EQ(fields.front()->Name(), "Enabled");
  EXPECT_EQ(fields[1]->Name(), "Flag");
  EXPECT_EQ(fields.back()->Name(), "Extra");

  // A field of one type set on an unrelated component is refused, not reinterpreted.
  auto* w = scene.CreateObject("W")->AddComponent<Widget>();
  std::string error;
  EXPECT_FALSE(count->Set(*w, 1, &error));
  EXPECT_NE(error.find("Gadget.Count: the component is a Widget"), std::string::npos) << error;
  EXPECT_EQ(sub->FindField("Nope"), nullptr);
}

TEST_F(FieldRegistryTest, KindsFollowTheCppType) {
  struct Case {
    const char* field;
    FieldKind kind;
    FieldKind element;
  };
  // For a plain field the element kind equals the kind. For a list it is the innermost one, so
  // Grid, a list of lists of int, reports Int and not List.
  const std::vector<Case> cases = {
      {"Flag", FieldKind::Bool, FieldKind::Bool},         {"Small", FieldKind::Int, FieldKind::Int},
      {"Ratio", FieldKind::Float, FieldKind::Float},      {"Precise", FieldKind::Double, FieldKind::Double},
      {"Mood", FieldKind::Enum, FieldKind::Enum},         {"Size", FieldKind::Vec2, FieldKind::Vec2},
      {"Tint", FieldKind::Vec4, FieldKind::Vec4},         {"Colour", FieldKind::Color, FieldKind::Color},
      {"Palette", FieldKind::List, FieldKind::Color},     {"Moods", FieldKind::List, FieldKind::Enum},
      {"Grid", FieldKind::List, FieldKind::Int},          {"Slot", FieldKind::Struct, FieldKind::Struct},
      {"Target", FieldKind::ObjectRef, FieldKind::ObjectRef}, {"Peer", FieldKind::ComponentRef, FieldKind::ComponentRef},
      {"Template", FieldKind::TemplateRef, FieldKind::TemplateRef}, {"Icon", FieldKind::Asset, FieldKind::Asset},
      {"Sound", FieldKind::Asset, FieldKind::Asset},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Field(c.field).Kind(), c.kind) << c.field;
    EXPECT_EQ(Field(c.field).ElementKind(), c.element) << c.field;
  }
  // Compared by pointer: a field must lead to the very entry the registry holds, not to a copy of
  // it.
  EXPECT_EQ(Field("Moods").Enum(), TypeRegistry::Instance().FindEnum("Mood"));
  EXPECT_EQ(Field("Slots").ElementType(), TypeRegistry::Instance().Find("Slot"));
  EXPECT_EQ(Field("Peer").ElementType(), type);
  EXPECT_TRUE(Field("Doubled").IsReadOnly());
  EXPECT_TRUE(TypeRegistry::Instance().Check().empty());
}

// Lookup by name and by C++ type must reach the same entry. An unknown name gives an empty
// optional, an unknown number a null pointer; 2 is used because it falls in the gap between Happy
// (1) and Cross (5).
TEST_F(FieldRegistryTest, EnumReflectionByNameAndValue) {
  const EnumInfo* mood = TypeRegistry::Instance().FindEnum("Mood");
  ASSERT_NE(mood, nullptr);
  EXPECT_EQ(TypeRegistry::Instance().FindEnum<Mood>(), mood);
  EXPECT_EQ(mood->ValueOf("Cross"), 5);
  EXPECT_EQ(mood->ValueOf("cross"), std::nullopt);  // names are exact
  ASSERT_NE(mood->NameOf(1), nullptr);
  EXPECT_EQ(*mood->NameOf(1), "Happy");
  EXPECT_EQ(mood->NameOf(2), nullptr);
  EXPECT_EQ(EnumFromName<Mood>("Happy"), Mood::Happy);
  EXPECT_EQ(EnumFromName<Mood>("Nope"), std::nullopt);
  EXPECT_EQ(EnumToName(Mood::Cross), "Cross");
  EXPECT_EQ(EnumToName(Pivot::TopLeft), "TopLeft");
  EXPECT_EQ(EnumFromName<PanelClipping>("Rect"), PanelClipping::Rect);
}

TEST_F(FieldRegistryTest, TypedAccessNeedsTheExactValueType) {
  const FieldInfo& ratio = Field("Ratio");
  EXPECT_TRUE(ratio.SetValue(*gadget, 0.75f));
  EXPECT_EQ(gadget->ratio, 0.75f);
  EXPECT_EQ(ratio.GetValue<float>(*gadget), 0.75f);
  EXPECT_TRUE(Field("Offset").SetValue(*gadget, glm::vec3(1, 2, 3)));
  EXPECT_EQ(gadget->offset, glm::vec3(1, 2, 3));
  EXPECT_TRUE(Field("Level").SetValue(*gadget, 50));  // still through the setter
  EXPECT_EQ(gadget->Level(), 10);

  // Declared before the calls that must fail, so that their log lines are caught. These calls take
  // no error string, and the reason shows up only in the log.
  LogCapture log;
  EXPECT_FALSE(ratio.SetValue(*gadget, 0.5));  // a double is not a float
  EXPECT_EQ(gadget->ratio, 0.75f);
  EXPECT_EQ(ratio.GetValue<int>(*gadget), std::nullopt);
  // Doubled is computed from count, so 20 after the refused write shows that neither the field nor
  // the count behind it took the 4.
  gadget->count = 10;
  EXPECT_FALSE(Field("Doubled").SetValue(*gadget, 4));
  EXPECT_EQ(Field("Doubled").GetValue<int>(*gadget), 20);
  EXPECT_TRUE(log.Contains("FieldInfo::SetValue: Gadget.Ratio holds a float"));
}

TEST_F(FieldRegistryTest, EngineWidgetsAreRegistered) {
  auto& r = TypeRegistry::Instance();
  auto* o = scene.CreateObject("UI");
  auto* panel = o->AddComponent<WidgetPanel>();
  auto* w = o->AddComponent<Widget>();
  ASSERT_NE(r.Of(*w), nullptr);
  EXPECT_EQ(r.Of(*w)->Name(), "Widget");
  EXPECT_EQ(r.Of(*panel)->Name(), "WidgetPanel");

  // SetFields applies a whole object of fields in one call. The colour's last two digits are its
  // alpha: hex 80 is 128, hence 128/255 below.
  std::string error;
  EXPECT_TRUE(r.Of(*w)->SetFields(
      *w, {{"Width", 1}, {"MinWidth", 1}, {"Height", 40}, {"Depth", 3}, {"Pivot", "TopLeft"}, {"Color", "#ff000080"}},
      &error))
      << error;
  EXPECT_EQ(w->Width(), 1);  // MinWidth goes first whatever the key order, so Width 1 is not clamped to 2
  EXPECT_EQ(w->Height(), 40);
  EXPECT_EQ(w->Depth(), 3);
  EXPECT_EQ(w->GetPivot(), Pivot::TopLeft);
  EXPECT_FLOAT_EQ(w->Alpha(), 128.0f / 255.0f);
  // Alpha and Color share one stored alpha, so writing 0.25 through the Alpha field must show in
  // Color().
  EXPECT_TRUE(r.Of(*w)->FindField("Alpha")->SetFromString(*w, "0.25"));
  EXPECT_FLOAT_EQ(w->Color().a, 0.25f);
  EXPECT_EQ(r.Of(*w)->GetFields(*w)["Pivot"], "TopLeft");

  EXPECT_TRUE(r.Of(*panel)->SetFields(*panel, {{"Clipping", "Rect"}, {"ClipCenter", {1, 2}}, {"ClipSize", {30, 40}}}, &error))
      << error;
  EXPECT_EQ(panel->Clipping(), PanelClipping::Rect);
  EXPECT_EQ(panel->ClipCenter(), glm::vec2(1, 2));
  EXPECT_EQ(panel->ClipSize(), glm::vec2(30, 40));

  auto* source = o->AddComponent<AudioSource>();
  EXPECT_TRUE(r.Of(*source)->SetFields(*source, {{"Volume", 0.5}, {"Loop", true}, {"PlayOnEnable", true}}, &error))
      << error;
  EXPECT_FLOAT_EQ(source->Volume(), 0.5f);
  EXPECT_TRUE(source->Loop());
  EXPECT_TRUE(source->PlayOnEnable());
}

TEST_F(FieldRegistryTest, SecondRegistrationOfANameIsRejected) {
  LogCapture log;
  auto& r = TypeRegistry::Instance();
  // A refused registration still returns something that Field can be chained on, and that field
  // must not land on the existing Gadget. The enum is tried with one member, so a count of 3
  // afterwards proves that the first list was kept.
  r.RegisterComponent<SubGadget, Gadget>("Gadget").Field("Intruder", &SubGadget::extra);
  r.RegisterEnum<Mood>("Mood", {{"Only", Mood::Calm}});
  EXPECT_TRUE(log.Contains("TypeRegistry: Gadget is already registered"));
  EXPECT_TRUE(log.Contains("TypeRegistry: enum Mood is already registered"));
  EXPECT_EQ(r.Find("Gadget")->FindField("Intruder"), nullptr);
  EXPECT_EQ(r.Find("Gadget")->CppType(), std::type_index(typeid(Gadget)));
  EXPECT_EQ(r.FindEnum("Mood")->Members().size(), 3u);
}

// With no error string to fill, the message goes to the log with the function's name in front, so
// a caller that ignores the result still leaves a trace.
TEST_F(FieldRegistryTest, SetWithoutAnErrorOutputLogsTheFault) {
  LogCapture log;
  EXPECT_FALSE(Field("Count").Set(*gadget, "x"));
  EXPECT_TRUE(log.Contains("FieldInfo::Set: Gadget.Count: expected int, got string"));
}

}  // namespace
