/*
 * Exercises the scene-object helpers that remove children and those that add a child copied from a
 * template. Removal runs against one root with three children. Templates come either from a
 * function, whose copy deliberately starts with an unusual transform and layer so that a reset
 * shows, or from a JSON file loaded through the type registry. The file-based fixture must
 * register the types, set the loader's root and write the file before a test body runs, and it
 * undoes the loader state afterwards.
 */
#include "ui_kit/scene_object_extendet_methods.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "engine/log.h"
#include "engine/scene.h"
#include "engine/serialize/scene_loader.h"
#include "engine/serialize/type_registry.h"
#include "timing/dispatcher_timer.h"
#include "timing/storyboard.h"
#include "timing/timing_types.h"
#include "ui_kit/object_template.h"

using engine::Scene;
using engine::SceneObject;

namespace {

// Clears its object's parent while being torn down, as a page's clean-up might.
class ClearsParentOnDisable : public engine::Component {
 protected:
  // When the parent is already clearing its children, this call re-enters RemoveAllChild on that
  // same parent.
  void OnDisable() override {
    Component::OnDisable();
    SceneObjectExtendetMethods::RemoveAllChild(Owner()->Parent());
  }
};

struct RemoveTest : ::testing::Test {
  // Members initialise in declaration order, so the scene has to come before root, and root before
  // the children that name it. Each test gets a fresh set.
  Scene scene;
  SceneObject* root = scene.CreateObject("root");
  SceneObject* a = scene.CreateObject("a", root);
  SceneObject* b = scene.CreateObject("b", root);
  SceneObject* c = scene.CreateObject("c", root);
};

TEST_F(RemoveTest, RemoveAllChildDetachesAtOnceAndFreesAtTheEndOfTheFrame) {
  // Handles are used because they turn false once their object is destroyed, which can be tested
  // without touching the object itself. They are expected to do so before the Tick below.
  engine::Handle<SceneObject> ha(a), hc(c);
  scene.CreateObject("grandchild", b);
  SceneObjectExtendetMethods::RemoveAllChild(root);
  EXPECT_EQ(root->ChildCount(), 0u);
  EXPECT_FALSE(ha);
  EXPECT_FALSE(hc);
  scene.Tick(0.02f);
  EXPECT_EQ(root->ChildCount(), 0u);
  SceneObjectExtendetMethods::RemoveAllChild(nullptr);
  SceneObjectExtendetMethods::RemoveAllChild(root);  // nothing left: nothing happens
}

TEST_F(RemoveTest, RemoveDestroysOnlyADirectChild) {
  SceneObject* stranger = scene.CreateObject("stranger");
  SceneObject* grandchild = scene.CreateObject("grandchild", a);
  SceneObjectExtendetMethods::Remove(root, stranger);
  SceneObjectExtendetMethods::Remove(root, grandchild);
  // Neither object is a direct child of root: one is outside its subtree, the other two levels
  // down. Both must survive the calls.
  EXPECT_FALSE(stranger->IsDestroyed());
  EXPECT_FALSE(grandchild->IsDestroyed());
  SceneObjectExtendetMethods::Remove(root, b);
  // Three children become two, and the remaining ones keep their order: c moves from index 2 to
  // index 1.
  EXPECT_EQ(root->ChildCount(), 2u);
  EXPECT_EQ(root->Child(0), a);
  EXPECT_EQ(root->Child(1), c);
  SceneObjectExtendetMethods::Remove(nullptr, a);
  SceneObjectExtendetMethods::Remove(root, nullptr);
  EXPECT_EQ(root->ChildCount(), 2u);
}

TEST_F(RemoveTest, ClearingFromInsideADestructionEnds) {
  // The middle child carries the component, so it has a sibling on either side when the nested
  // clearing begins.
  b->AddComponent<ClearsParentOnDisable>();
  SceneObjectExtendetMethods::RemoveAllChild(root);
  EXPECT_EQ(root->ChildCount(), 0u);
  scene.Tick(0.02f);
}

// ---- AddChild

class Marker : public engine::Component {};

// Builds its copy where it likes (below parent, or at the root when told to), away from the origin.
ObjectTemplateRef Offset(bool atRoot) {
  // The flag is captured by value because the template runs after Offset has returned.
  return FunctionTemplate::Make([atRoot](SceneObject* parent) {
    // The function reads its scene from the argument, so it must be handed a real object even
    // where AddChild itself was given a null parent.
    Scene* scene = parent->GetScene();
    SceneObject* copy = scene->CreateObject("copy", atRoot ? nullptr : parent);
    copy->SetLocalPosition(glm::vec3(1.0f, 2.0f, 3.0f));
    copy->SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, 45.0f));
    copy->SetLocalScale(glm::vec3(2.0f));
    copy->SetLayer(7);
    copy->AddComponent<Marker>();
    return copy;
  });
}

struct AddChildCase {
  const char* name;
  // When true, the template ignores the parent it is given, so AddChild has to attach the copy
  // itself.
  bool templateBuildsAtRoot;
  bool worldPositionStays;
};

class AddChildTest : public ::testing::TestWithParam<AddChildCase> {
 protected:
  Scene scene;
  SceneObject* parent = scene.CreateObject("parent");
};

TEST_P(AddChildTest, TheCopyIsParentedAndPlacedAtTheParentsOrigin) {
  parent->SetLayer(3);
  // With the parent at x = 10, keeping the world position (1, 2, 3) of a copy built at the root
  // would give a local (-9, 2, 3). Every case expects local zero instead, so the reset wins over
  // worldPositionStays.
  parent->SetLocalPosition(glm::vec3(10.0f, 0.0f, 0.0f));
  SceneObject* copy = SceneObjectExtendetMethods::AddChild(parent, Offset(GetParam().templateBuildsAtRoot),
                                                           GetParam().worldPositionStays);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Parent(), parent);
  EXPECT_EQ(copy->LocalPosition(), glm::vec3(0.0f));
  EXPECT_EQ(copy->LocalScale(), glm::vec3(1.0f));
  EXPECT_EQ(copy->LocalRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  EXPECT_EQ(copy->Layer(), 3);
  EXPECT_EQ(copy->Position(), glm::vec3(10.0f, 0.0f, 0.0f));
}

// The name becomes the test's suffix, so it must be unique here and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Templates, AddChildTest,
                         ::testing::Values(AddChildCase{"BuiltBelowParent", false, false},
                                           AddChildCase{"BuiltAtRoot", true, false},
                                           AddChildCase{"BuiltAtRootKeepingWorldPosition", true, true}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(AddChild, AMissingTemplateLogsAndGivesNothing) {
  Scene scene;
  SceneObject* parent = scene.CreateObject("parent");
  engine::LogCapture log;
  // Two ways of having no template: an empty reference, and a template wrapping a null function.
  // Each must log once.
  EXPECT_EQ(SceneObjectExtendetMethods::AddChild(parent, ObjectTemplateRef()), nullptr);
  EXPECT_EQ(SceneObjectExtendetMethods::AddChild(parent, FunctionTemplate::Make(nullptr)), nullptr);
  EXPECT_EQ(parent->ChildCount(), 0u);
  EXPECT_EQ(log.Count("AddChild"), 2u);
}

TEST(AddChild, WithoutAParentTheCopyStaysAsTheTemplateMadeIt) {
  Scene scene;
  // With no parent there is nothing to align to, so the offset and layer 7 survive.
  SceneObject* copy = SceneObjectExtendetMethods::AddChild(nullptr, Offset(false));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Parent(), scene.Root());
  EXPECT_EQ(copy->LocalPosition(), glm::vec3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(copy->Layer(), 7);
}

TEST(AddChild, ByComponentGivesTheCopysComponentOrNothing) {
  Scene scene;
  SceneObject* parent = scene.CreateObject("parent");
  EXPECT_NE(SceneObjectExtendetMethods::AddChildByComponent<Marker>(parent, Offset(false)), nullptr);
  // Capture starts after the successful call, so the message checked below comes from a failing
  // one.
  engine::LogCapture log;
  EXPECT_EQ(SceneObjectExtendetMethods::AddChildByComponent<ClearsParentOnDisable>(parent, Offset(false)), nullptr);
  EXPECT_TRUE(log.Contains("AddChildByComponent"));
  EXPECT_EQ(SceneObjectExtendetMethods::AddChildByComponent<Marker>(parent, ObjectTemplateRef()), nullptr);
}

}  // namespace

namespace {

// A template file on disk with a timer component, loaded through the field registry.
struct AddChildFromFileTest : ::testing::Test {
  std::filesystem::path root;
  Scene scene;
  void SetUp() override {
    // The comma expression yields a value for a static initialiser, so registration runs once per
    // process although SetUp runs before each test.
    static const bool registered = (RegisterTimingTypes(engine::TypeRegistry::Instance()), true);
    (void)registered;
    // mkdtemp overwrites the trailing X characters in place, so it needs a writable buffer, and
    // root can be taken only afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "add_child_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    engine::SceneLoader::SetRoot(root.string());
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before a test loads it.
    std::ofstream(root / "kit.json") << R"({"templates": {
      "star": {"name": "star", "layer": 3, "position": [5, 6], "scale": 4,
               "components": [{"type": "DispatcherTimer",
                               "fields": {"IntervalMilliseconds": 150, "IsLooped": true}}]}}})";
  }
  void TearDown() override {
    // Root and cache are set through static calls and outlive the fixture. The next test reuses
    // the name kit.json in another directory.
    engine::SceneLoader::SetRoot("");
    engine::SceneLoader::ClearCache();
    std::filesystem::remove_all(root);
  }
};

TEST_F(AddChildFromFileTest, CopiesUnderTheParentWithAResetTransformAndTheParentsLayer) {
  SceneObject* parent = scene.CreateObject("parent");
  parent->SetLayer(7);
  parent->SetLocalPosition({10.0f, 0.0f, 0.0f});
  const engine::TemplateRef star("kit.json", "star");
  // The file's position (5, 6), scale 4 and layer 3 must give way to zero, one and the parent's 7,
  // even with worldPositionStays set.
  SceneObject* a = SceneObjectExtendetMethods::AddChild(parent, star, /*worldPositionStays=*/true);
  SceneObject* b = SceneObjectExtendetMethods::AddChild(parent, star, false);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(parent->ChildCount(), 2u);
  EXPECT_EQ(a->Parent(), parent);
  EXPECT_EQ(a->LocalPosition(), glm::vec3(0.0f));
  EXPECT_EQ(a->LocalScale(), glm::vec3(1.0f));
  EXPECT_EQ(a->Layer(), 7);
  auto* timer = SceneObjectExtendetMethods::AddChildByComponent<DispatcherTimer>(parent, star);
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->IntervalMilliseconds, 150);
  EXPECT_TRUE(timer->IsLooped);
}

TEST_F(AddChildFromFileTest, AMissingTemplateLogsAndGivesNothing) {
  SceneObject* parent = scene.CreateObject("parent");
  engine::LogCapture log;
  EXPECT_EQ(SceneObjectExtendetMethods::AddChild(parent, engine::TemplateRef()), nullptr);
  EXPECT_EQ(SceneObjectExtendetMethods::AddChild(parent, engine::TemplateRef("kit.json", "moon")), nullptr);
  // Here the template exists and its copy is made; only the component lookup fails. The null
  // result therefore still leaves a child behind.
  EXPECT_EQ(SceneObjectExtendetMethods::AddChildByComponent<Storyboard>(parent, engine::TemplateRef("kit.json", "star")),
            nullptr);
  EXPECT_GE(log.Lines().size(), 3u);  // each failure says why
  EXPECT_EQ(parent->ChildCount(), 1u);  // only the copy without a storyboard
}

TEST_F(AddChildFromFileTest, ATimerPlacedInASceneFileCountsFromItsFields) {
  auto result = engine::SceneLoader::LoadFromString(scene, R"({"objects": [{"name": "clock", "components": [
      {"type": "DispatcherTimer", "fields": {"Interval": 0.1, "IsEnabled": true, "IsLooped": true}}]}]})",
                                                    "clock.json");
  ASSERT_TRUE(result.Ok());
  auto* timer = result.objects[0]->GetComponent<DispatcherTimer>();
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->Interval, TimeSpan::FromMilliseconds(100));
  int ticks = 0;
  timer->Tick += [&](engine::Component*) { ++ticks; };
  timer->Begin();
  // Twelve steps of 0.02 s make 0.24 s: a looped 0.1 s timer fires near 0.1 and 0.2, and a third
  // tick would need 0.3. Stopping between multiples keeps rounding from changing the count.
  for (int i = 0; i < 12; ++i) scene.Tick(0.02f);
  EXPECT_EQ(ticks, 2);
}

}  // namespace
