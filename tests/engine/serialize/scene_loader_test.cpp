/*
 * Loads scenes from JSON text and files and checks the objects, field values, references and error
 * lines that come out. The fixture points the loader at a scenes folder inside a new temporary
 * directory, where files, includes and templates are looked up; text passed directly is reported
 * as test.json. Gadgets append a line to the fixture's `created` list when they are created, which
 * shows when that happens and what their fields and references held at that moment. A faulty load
 * must return error lines giving file, JSON path and reason, and leave nothing in the scene.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/scene.h"
#include "engine/serialize/scene_loader.h"
#include "engine/serialize/type_registry.h"
#include "engine/ui/widget.h"
#include "engine/ui/widget_panel.h"
#include "serialize_test_types.h"

using namespace engine;
using serialize_test::Gadget;

namespace fs = std::filesystem;

namespace {

// The loader's root and Gadget::createLog are static and shared by all tests in the process, so
// SetUp and TearDown have to set and clear them in pairs.
class SceneLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    serialize_test::RegisterTestTypes();
    // mkdtemp replaces the X characters in place, so it needs a writable buffer, and `pattern`
    // holds the real directory name afterwards.
    std::string pattern = (fs::temp_directory_path() / "scene_loader_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    base = pattern;
    // The root sits one level below the temporary directory. That leaves room for a file outside
    // the root that is still removed with the rest.
    root = base / "scenes";
    fs::create_directories(root);
    SceneLoader::SetRoot(root.string());
    Gadget::createLog = &created;
  }
  // createLog points at a member of this fixture, so it must be cleared before the fixture goes
  // away, or a later Gadget would write into a dead vector. remove_all gets an error_code so that
  // a failed cleanup does not throw.
  void TearDown() override {
    Gadget::createLog = nullptr;
    SceneLoader::SetRoot("");
    std::error_code ec;
    fs::remove_all(base, ec);
  }
  // Makes the folders in between, so tests can write "menus/main.json" directly. The stream is a
  // temporary and is closed at the end of the statement, so the text is on disk before the next
  // call. An existing file is replaced.
  void Write(const std::string& relative, const std::string& text) {
    const fs::path p = root / relative;
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }
  // "test.json" is just a label, and no such file is written. It starts the error lines and
  // completes short template references, so "#popup" becomes "test.json#popup". With no parent
  // given, the objects go under the scene's root.
  LoadResult LoadText(const std::string& text, SceneObject* parent = nullptr) {
    return SceneLoader::LoadFromString(scene, text, "test.json", parent);
  }
  // Gives the empty string for no lines. The result serves both as the text to search for an
  // expected error and as the message of a failed check.
  static std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
  }

  fs::path base;
  fs::path root;
  std::vector<std::string> created;
  // Declared last and so destroyed first, while `created` still exists.
  Scene scene;
};

TEST_F(SceneLoaderTest, BuildsObjectsTransformsAndComponentsAsWritten) {
  // Covers the short forms as well as the full ones: a position of two numbers gets z = 0, a
  // single rotation of 90 turns about z, and a single scale of 2 applies to all three axes.
  auto result = LoadText(R"({
    "objects": [
      {"name": "Menu", "layer": 5, "position": [1, 2], "rotation": 90, "scale": 2,
       "components": [{"type": "WidgetPanel", "fields": {"Depth": 4, "Clipping": "Rect"}}],
       "children": [
         {"name": "Title", "position": [0, 3, 1], "rotation": [10, 20, 30], "scale": [1, 2, 3],
          "components": [{"type": "Widget", "fields": {"Width": 300, "Pivot": "Top", "Color": "#00ff00"}}]},
         {"name": "Hidden", "active": false, "layer": 2}
       ]},
      {"name": "Second"}
    ]
  })");
  // Asserted rather than expected, because the lines below index into `objects`, which is empty
  // after a failed load. The other tests do the same.
  ASSERT_TRUE(result.Ok()) << Joined(result.errors);
  ASSERT_EQ(result.objects.size(), 2u);
  SceneObject* menu = result.objects[0];
  EXPECT_EQ(menu->Name(), "Menu");
  EXPECT_EQ(menu->Parent(), scene.Root());
  EXPECT_EQ(menu->Layer(), 5);
  EXPECT_EQ(menu->LocalPosition(), glm::vec3(1, 2, 0));
  EXPECT_EQ(menu->LocalEulerAngles(), glm::vec3(0, 0, 90));
  EXPECT_EQ(menu->LocalScale(), glm::vec3(2));
  ASSERT_NE(menu->GetComponent<WidgetPanel>(), nullptr);
  EXPECT_EQ(menu->GetComponent<WidgetPanel>()->Depth(), 4);
  EXPECT_EQ(menu->GetComponent<WidgetPanel>()->Clipping(), PanelClipping::Rect);

  SceneObject* title = menu->Find("Title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->Layer(), 5);  // no layer given: the parent's
  EXPECT_EQ(title->LocalPosition(), glm::vec3(0, 3, 1));
  EXPECT_EQ(title->LocalEulerAngles(), glm::vec3(10, 20, 30));
  EXPECT_EQ(title->LocalScale(), glm::vec3(1, 2, 3));
  auto* w = title->GetComponent<Widget>();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Width(), 300);
  EXPECT_EQ(w->GetPivot(), Pivot::Top);
  // Six hex digits leave the alpha at 1: "#00ff00" becomes (0, 1, 0, 1).
  EXPECT_EQ(w->Color(), glm::vec4(0, 1, 0, 1));
  EXPECT_TRUE(title->ActiveInHierarchy());

  SceneObject* hidden = menu->Find("Hidden");
  ASSERT_NE(hidden, nullptr);
  EXPECT_FALSE(hidden->ActiveSelf());
  EXPECT_EQ(hidden->Layer(), 2);
  EXPECT_EQ(result.objects[1]->Name(), "Second");
  EXPECT_EQ(menu->SiblingIndex(), 0u);
}

TEST_F(SceneLoaderTest, ReferencesResolveByIdToObjectsAndComponents) {
  // Ids of objects and components live in one set, and a reference may name something further
  // down: A points to "b" and "wb" before either has been read. References can therefore be filled
  // in only once all the objects exist. The one in Slots checks that this also reaches into a
  // struct inside a list.
  auto result = LoadText(R"({
    "objects": [
      {"name": "A", "id": "a", "components": [
        {"type": "Gadget", "id": "ga", "fields": {
          "Target": {"$ref": "b"},
          "Peer": {"$ref": "b"},
          "AnyComponent": {"$ref": "wb"},
          "Targets": [{"$ref": "a"}, null, {"$ref": "b"}],
          "Slots": [{"Target": {"$ref": "wb"}}]
        }}]},
      {"name": "B", "id": "b", "components": [
        {"type": "Widget", "id": "wb"},
        {"type": "Gadget", "fields": {"Peer": {"$ref": "ga"}}}]}
    ]
  })");
  ASSERT_TRUE(result.Ok()) << Joined(result.errors);
  SceneObject* a = result.objects[0];
  SceneObject* b = result.objects[1];
  auto* ga = a->GetComponent<Gadget>();
  auto* gb = b->GetComponent<Gadget>();
  EXPECT_EQ(ga->target.Get(), b);
  EXPECT_EQ(ga->peer.Get(), gb);  // an object id given to a component reference: its component of that type
  EXPECT_EQ(ga->anyComponent.Get(), b->GetComponent<Widget>());
  // A null in a list keeps its place as an empty reference, so the later entries do not move up.
  ASSERT_EQ(ga->targets.size(), 3u);
  EXPECT_EQ(ga->targets[0].Get(), a);
  EXPECT_FALSE(ga->targets[1]);
  EXPECT_EQ(ga->targets[2].Get(), b);
  EXPECT_EQ(ga->slots.at(0).target.Get(), b->GetComponent<Widget>());
  EXPECT_EQ(gb->peer.Get(), ga);  // a reference back to an earlier object
}

TEST_F(SceneLoaderTest, FieldsAreSetBeforeOnCreateAndReferencesAreLive) {
  auto result = LoadText(R"({
    "objects": [
      {"name": "P", "components": [{"type": "Gadget", "fields": {"Count": 5, "Peer": {"$ref": "c"}}}],
       "children": [
         {"name": "C", "components": [{"type": "Gadget", "id": "c", "fields": {"Count": 6, "Target": {"$ref": "late"}}}]},
         {"name": "Off", "active": false, "components": [{"type": "Gadget", "fields": {"Count": 7}}]}
       ]},
      {"name": "Late", "id": "late", "active": false}
    ]
  })");
  ASSERT_TRUE(result.Ok()) << Joined(result.errors);
  // The list gives both order and state. P is created before its child C, and its Peer already
  // points to C at that time. C's Target is set although Late comes last in the file and is
  // inactive. Off is absent because it is inactive.
  EXPECT_EQ(created, (std::vector<std::string>{"P: count=5 peer=C target=none", "C: count=6 peer=none target=Late"}));
  // Cleared so that the next check sees just what the activation causes. Count 7 was stored during
  // the load and must still be there when creation finally happens.
  created.clear();
  result.objects[0]->Find("Off")->SetActive(true);
  EXPECT_EQ(created, (std::vector<std::string>{"Off: count=7 peer=none target=none"}));
  // Disabled in the file: created on activation as usual, but not enabled.
  auto again = LoadText(R"({"objects": [{"name": "D", "components": [{"type": "Gadget", "fields": {"Enabled": false}}]}]})");
  ASSERT_TRUE(again.Ok()) << Joined(again.errors);
  EXPECT_FALSE(again.objects[0]->GetComponent<Gadget>()->Enabled());
}

// X is active by its own flag, but not in the hierarchy, because the parent is asleep. The load
// must follow the hierarchy and put off creation until the parent wakes, with the field values
// kept until then.
TEST_F(SceneLoaderTest, AnInactiveParentKeepsTheBuildAsleep) {
  SceneObject* sleeping = scene.CreateObject("Sleeping");
  sleeping->SetActive(false);
  auto result = LoadText(R"({"objects": [{"name": "X", "components": [{"type": "Gadget", "fields": {"Count": 1}}]}]})",
                         sleeping);
  ASSERT_TRUE(result.Ok()) << Joined(result.errors);
  EXPECT_TRUE(created.empty());
  EXPECT_TRUE(result.objects[0]->ActiveSelf());
  sleeping->SetActive(true);
  EXPECT_EQ(created, (std::vector<std::string>{"X: count=1 peer=none target=none"}));
}

// `what` names the row in failure messages, since the JSON text alone is hard to recognise.
struct BadFile {
  const char* what;
  const char* text;
  const char* error;  // a whole error line, or a fragment of it
};

TEST_F(SceneLoaderTest, ErrorsNameTheFileAndJsonPathAndNothingIsBuilt) {
  // Paths count from 0, so the fault in the third object is at /objects/2. The truncated text is
  // 25 characters long, which puts the parse error at column 26, one past its end. 1e39 is too big
  // for a float, while 1e38 would fit and is still refused. Templates are checked during the load
  // even if nothing uses them, and each on its own: an id of the scene outside is unknown inside
  // one.
  const std::vector<BadFile> cases = {
      {"unknown type", R"({"objects": [{"components": [{"type": "Wdget"}]}]})",
       "test.json: /objects/0/components/0/type: unknown component type 'Wdget'"},
      {"struct as component", R"({"objects": [{"components": [{"type": "Slot"}]}]})",
       "test.json: /objects/0/components/0/type: unknown component type 'Slot'"},
      {"bare component", R"({"objects": [{"components": [{"type": "Component"}]}]})",
       "test.json: /objects/0/components/0/type: component type 'Component' cannot be created by name"},
      {"missing type", R"({"objects": [{"components": [{"fields": {}}]}]})",
       "test.json: /objects/0/components/0/type: missing component type"},
      {"unknown field", R"({"objects": [{"components": [{"type": "Widget", "fields": {"Dept": 1}}]}]})",
       "test.json: /objects/0/components/0/fields/Dept: unknown field 'Dept' of Widget"},
      {"wrong int", R"({"objects": [{}, {}, {"components": [{"type": "Widget", "fields": {"Depth": "3"}}]}]})",
       "test.json: /objects/2/components/0/fields/Depth: expected int, got string"},
      {"wrong enum", R"({"objects": [{"components": [{"type": "Widget", "fields": {"Pivot": "Middle"}}]}]})",
       "test.json: /objects/0/components/0/fields/Pivot: 'Middle' is not a member of Pivot"},
      {"wrong colour", R"({"objects": [{"components": [{"type": "Widget", "fields": {"Color": "red"}}]}]})",
       "test.json: /objects/0/components/0/fields/Color: expected colour"},
      {"nested child", R"({"objects": [{"children": [{}, {"components": [{"type": "Gadget", "fields": {"Count": true}}]}]}]})",
       "test.json: /objects/0/children/1/components/0/fields/Count: expected int, got bool"},
      {"list element", R"({"objects": [{"components": [{"type": "Gadget", "fields": {"Slots": [{}, {"Count": "x"}]}}]}]})",
       "test.json: /objects/0/components/0/fields/Slots/1/Count: expected int, got string"},
      {"unresolved reference", R"({"objects": [{"components": [{"type": "Gadget", "fields": {"Target": {"$ref": "nobody"}}}]}]})",
       "test.json: /objects/0/components/0/fields/Target: unresolved reference 'nobody'"},
      {"reference of the wrong type",
       R"({"objects": [{"components": [{"type": "Widget", "id": "w"}, {"type": "Gadget", "fields": {"Peer": {"$ref": "w"}}}]}]})",
       "test.json: /objects/0/components/1/fields/Peer: expected a reference to a Gadget, it names a Widget"},
      {"object reference to a component",
       R"({"objects": [{"components": [{"type": "Gadget", "id": "g", "fields": {"Target": {"$ref": "g"}}}]}]})",
       "test.json: /objects/0/components/0/fields/Target: expected a reference to an object, it names a component"},
      {"reference id not a string", R"({"objects": [{"components": [{"type": "Gadget", "fields": {"Target": {"$ref": 3}}}]}]})",
       "test.json: /objects/0/components/0/fields/Target/$ref: expected id string, got int"},
      {"duplicate id", R"({"objects": [{"id": "a"}, {"id": "a"}]})", "test.json: /objects/1/id: duplicate id 'a'"},
      {"empty id", R"({"objects": [{"id": ""}]})", "test.json: /objects/0/id: expected a non-empty id string"},
      {"unknown object key", R"({"objects": [{"nmae": "x"}]})", "test.json: /objects/0/nmae: unknown key"},
      {"unknown component key", R"({"objects": [{"components": [{"type": "Widget", "feilds": {}}]}]})",
       "test.json: /objects/0/components/0/feilds: unknown key"},
      {"fields not an object", R"({"objects": [{"components": [{"type": "Widget", "fields": [1]}]}]})",
       "test.json: /objects/0/components/0/fields: expected object of Widget fields, got array"},
      {"name not a string", R"({"objects": [{"name": 3}]})", "test.json: /objects/0/name: expected string, got int"},
      {"active not a bool", R"({"objects": [{"active": 1}]})", "test.json: /objects/0/active: expected bool, got int"},
      {"layer not an int", R"({"objects": [{"layer": 1.5}]})", "test.json: /objects/0/layer: expected int, got float"},
      {"layer an unknown name", R"({"objects": [{"layer": "3DObjects"}]})",
       "test.json: /objects/0/layer: expected int, got string"},
      {"layer name in the wrong case", R"({"objects": [{"layer": "ui"}]})",
       "test.json: /objects/0/layer: expected int, got string"},
      {"bad position", R"({"objects": [{"position": [1]}]})",
       "test.json: /objects/0/position: expected [x, y] or [x, y, z], got an array of 1 values"},
      {"position out of float range", R"({"objects": [{"position": [1, 1e39]}]})",
       "test.json: /objects/0/position/1: number 1e+39 is beyond any sane scene value"},
      {"position far beyond any screen", R"({"objects": [{"position": [1e38, 0]}]})",
       "test.json: /objects/0/position/0: number 1e+38 is beyond any sane scene value"},
      {"scale element not a number", R"({"objects": [{"scale": [1, "2"]}]})",
       "test.json: /objects/0/scale/1: expected number, got string"},
      {"bad rotation", R"({"objects": [{"rotation": "up"}]})",
       "test.json: /objects/0/rotation: expected [x, y] or [x, y, z] or a number, got string"},
      {"children not an array", R"({"objects": [{"children": {}}]})",
       "test.json: /objects/0/children: expected array, got object"},
      {"object not an object", R"({"objects": [3]})", "test.json: /objects/0: expected object, got int"},
      {"objects not an array", R"({"objects": {}})", "test.json: /objects: expected array, got object"},
      {"unknown top-level key", R"({"object": []})", "test.json: /object: unknown key"},
      {"top level not an object", R"([])", "test.json: /: expected object"},
      {"truncated", R"({"objects": [{"name": "a")", "test.json: parse error at line 1, column 26"},
      {"trailing comma", "{\"objects\": [{},]}", "test.json: parse error"},
      {"garbage", "not json at all", "test.json: parse error"},
      {"empty text", "", "test.json: parse error"},
      {"duplicate key", R"({"objects": [], "objects": []})", "test.json: duplicate key 'objects'"},
      {"missing in-file template", R"({"objects": [{"components": [{"type": "Gadget", "fields": {"Template": "#nope"}}]}]})",
       "test.json: /objects/0/components/0/fields/Template: template 'test.json#nope': no template or object id 'nope'"},
      {"missing template file", R"({"objects": [{"components": [{"type": "Gadget", "fields": {"Template": "nowhere.json"}}]}]})",
       "test.json: /objects/0/components/0/fields/Template: template 'nowhere.json': nowhere.json: cannot open"},
      {"template path leaving the root",
       R"({"objects": [{"components": [{"type": "Gadget", "fields": {"Template": "../x.json"}}]}]})",
       "test.json: /objects/0/components/0/fields/Template: template '../x.json': ../x.json: path leaves the scene root"},
      {"asset path leaving the root", R"({"objects": [{"components": [{"type": "Gadget", "fields": {"Icon": "../../etc/passwd"}}]}]})",
       "test.json: /objects/0/components/0/fields/Icon: asset path '../../etc/passwd' leaves the resources folder"},
      {"fault inside a template", R"({"templates": {"popup": {"components": [{"type": "Gadget", "fields": {"Count": "x"}}]}}})",
       "test.json: /templates/popup/components/0/fields/Count: expected int, got string"},
      {"template referring outside itself",
       R"({"objects": [{"id": "outside"}], "templates": {"t": {"components": [{"type": "Gadget", "fields": {"Target": {"$ref": "outside"}}}]}}})",
       "test.json: /templates/t/components/0/fields/Target: unresolved reference 'outside'"},
  };
  // The capture is made anew for each row, so that a line logged by an earlier row cannot satisfy
  // a later check.
  for (const auto& c : cases) {
    LogCapture log;
    // Counted before the load, since a returned empty list alone would not show objects left
    // behind under the root.
    const size_t before = scene.Root()->ChildCount();
    auto result = LoadText(c.text);
    EXPECT_FALSE(result.Ok()) << c.what;
    EXPECT_TRUE(result.objects.empty()) << c.what;
    EXPECT_EQ(scene.Root()->ChildCount(), before) << c.what << ": something was left in the scene";
    const std::string all = Joined(result.errors);
    EXPECT_NE(all.find(c.error), std::string::npos) << c.what << "\ngot:\n" << all << "want: " << c.error;
    EXPECT_TRUE(log.Contains(c.error)) << c.what << ": errors are logged too";
  }
  // Checked once after the loop, as it holds for all rows together. Several rows have valid
  // components next to the faulty one, and those must not have been created either.
  EXPECT_TRUE(created.empty()) << "a component of a failed load ran OnCreate";
  scene.Tick(0.02f);  // frees what the failed loads destroyed
  // Destroyed components still count until a tick has run, so this check has to come after Tick.
  EXPECT_EQ(scene.LiveComponentCount(), 0u);
}

// Numbers within the magnitude bound can still be nonsense for their field: a size below 0, a
// camera that sees nothing, a font larger than any screen.
TEST_F(SceneLoaderTest, ValuesOutsideTheirFieldsRangeNameTheFileAndField) {
  // Puts one component into the smallest complete file. For "Widget" and {"Width": -5} the text is
  // {"objects": [{"components": [{"type": "Widget", "fields": {"Width": -5}}]}]}.
  auto one = [](const char* type, const char* fields) {
    return std::string(R"({"objects": [{"components": [{"type": ")") + type + R"(", "fields": )" + fields + "}]}]}";
  };
  // The wording of a range tells whether its ends belong to it: "between 0 and 1" takes both,
  // "more than 0 and at most 179" leaves out the 0. Vectors are checked element by element, so a
  // Size of [10, -1, 0] is reported at Size/1. The value is printed in short form, which turns the
  // int 1000000000 into 1e+09.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {one("Widget", R"({"Width": -5})"), "test.json: /objects/0/components/0/fields/Width: value -5 out of range (between 0 and 1e+06)"},
      {one("Widget", R"({"MinHeight": -1})"), "fields/MinHeight: value -1 out of range"},
      {one("Widget", R"({"Alpha": 1.5})"), "fields/Alpha: value 1.5 out of range (between 0 and 1)"},
      {one("Camera", R"({"OrthographicSize": 0})"),
       "test.json: /objects/0/components/0/fields/OrthographicSize: value 0 out of range (more than 0 and at most 1e+06)"},
      {one("Camera", R"({"OrthographicSize": -2})"), "fields/OrthographicSize: value -2 out of range"},
      {one("Camera", R"({"FieldOfView": 180})"), "fields/FieldOfView: value 180 out of range (more than 0 and at most 179)"},
      // An int within int's range and the magnitude bound's reach: only the field's range stops it.
      {one("UiLabel", R"({"FontSize": 1000000000})"), "test.json: /objects/0/components/0/fields/FontSize: value 1e+09 out of range (between 1 and 1000)"},
      {one("UiLabel", R"({"FontSize": 0})"), "fields/FontSize: value 0 out of range"},
      {one("UiLabel", R"({"Width": -3})"), "fields/Width: value -3 out of range", },
      {one("TouchBox", R"({"Size": [10, -1, 0]})"), "test.json: /objects/0/components/0/fields/Size/1: value -1 out of range"},
      {one("WidgetPanel", R"({"ClipSize": [-4, 4]})"), "fields/ClipSize/0: value -4 out of range"},
      {one("BoxCollider2D", R"({"Size": [1, -0.5]})"), "fields/Size/1: value -0.5 out of range"},
  };
  for (const auto& [text, error] : cases) {
    LogCapture log;
    auto result = LoadText(text);
    EXPECT_FALSE(result.Ok()) << text;
    const std::string all = Joined(result.errors);
    EXPECT_NE(all.find(error), std::string::npos) << text << "\ngot:\n" << all << "want: " << error;
  }
  // The edges themselves are fine.
  LogCapture log;
  // Where an end is part of the range it is used itself: 0 and 1, or 179. An OrthographicSize of 0
  // is excluded, so 0.001 checks that a value just above it passes.
  auto fine = LoadText(R"({"objects": [{"components": [{"type": "Widget", "fields": {"Width": 0, "Alpha": 1}},
      {"type": "Camera", "fields": {"OrthographicSize": 0.001, "FieldOfView": 179}},
      {"type": "TouchBox", "fields": {"Size": [0, 0, 0]}}]}]})");
  EXPECT_TRUE(fine.Ok()) << Joined(fine.errors);
}

TEST_F(SceneLoaderTest, EveryFaultIsReportedStructureFirstThenFieldsEachInFileOrder) {
  LogCapture log;
  // The faults are spread so that the two stages can be told apart. Unknown keys and types are
  // found over the whole file before any field is looked at, so the bad type in object 1 comes
  // before the bad Count in object 0. A component of unknown type does not hide the fault in the
  // one after it.
  auto result = LoadText(R"({
    "objects": [
      {"name": "A", "colour": 1, "components": [{"type": "Gadget", "fields": {"Count": "x", "Mood": "Sad"}}]},
      {"name": "B", "components": [{"type": "Nope"}, {"type": "Widget", "fields": {"Depth": 1.5}}]}
    ]
  })");
  // Compares the complete list, so order, wording and the absence of further lines all count.
  EXPECT_EQ(result.errors, (std::vector<std::string>{
                               "test.json: /objects/0/colour: unknown key",
                               "test.json: /objects/1/components/0/type: unknown component type 'Nope'",
                               "test.json: /objects/0/components/0/fields/Count: expected int, got string",
                               "test.json: /objects/0/components/0/fields/Mood: 'Sad' is not a member of Mood (Calm, "
                               "Happy, Cross)",
                               "test.json: /objects/1/components/1/fields/Depth: expected int, got float",
                           }));
}

TEST_F(SceneLoaderTest, NoPrefixOfAValidFileCrashesTheLoader) {
  // Holds one of nearly everything the loader reads, so that the cuts fall inside names, numbers,
  // references, colours, nested lists and templates.
  const std::string valid = R"({"objects": [{"name": "A", "id": "a", "position": [1, 2], "components": [
    {"type": "Gadget", "fields": {"Count": 3, "Target": {"$ref": "a"}, "Palette": ["#ff0000", [0, 1, 0]],
     "Slots": [{"Positions": [true]}], "Template": "#t"}}]}],
    "templates": {"t": {"name": "T"}}})";
  LogCapture log;
  // Starts with the empty text and stops one short of the full length. Each such prefix lacks at
  // least the closing brace, so none is valid JSON. The whole text is loaded after the loop to
  // show that only the cuts were at fault.
  for (size_t n = 0; n < valid.size(); ++n) {
    auto result = LoadText(valid.substr(0, n));
    EXPECT_FALSE(result.Ok()) << "prefix of " << n << " bytes accepted";
  }
  EXPECT_TRUE(LoadText(valid).Ok());
  // Deep enough to exhaust the stack of a parser that recurses without a limit. The expected
  // message shows that a depth limit ends the parse first.
  auto deep = LoadText(std::string(100000, '[') + std::string(100000, ']'));
  ASSERT_FALSE(deep.Ok());
  EXPECT_NE(deep.errors[0].find("nesting deeper than"), std::string::npos) << deep.errors[0];
  // Aims at a second limit, on objects inside objects. 100 children deep means 202 open brackets
  // and braces: two for the file and two for each object. The error must speak of objects and not
  // of the nesting of the text.
  std::string nested = R"({"objects": [)";
  for (int i = 0; i < 100; ++i) nested += R"({"children": [)";
  for (int i = 0; i < 100; ++i) nested += "]}";
  nested += "]}";
  auto tooDeep = LoadText(nested);
  ASSERT_FALSE(tooDeep.Ok());
  EXPECT_NE(Joined(tooDeep.errors).find("objects nested deeper than"), std::string::npos) << Joined(tooDeep.errors);
}

TEST_F(SceneLoaderTest, FilesAreReadBelowTheRootOnly) {
  Write("menus/main.json", R"({"objects": [{"name": "Main"}]})");
  // Written for real, so the paths below that lead to it are refused because of where it is and
  // not because it is missing.
  std::ofstream(base / "outside.json") << R"({"objects": [{"name": "Outside"}]})";

  auto ok = SceneLoader::Load(scene, "menus/main.json");
  ASSERT_TRUE(ok.Ok()) << Joined(ok.errors);
  EXPECT_EQ(ok.objects[0]->Name(), "Main");

  // Different ways out of the root: a leading "..", one hidden behind a valid folder, an absolute
  // path and a backslash as separator. The empty path must be refused too.
  const std::vector<std::string> escaping = {"../outside.json", "menus/../../outside.json",
                                            (base / "outside.json").string(), "..\\outside.json", ""};
  for (const std::string& path : escaping) {
    LogCapture log;
    auto result = SceneLoader::Load(scene, path);
    EXPECT_FALSE(result.Ok()) << path;
    EXPECT_TRUE(log.Contains("SceneLoader: rejected " + path + ": ")) << path;
  }
  EXPECT_EQ(scene.Find("Outside"), nullptr);

  LogCapture log;
  auto missing = SceneLoader::Load(scene, "menus/none.json");
  // A path that is allowed but names no file gets a different message from an escaping one. rfind
  // with position 0 tests only the start of the line, so what follows "cannot open" is left free.
  ASSERT_EQ(missing.errors.size(), 1u);
  EXPECT_EQ(missing.errors[0].rfind("menus/none.json: cannot open", 0), 0u) << missing.errors[0];
}

TEST_F(SceneLoaderTest, EachTemplateCopyResolvesItsReferencesInsideItself) {
  // The card is written with a position and a layer that no copy should keep, so the checks can
  // tell a placed copy from a plain load. Label gives no layer of its own, while Inner asks for
  // layer 4.
  Write("items/card.json", R"({"objects": [
    {"name": "Card", "position": [5, 5, 5], "layer": 9, "components": [
      {"type": "Gadget", "fields": {"Target": {"$ref": "label"}, "Peer": {"$ref": "inner"}, "Count": 2}}],
     "children": [
       {"name": "Label", "id": "label"},
       {"name": "Inner", "layer": 4, "components": [{"type": "Gadget", "id": "inner"}]}]}
  ]})");
  // The parents have different layers, 3 and 7, so a copy that took its layer from the file or
  // from an earlier copy would be noticed.
  SceneObject* left = scene.CreateObject("Left");
  left->SetLayer(3);
  left->SetLocalPosition({10, 0, 0});
  SceneObject* right = scene.CreateObject("Right");
  right->SetLayer(7);

  // With no name after the path, the reference means the file's single top-level object.
  TemplateRef card("items/card.json");
  SceneObject* a = card.Instantiate(left);
  SceneObject* b = card.Instantiate(right);
  SceneObject* c = card.Instantiate(right);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  ASSERT_NE(c, nullptr);
  // Each copy starts at its parent's origin with no rotation and scale 1, and takes the parent's
  // layer in place of the file's 9. Label follows along, and Inner keeps its own 4. The references
  // must stay inside the copy, which matters most for `b` and `c`, since they share a parent.
  for (auto [copy, parent] : {std::pair{a, left}, std::pair{b, right}, std::pair{c, right}}) {
    EXPECT_EQ(copy->Parent(), parent);
    EXPECT_EQ(copy->LocalPosition(), glm::vec3(0));
    EXPECT_EQ(copy->LocalRotation(), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(copy->LocalScale(), glm::vec3(1));
    EXPECT_EQ(copy->Layer(), parent->Layer());
    EXPECT_EQ(copy->Find("Label")->Layer(), parent->Layer());
    EXPECT_EQ(copy->Find("Inner")->Layer(), 4);
    auto* g = copy->GetComponent<Gadget>();
    EXPECT_EQ(g->target.Get(), copy->Find("Label"));
    EXPECT_EQ(g->peer.Get(), copy->Find("Inner")->GetComponent<Gadget>());
  }
  EXPECT_EQ(right->Child(1), c);  // the last child
  // Three copies with two Gadgets each make 6. The first entry is the outer Gadget of the first
  // copy, with its Peer and Target already in place when it is created.
  EXPECT_EQ(created.size(), 6u);
  EXPECT_EQ(created[0], "Card: count=2 peer=Inner target=Label");
}

TEST_F(SceneLoaderTest, TemplatesInTheFileAreInstantiatedByNameOrById) {
  // The two short references are found in different places: "#popup" is an entry under
  // "templates", "#row" is the id of an object in the scene itself. Page comes before both in the
  // text, so neither can depend on having been read already.
  auto result = LoadText(R"({
    "objects": [
      {"name": "Page", "components": [{"type": "Gadget", "fields": {"Template": "#popup"}}], "children": [
        {"name": "Rows", "components": [{"type": "Gadget", "fields": {"Template": "#row"}}], "children": [
          {"name": "Row", "id": "row", "active": false, "components": [{"type": "Gadget", "fields": {"Target": {"$ref": "row"}}}]}
        ]}]}
    ],
    "templates": {
      "popup": {"name": "Popup", "active": false, "components": [{"type": "Gadget", "fields": {"Count": 8, "Target": {"$ref": "ok"}}}],
                "children": [{"name": "Ok", "id": "ok"}]}
    }
  })");
  ASSERT_TRUE(result.Ok()) << Joined(result.errors);
  SceneObject* page = result.objects[0];
  const TemplateRef& popup = page->GetComponent<Gadget>()->templateRef;
  // The file name has been added to the short form. Without it, the reference could not be
  // followed later, when the load is over.
  EXPECT_EQ(popup.ToString(), "test.json#popup");

  // Drops the lines left by loading Page and Rows, so that the next checks see the copies alone.
  created.clear();
  SceneObject* p1 = popup.Instantiate(page);
  SceneObject* p2 = popup.Instantiate(page);
  ASSERT_NE(p1, nullptr);
  ASSERT_NE(p2, nullptr);
  EXPECT_FALSE(p1->ActiveSelf());  // inactive in the file: inactive, not yet created
  EXPECT_TRUE(created.empty());
  p1->SetActive(true);
  // One line and not two: waking the first copy must not wake the second.
  EXPECT_EQ(created, (std::vector<std::string>{"Popup: count=8 peer=none target=Ok"}));
  EXPECT_EQ(p1->GetComponent<Gadget>()->target.Get(), p1->Find("Ok"));
  EXPECT_EQ(p2->GetComponent<Gadget>()->target.Get(), p2->Find("Ok"));

  // A subtree of the scene used as a template: the copy refers to itself, not to the original.
  SceneObject* rows = page->Find("Rows");
  SceneObject* row = rows->GetComponent<Gadget>()->templateRef.Instantiate(rows);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->Name(), "Row");
  // The template refers to its own top object, so the target has to be the new copy itself. The
  // line after it checks that the object called Row under `rows` refers to itself as well.
  EXPECT_EQ(row->GetComponent<Gadget>()->target.Get(), row);
  EXPECT_EQ(rows->Find("Row")->GetComponent<Gadget>()->target.Get(), rows->Find("Row"));
}

TEST_F(SceneLoaderTest, TemplateReferencesAcrossFiles) {
  // Has templates but no "objects", so a file may serve as a mere store of templates for others.
  Write("kit.json", R"({"templates": {"button": {"name": "Button", "components": [{"type": "Widget", "fields": {"Width": 64}}]}}})");
  auto result = LoadText(R"({"objects": [{"name": "Menu", "components": [{"type": "Gadget", "fields": {"Template": "kit.json#button"}}]}]})");
  ASSERT_TRUE(result.Ok()) << Joined(result.errors);
  const TemplateRef& ref = result.objects[0]->GetComponent<Gadget>()->templateRef;
  EXPECT_EQ(ref.File(), "kit.json");
  EXPECT_EQ(ref.Name(), "button");
  SceneObject* button = ref.Instantiate(result.objects[0]);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->GetComponent<Widget>()->Width(), 64);

  // A file with several objects needs a name.
  Write("two.json", R"({"objects": [{"name": "A"}, {"name": "B"}]})");
  std::vector<std::string> errors;
  LogCapture log;
  EXPECT_EQ(SceneLoader::Instantiate(TemplateRef("two.json"), result.objects[0], &errors), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "template 'two.json': the file has 2 top-level objects; name one with '#name'");
  // Errors are appended and the vector is not cleared between calls. An empty reference and a null
  // parent add one line each to the one above, which makes 3.
  EXPECT_EQ(SceneLoader::Instantiate(TemplateRef(), result.objects[0], &errors), nullptr);
  EXPECT_EQ(SceneLoader::Instantiate(ref, nullptr, &errors), nullptr);
  EXPECT_EQ(errors.size(), 3u);
}

TEST_F(SceneLoaderTest, AFaultyTemplateAddsNothingToItsParent) {
  // The fault is in the second component on purpose. The first is valid, and must neither stay
  // under the parent nor be created.
  Write("broken.json", R"({"objects": [{"name": "Broken", "components": [
    {"type": "Gadget", "fields": {"Count": 1}},
    {"type": "Gadget", "fields": {"Target": {"$ref": "gone"}}}]}]})");
  SceneObject* parent = scene.CreateObject("Parent");
  std::vector<std::string> errors;
  LogCapture log;
  EXPECT_EQ(SceneLoader::Instantiate(TemplateRef("broken.json"), parent, &errors), nullptr);
  // The line names the template's own file and a path inside it, so the fault can be found without
  // knowing who asked for the copy.
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "broken.json: /objects/0/components/1/fields/Target: unresolved reference 'gone'"}));
  EXPECT_EQ(parent->ChildCount(), 0u);
  EXPECT_TRUE(created.empty());
  EXPECT_TRUE(log.Contains("SceneLoader: broken.json: /objects/0/components/1/fields/Target"));
}

TEST_F(SceneLoaderTest, ValidateReportsEverythingAndLeavesNoTrace) {
  // One fault among the objects and one in a template that nothing refers to. Both must be
  // reported, the objects first. A Flag of 0 is a fault because numbers are not taken as bools.
  Write("page.json", R"({"objects": [{"name": "P", "components": [{"type": "Widget", "fields": {"Width": "wide"}}]}],
                         "templates": {"t": {"components": [{"type": "Gadget", "fields": {"Flag": 0}}]}}})");
  Write("fine.json", R"({"objects": [{"name": "F", "components": [{"type": "Gadget"}]}]})");
  LogCapture log;
  const auto errors = SceneLoader::Validate(scene, "page.json");
  EXPECT_EQ(errors, (std::vector<std::string>{"page.json: /objects/0/components/0/fields/Width: expected int, got string",
                                              "page.json: /templates/t/components/0/fields/Flag: expected bool, got int"}));
  // A valid file must leave no trace either, so the two checks after this cover both calls.
  EXPECT_TRUE(SceneLoader::Validate(scene, "fine.json").empty());
  EXPECT_EQ(scene.Root()->ChildCount(), 0u);
  EXPECT_TRUE(created.empty());
}

TEST_F(SceneLoaderTest, ReloadingAfterTheCacheIsClearedReadsTheFileAgain) {
  Write("s.json", R"({"objects": [{"name": "First"}]})");
  // at(0) throws on an empty list, so a failed load shows up as a failed test here and not as a
  // read out of bounds.
  EXPECT_EQ(SceneLoader::Load(scene, "s.json").objects.at(0)->Name(), "First");
  Write("s.json", R"({"objects": [{"name": "Second"}]})");
  // The file has changed on disk, but the parsed content is kept by the loader. Code that rewrites
  // scene files at run time has to clear the cache before it sees the change.
  EXPECT_EQ(SceneLoader::Load(scene, "s.json").objects.at(0)->Name(), "First");  // parsed once
  SceneLoader::ClearCache();
  EXPECT_EQ(SceneLoader::Load(scene, "s.json").objects.at(0)->Name(), "Second");
}

}  // namespace

TEST_F(SceneLoaderTest, IncludedFilesShareTheBuildsIdsAndKeepTheirOwnTemplates) {
  // The two pages refer to each other, which works only if the ids of all included files are
  // gathered before references are resolved. Page A also has a template of its own, and a second
  // top-level object.
  Write("pages/a.json", R"({"objects": [
    {"name": "Page A", "id": "page-a", "components": [{"type": "Gadget", "fields": {"Target": {"$ref": "page-b"}, "Template": "#card"}}]},
    {"name": "Hidden", "active": false}],
   "templates": {"card": {"name": "Card"}}})");
  Write("pages/b.json", R"({"objects": [{"name": "Page B", "id": "page-b", "components": [{"type": "Gadget", "fields": {"Target": {"$ref": "page-a"}}}]}]})");
  auto result = LoadText(R"({"objects": [{"name": "App", "children": [
    {"name": "First"}, {"include": "pages/a.json"}, {"include": "pages/b.json"}]}]})");
  ASSERT_TRUE(result.Ok()) << Joined(result.errors);
  SceneObject* app = result.objects[0];
  // An include entry is replaced, in place, by all top-level objects of its file. First is child
  // 0, a.json gives 1 and 2, b.json gives 3.
  ASSERT_EQ(app->ChildCount(), 4u);
  SceneObject* a = app->Child(1);
  SceneObject* b = app->Child(3);
  EXPECT_EQ(a->Name(), "Page A");
  EXPECT_FALSE(app->Child(2)->ActiveSelf());
  EXPECT_EQ(a->GetComponent<Gadget>()->target.Get(), b);
  EXPECT_EQ(b->GetComponent<Gadget>()->target.Get(), a);
  // "#card" names the included file's template, not the including one's.
  EXPECT_EQ(a->GetComponent<Gadget>()->templateRef.File(), "pages/a.json");
}

TEST_F(SceneLoaderTest, IncludeFaultsNameTheIncludedFile) {
  // Including itself would never end, so the loader has to notice the repeat. The first include,
  // from the test's text, is fine, and the fault is reported for the entry inside self.json.
  Write("self.json", R"({"objects": [{"name": "S", "children": [{"include": "self.json"}]}]})");
  Write("bad.json", R"({"objects": [{"name": "Bad", "components": [{"type": "Gadget", "fields": {"Count": "x"}}]}]})");
  Write("dup.json", R"({"objects": [{"name": "D", "id": "same"}]})");
  // Which file is named depends on where the fault lies. If the entry itself is bad, by a missing
  // file, a wrong type, an extra key or a forbidden path, the including file is named. If the
  // content is bad, it is the included one. For the shared id, the second use is the one reported,
  // and that is in dup.json.
  const std::vector<BadFile> cases = {
      {"missing file", R"({"objects": [{"children": [{"include": "none.json"}]}]})", "test.json: /objects/0/children/0/include: none.json: cannot open"},
      {"not a string", R"({"objects": [{"children": [{"include": 3}]}]})", "test.json: /objects/0/children/0/include: expected string, got int"},
      {"extra key", R"({"objects": [{"children": [{"include": "dup.json", "name": "x"}]}]})", "test.json: /objects/0/children/0: an include entry has the one key \"include\""},
      {"leaves the root", R"({"objects": [{"children": [{"include": "../x.json"}]}]})", "test.json: /objects/0/children/0/include: ../x.json: path leaves the scene root"},
      {"includes itself", R"({"objects": [{"children": [{"include": "self.json"}]}]})", "self.json: /objects/0/children/0/include: 'self.json' includes itself"},
      {"fault inside", R"({"objects": [{"children": [{"include": "bad.json"}]}]})", "bad.json: /objects/0/components/0/fields/Count: expected int, got string"},
      {"ids shared", R"({"objects": [{"id": "same", "children": [{"include": "dup.json"}]}]})", "dup.json: /objects/0/id: duplicate id 'same'"},
  };
  for (const auto& c : cases) {
    LogCapture log;
    auto result = LoadText(c.text);
    EXPECT_FALSE(result.Ok()) << c.what;
    EXPECT_TRUE(result.objects.empty()) << c.what;
    EXPECT_NE(Joined(result.errors).find(c.error), std::string::npos) << c.what << ": " << Joined(result.errors);
  }
  // Covers all rows at once: in none of them may the outer objects, which are valid by themselves,
  // stay in the scene.
  EXPECT_EQ(scene.Root()->ChildCount(), 0u);
}

// A layer may be named as the game's scenes name them; the children take their parent's.
TEST_F(SceneLoaderTest, LayersMayBeGivenByName) {
  // The expected numbers come from the engine's constants, so renumbering the layers does not
  // break the test. A misspelt name such as "3DObjects" is covered by the error table above.
  struct Case {
    const char* name;
    int layer;
  } cases[] = {{"Default", layers::Default}, {"UI", layers::Ui}, {"3DObject", layers::Object3D}};
  for (const Case& c : cases) {
    auto result = LoadText(std::string(R"({"objects": [{"name": "Cubes", "layer": ")") + c.name +
                           R"(", "children": [{"name": "Cube"}]}]})");
    ASSERT_TRUE(result.Ok()) << c.name << ": " << Joined(result.errors);
    ASSERT_EQ(result.objects.size(), 1u);
    EXPECT_EQ(result.objects[0]->Layer(), c.layer) << c.name;
    // Cube gives no layer, so it must get the number that its parent's name stood for.
    EXPECT_EQ(result.objects[0]->Find("Cube")->Layer(), c.layer) << c.name;
    EXPECT_EQ(LayerByName(c.name), c.layer);
    scene.Destroy(result.objects[0]);
  }
  // -1 means that no layer has that name. Names are matched by exact case, and the empty string is
  // no layer.
  EXPECT_EQ(LayerByName("3dobject"), -1);
  EXPECT_EQ(LayerByName(""), -1);
}
