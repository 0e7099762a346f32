#include "ui_kit/scene_object_extendet_methods.h"

#include <vector>

#include "engine/log.h"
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

engine::SceneObject* SceneObjectExtendetMethods::AddChild(engine::SceneObject* parent,
                                                          const ObjectTemplateRef& objectTemplate,
                                                          bool worldPositionStays) {
  if (!objectTemplate.IsSet()) {
    engine::LogError("SceneObjectExtendetMethods::AddChild: no template");
    return nullptr;
  }
  if (!parent || parent->IsDestroyed()) {
    engine::Scene* scene = engine::Scene::Current();
    if (!scene) {
      engine::LogError("SceneObjectExtendetMethods::AddChild: no parent and no scene");
      return nullptr;
    }
    return objectTemplate.Instantiate(scene->Root());
  }
  engine::SceneObject* copy = objectTemplate.Instantiate(parent);
  if (!copy) {
    engine::LogError("SceneObjectExtendetMethods::AddChild: the template built nothing under '" + parent->Name() + "'");
    return nullptr;
  }
  if (copy->Parent() != parent) copy->SetParent(parent, worldPositionStays);
  copy->ResetLocalTransform();
  copy->SetLayer(parent->Layer());
  return copy;
}

void SceneObjectExtendetMethods::LogMissingComponent(engine::SceneObject* copy) {
  engine::LogError("SceneObjectExtendetMethods::AddChildByComponent: '" + copy->Name() +
                   "' has no component of the asked type");
}
