#pragma once
// Adding children from templates and removing children. A removed child is detached at once (it
// no longer counts as a child) and freed at the end of the frame.
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/serialize/template_ref.h"

struct SceneObjectExtendetMethods {
  // Destroys every child of obj; nothing for none.
  static void RemoveAllChild(engine::SceneObject* obj);
  // Destroys child when it is a direct child of root.
  static void Remove(engine::SceneObject* root, engine::SceneObject* child);

  // A new copy of the template under parent, with local zero, no rotation, scale one and the
  // parent's layer (so worldPositionStays changes nothing in the end). A missing parent or
  // template logs and gives nothing: a copy needs a place in a scene to exist.
  static engine::SceneObject* AddChild(engine::SceneObject* parent, const engine::TemplateRef& prefab,
                                       bool worldPositionStays = false);
  // The same, returning the copy's component of type T (nothing, with a log line, when it has none).
  template <class T>
  static T* AddChildByComponent(engine::SceneObject* parent, const engine::TemplateRef& prefab,
                                bool worldPositionStays = false) {
    engine::SceneObject* copy = AddChild(parent, prefab, worldPositionStays);
    if (!copy) return nullptr;
    T* component = copy->GetComponent<T>();
    if (!component) engine::LogError("SceneObjectExtendetMethods::AddChildByComponent: '" + prefab.ToString() +
                                     "' has no component of the asked type");
    return component;
  }
};
