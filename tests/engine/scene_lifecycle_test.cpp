/*
 * Checks the order in which a scene calls the lifecycle hooks of its components, and that handles
 * and the object tree stay right as objects are switched, moved and destroyed. The lifecycle tests
 * add a probe that writes each hook call into a trace, act on the scene, then take the trace and
 * compare it. Taking it also empties it, so a comparison covers just the steps since the last one.
 * Optional callbacks on the probe let a test change the scene from inside a hook. The probe finds
 * the trace through a global pointer, which the fixture sets for the length of a test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene.h"

using namespace engine;

namespace {

// Null outside the lifecycle fixture, so the handle and hierarchy tests can use the same probe
// without recording.
std::vector<std::string>* g_trace = nullptr;

// Records every lifecycle call as "<name>.<step>".
class Probe : public Component {
 public:
  explicit Probe(std::string label) : name(std::move(label)) {}
  std::string name;
  // Empty unless a test sets it. Each hook records its own step first and then runs its callback,
  // so steps caused by the callback follow it in the trace.
  std::function<void(Probe&)> onUpdate;
  std::function<void(Probe&)> onEnable;
  std::function<void(Probe&)> onCreate;

 protected:
  void Rec(const char* step) {
    if (g_trace) g_trace->push_back(name + "." + step);
  }
  void OnCreate() override {
    Rec("create");
    if (onCreate) onCreate(*this);
  }
  void OnEnable() override {
    Rec("enable");
    if (onEnable) onEnable(*this);
  }
  void OnStart() override { Rec("start"); }
  void OnUpdate() override {
    Rec("update");
    if (onUpdate) onUpdate(*this);
  }
  void OnDisable() override { Rec("disable"); }
  void OnDestroy() override { Rec("destroy"); }
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_trace = &trace; }
  // The scene is destroyed with the fixture, after this call, so hooks run by that destruction are
  // not recorded.
  void TearDown() override { g_trace = nullptr; }
  std::vector<std::string> Take() {
    auto t = trace;
    trace.clear();
    return t;
  }
  std::vector<std::string> trace;
  Scene scene;
};

using Steps = std::vector<std::string>;

TEST_F(LifecycleTest, AddToActiveObjectCreatesAndEnablesAtOnceThenStartsBeforeFirstUpdate) {
  auto* o = scene.CreateObject("o");
  o->AddComponent<Probe>("a");
  // Create and enable happen inside AddComponent, without a tick; start waits for the next frame
  // and runs once, ahead of the first update.
  EXPECT_EQ(Take(), (Steps{"a.create", "a.enable"}));
  scene.Tick(0.016f);
  EXPECT_EQ(Take(), (Steps{"a.start", "a.update"}));
  scene.Tick(0.016f);
  EXPECT_EQ(Take(), (Steps{"a.update"}));
}

TEST_F(LifecycleTest, AddToInactiveObjectWaitsForFirstActivation) {
  auto* o = scene.CreateObject("o");
  o->SetActive(false);
  auto* p = o->AddComponent<Probe>("a");
  scene.Tick(0.016f);
  EXPECT_TRUE(Take().empty());
  // Adding to an inactive object runs no hook at all, not even create. Both are made up for in the
  // call that activates it.
  EXPECT_FALSE(p->IsCreated());
  o->SetActive(true);
  EXPECT_EQ(Take(), (Steps{"a.create", "a.enable"}));
}

// Each row acts on a parent and a child that carries the probe, after both have lived through one
// frame. The disable expected in several rows comes from the deactivation that opens the action,
// and what follows adds no second one.
TEST_F(LifecycleTest, ActivationTable) {
  struct Case {
    const char* what;
    std::function<void(SceneObject* parent, SceneObject* child, Probe* p)> act;
    Steps expected;
  };
  const std::vector<Case> cases = {
      {"deactivate ancestor disables", [](SceneObject* parent, SceneObject*, Probe*) { parent->SetActive(false); },
       {"c.disable"}},
      {"reactivate ancestor enables, no second create",
       [](SceneObject* parent, SceneObject*, Probe*) {
         parent->SetActive(false);
         parent->SetActive(true);
       },
       {"c.disable", "c.enable"}},
      {"disable component while child inactive: no callback",
       [](SceneObject*, SceneObject* child, Probe* p) {
         child->SetActive(false);
         p->SetEnabled(false);
         // The object is active again but the component was disabled meanwhile, so no enable
         // follows.
         child->SetActive(true);
       },
       {"c.disable"}},
      {"deactivate child under inactive parent: nothing",
       [](SceneObject* parent, SceneObject* child, Probe*) {
         parent->SetActive(false);
         child->SetActive(false);
         // The child keeps its own inactive flag, so reactivating the parent does not enable the
         // probe.
         parent->SetActive(true);
       },
       {"c.disable"}},
      {"destroy runs disable then destroy", [](SceneObject* parent, SceneObject*, Probe*) { parent->GetScene()->Destroy(parent); },
       {"c.disable", "c.destroy"}},
      {"destroy inactive: destroy only",
       [](SceneObject* parent, SceneObject*, Probe*) {
         parent->SetActive(false);
         parent->GetScene()->Destroy(parent);
       },
       {"c.disable", "c.destroy"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto* parent = scene.CreateObject("p");
    auto* child = parent->CreateChild("c");
    auto* p = child->AddComponent<Probe>("c");
    // This tick and the discarded trace get create, enable, start and the first update out of the
    // way, so that only the action is compared.
    scene.Tick(0.016f);
    Take();
    c.act(parent, child, p);
    EXPECT_EQ(Take(), c.expected);
    // Some rows destroy the parent themselves and it must not be destroyed twice. Asking it is
    // still possible because destroyed objects keep their memory until the end of the next frame.
    if (!parent->IsDestroyed()) scene.Destroy(parent);
    scene.Tick(0.016f);
    Take();
  }
}

// Destroy is paired with create: a component that never got the one does not get the other.
TEST_F(LifecycleTest, NeverCreatedComponentGetsNoDestroy) {
  auto* o = scene.CreateObject("o");
  o->SetActive(false);
  o->AddComponent<Probe>("a");
  scene.Destroy(o);
  EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
  auto* o = scene.CreateObject("o");
  auto* a = o->AddComponent<Probe>("a");
  bool added = false;
  a->onUpdate = [&](Probe& self) {
    // The callback runs every frame, so without the flag each update would add another probe.
    if (!added) {
      added = true;
      self.Owner()->AddComponent<Probe>("b");
    }
  };
  scene.Tick(0.016f);
  EXPECT_EQ(Take(), (Steps{"a.create", "a.enable", "a.start", "a.update", "b.create", "b.enable"}));
  scene.Tick(0.016f);
  // All pending starts run before any update, so b starts ahead of a's update although it comes
  // second on the object.
  EXPECT_EQ(Take(), (Steps{"b.start", "a.update", "b.update"}));
}

TEST_F(LifecycleTest, DestroyDuringIterationSkipsTheVictimAndFreesAtFrameEnd) {
  auto* o1 = scene.CreateObject("o1");
  auto* o2 = scene.CreateObject("o2");
  auto* a = o1->AddComponent<Probe>("a");
  auto* b = o2->AddComponent<Probe>("b");
  scene.Tick(0.016f);
  Take();
  Handle<Probe> hb = b;
  a->onUpdate = [&](Probe&) {
    if (hb) scene.Destroy(o2);
  };
  scene.Tick(0.016f);
  // The object of a was created first, so a updates first and destroys o2 before its turn:
  // b.update is missing. Disable and destroy run inside the call, not at the end of the frame.
  EXPECT_EQ(Take(), (Steps{"a.update", "b.disable", "b.destroy"}));
  EXPECT_FALSE(hb);
}

TEST_F(LifecycleTest, ComponentDestroysItselfInsideItsOwnUpdate) {
  auto* o = scene.CreateObject("o");
  auto* a = o->AddComponent<Probe>("a");
  a->onUpdate = [&](Probe& self) {
    scene.Destroy(&self);
    EXPECT_EQ(self.name, "a");  // memory still valid until frame end
  };
  scene.Tick(0.016f);
  // By the end of the tick the component has left its object, and the next frame calls nothing
  // more on it.
  EXPECT_EQ(o->ComponentCount(), 0u);
  EXPECT_EQ(Take(), (Steps{"a.create", "a.enable", "a.start", "a.update", "a.disable", "a.destroy"}));
  scene.Tick(0.016f);
  EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, DisabledBeforeFirstFrameStartsOnlyWhenEnabled) {
  auto* o = scene.CreateObject("o");
  auto* a = o->AddComponent<Probe>("a");
  a->SetEnabled(false);
  scene.Tick(0.016f);
  // Disabled before any frame, the component gets neither start nor update. Start is put off, not
  // lost: it comes in the first frame that finds the component enabled.
  EXPECT_EQ(Take(), (Steps{"a.create", "a.enable", "a.disable"}));
  a->SetEnabled(true);
  scene.Tick(0.016f);
  EXPECT_EQ(Take(), (Steps{"a.enable", "a.start", "a.update"}));
}

TEST_F(LifecycleTest, CallbackThatDeactivatesItsObjectStopsTheActivation) {
  auto* o = scene.CreateObject("o");
  o->SetActive(false);
  auto* a = o->AddComponent<Probe>("a");
  o->AddComponent<Probe>("b");
  a->onEnable = [&](Probe&) { o->SetActive(false); };
  o->SetActive(true);
  // The activation would go on to b after a. As a switches the object off from its own enable, b
  // gets no create, and a gets the disable that matches its enable.
  EXPECT_EQ(Take(), (Steps{"a.create", "a.enable", "a.disable"}));
  EXPECT_FALSE(o->ActiveInHierarchy());
}

TEST(Handles, EmptyAfterDestroyOfObjectOrAncestorOrComponent) {
  Scene scene;
  auto* parent = scene.CreateObject("p");
  auto* child = parent->CreateChild("c");
  auto* comp = child->AddComponent<Probe>("x");
  Handle<SceneObject> hp = parent, hc = child;
  Handle<Probe> hcomp = comp;
  Handle<Component> hbase = comp;
  EXPECT_EQ(hcomp.Get(), comp);
  // No tick follows before the checks: the handles empty as soon as the call returns, for the
  // parent as for everything below it, also through a handle to the base class.
  scene.Destroy(parent);
  EXPECT_FALSE(hp);
  EXPECT_FALSE(hc);
  EXPECT_FALSE(hcomp);
  EXPECT_FALSE(hbase);
  EXPECT_EQ(scene.Root()->ChildCount(), 0u);
  // Ends the frame, which frees the destroyed objects and lets their slots be used again.
  scene.Tick(0.016f);
  // Slots are reused; stale handles must stay empty.
  auto* again = scene.CreateObject("again");
  EXPECT_FALSE(hp);
  EXPECT_NE(hp.Get(), again);
}

TEST(Hierarchy, TransformsComposeAndConvert) {
  Scene scene;
  auto* a = scene.CreateObject("a");
  auto* b = a->CreateChild("b");
  a->SetLocalPosition({10, 0, 0});
  a->SetLocalScale({2, 2, 2});
  a->SetLocalEulerAngles({0, 0, 90});
  b->SetLocalPosition({1, 0, 0});
  // The local point (1, 0, 0) is scaled to (2, 0, 0), turned by 90 degrees to (0, 2, 0), then
  // moved by the parent to (10, 2, 0).
  glm::vec3 w = b->Position();
  EXPECT_NEAR(w.x, 10.0f, 1e-5);
  EXPECT_NEAR(w.y, 2.0f, 1e-5);
  // Goes the other way: (10, 4, 0) less the parent's position is (0, 4, 0), turned back it is (4,
  // 0, 0), and divided by the scale (2, 0, 0).
  b->SetPosition({10, 4, 0});
  EXPECT_NEAR(b->LocalPosition().x, 2.0f, 1e-5);
  EXPECT_NEAR(b->LocalPosition().y, 0.0f, 1e-5);
  glm::vec3 back = b->InverseTransformPoint(b->TransformPoint({0.5f, 0.25f, 0}));
  EXPECT_NEAR(back.x, 0.5f, 1e-5);
  EXPECT_NEAR(back.y, 0.25f, 1e-5);
  EXPECT_EQ(a->LocalEulerAngles(), glm::vec3(0, 0, 90));  // kept as set
  // Reparenting keeping the world position.
  b->SetParent(nullptr, true);
  EXPECT_NEAR(b->Position().x, 10.0f, 1e-4);
  EXPECT_NEAR(b->Position().y, 4.0f, 1e-4);
}

TEST(Hierarchy, QueriesFindComponentsInChildrenAndParents) {
  Scene scene;
  auto* a = scene.CreateObject("a");
  auto* b = a->CreateChild("b");
  auto* c = b->CreateChild("c");
  auto* pc = c->AddComponent<Probe>("pc");
  auto* pa = a->AddComponent<Probe>("pa");
  // The search upwards begins at the object itself, so c finds its own probe, while b has none and
  // goes on to its parent.
  EXPECT_EQ(c->GetComponentInParent<Probe>(), pc);
  EXPECT_EQ(b->GetComponentInParent<Probe>(), pa);
  // Makes c inactive as well, through its parent. Searches downwards then skip its probe unless
  // they are told to include inactive objects.
  b->SetActive(false);
  EXPECT_EQ(a->GetComponentsInChildren<Probe>().size(), 1u);
  EXPECT_EQ(a->GetComponentsInChildren<Probe>(true).size(), 2u);
  EXPECT_EQ(b->GetComponentInChildren<Probe>(true), pc);
  // Find follows a path of child names step by step; FindDeep takes a single name and looks for it
  // below the direct children too.
  EXPECT_EQ(a->Find("b/c"), c);
  EXPECT_EQ(a->Find("b/x"), nullptr);
  EXPECT_EQ(a->FindDeep("c"), c);
}

}  // namespace
