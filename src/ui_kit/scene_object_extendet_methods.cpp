#include "ui_kit/scene_object_extendet_methods.h"

#include <vector>

#include "engine/scene.h"

namespace {
void DestroyObject(engine::SceneObject* obj) {
  if (!obj) return;
  if (engine::Scene* scene = obj->GetScene()) scene->Destroy(obj);
}
}  // namespace

void SceneObjectExtendetMethods::RemoveAllChild(engine::SceneObject* obj) {
  if (!obj) return;
  // A snapshot, not "while it has children": a child already being destroyed stays attached
  // until its own destruction finishes and must not make this loop forever.
  std::vector<engine::Handle<engine::SceneObject>> children;
  for (size_t i = 0; i < obj->ChildCount(); ++i) children.emplace_back(obj->Child(i));
  for (auto& child : children) DestroyObject(child.Get());
}

void SceneObjectExtendetMethods::Remove(engine::SceneObject* root, engine::SceneObject* child) {
  if (!root || !child) return;
  for (size_t i = 0; i < root->ChildCount(); ++i) {
    if (root->Child(i) == child) {
      DestroyObject(child);
      return;
    }
  }
}
