#pragma once
// Removing child scene objects. A removed child is detached at once (it no longer counts as a
// child) and freed at the end of the frame.
namespace engine {
class SceneObject;
}

struct SceneObjectExtendetMethods {
  // Destroys every child of obj; nothing for none.
  static void RemoveAllChild(engine::SceneObject* obj);
  // Destroys child when it is a direct child of root.
  static void Remove(engine::SceneObject* root, engine::SceneObject* child);
};
