#pragma once
// Creating child scene objects from templates and removing them. A removed child is detached at
// once (it no longer counts as a child) and freed at the end of the frame.
#include "engine/scene_object.h"
#include "ui_kit/object_template.h"

struct SceneObjectExtendetMethods {
  // Destroys every child of obj; nothing for none.
  static void RemoveAllChild(engine::SceneObject* obj);
  // Destroys child when it is a direct child of root.
  static void Remove(engine::SceneObject* root, engine::SceneObject* child);

  // A new copy of the template under parent, placed at the parent's origin: local position zero,
  // no rotation, scale one, the parent's layer (the reset makes worldPositionStays moot unless the
  // template placed the copy elsewhere first). Without a parent the copy is built at the scene
  // root and left as the template made it. A missing template logs and gives null.
  static engine::SceneObject* AddChild(engine::SceneObject* parent, const ObjectTemplateRef& objectTemplate,
                                       bool worldPositionStays = false);
  // AddChild, then the copy's component of type T (null, logged, when it has none).
  template <class T>
  static T* AddChildByComponent(engine::SceneObject* parent, const ObjectTemplateRef& objectTemplate,
                                bool worldPositionStays = false) {
    engine::SceneObject* copy = AddChild(parent, objectTemplate, worldPositionStays);
    if (!copy) return nullptr;
    T* component = copy->GetComponent<T>();
    if (!component) LogMissingComponent(copy);
    return component;
  }

 private:
  static void LogMissingComponent(engine::SceneObject* copy);
};
