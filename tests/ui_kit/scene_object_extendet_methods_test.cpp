#include "ui_kit/scene_object_extendet_methods.h"

#include <gtest/gtest.h>

#include "engine/scene.h"

using engine::Scene;
using engine::SceneObject;

namespace {

// Clears its object's parent while being torn down, as a page's clean-up might.
class ClearsParentOnDisable : public engine::Component {
 protected:
  void OnDisable() override {
    Component::OnDisable();
    SceneObjectExtendetMethods::RemoveAllChild(Owner()->Parent());
  }
};

struct RemoveTest : ::testing::Test {
  Scene scene;
  SceneObject* root = scene.CreateObject("root");
  SceneObject* a = scene.CreateObject("a", root);
  SceneObject* b = scene.CreateObject("b", root);
  SceneObject* c = scene.CreateObject("c", root);
};

TEST_F(RemoveTest, RemoveAllChildDetachesAtOnceAndFreesAtTheEndOfTheFrame) {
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
  EXPECT_FALSE(stranger->IsDestroyed());
  EXPECT_FALSE(grandchild->IsDestroyed());
  SceneObjectExtendetMethods::Remove(root, b);
  EXPECT_EQ(root->ChildCount(), 2u);
  EXPECT_EQ(root->Child(0), a);
  EXPECT_EQ(root->Child(1), c);
  SceneObjectExtendetMethods::Remove(nullptr, a);
  SceneObjectExtendetMethods::Remove(root, nullptr);
  EXPECT_EQ(root->ChildCount(), 2u);
}

TEST_F(RemoveTest, ClearingFromInsideADestructionEnds) {
  b->AddComponent<ClearsParentOnDisable>();
  SceneObjectExtendetMethods::RemoveAllChild(root);
  EXPECT_EQ(root->ChildCount(), 0u);
  scene.Tick(0.02f);
}

}  // namespace
