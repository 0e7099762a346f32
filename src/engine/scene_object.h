#pragma once
// Scene objects: a named node of the scene tree with its transform, its active flag, its ordered
// children and its components. A parent owns its children and components.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/handle.h"

namespace engine {

class Component;
class Scene;

class SceneObject final : public Entity {
 public:
  ~SceneObject() override;

  // ---- identity
  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  int Layer() const { return _layer; }
  void SetLayer(int layer) { _layer = layer; }
  void SetLayerRecursively(int layer);
  Scene* GetScene() const { return _scene; }

  // ---- activation
  bool ActiveSelf() const { return _activeSelf; }
  bool ActiveInHierarchy() const { return _activeInHierarchy; }
  void SetActive(bool active);

  // ---- hierarchy
  SceneObject* Parent() const { return _parent; }
  size_t ChildCount() const { return _children.size(); }
  SceneObject* Child(size_t index) const { return index < _children.size() ? _children[index].get() : nullptr; }
  // Index among the parent's children.
  size_t SiblingIndex() const;
  void SetSiblingIndex(size_t index);
  // Reparents; the object keeps its local transform unless worldPositionStays.
  void SetParent(SceneObject* parent, bool worldPositionStays = false);
  bool IsChildOf(const SceneObject* ancestor) const;  // true for itself too
  // A direct child by name, or a path "a/b/c" of names below this object.
  SceneObject* Find(const std::string& path) const;
  // The first object of the subtree (this one included) with the given name, depth first.
  SceneObject* FindDeep(const std::string& name, bool includeInactive = true);
  // Creates an empty child (local zero, no rotation, scale one, this object's layer).
  SceneObject* CreateChild(std::string name);
  // Visits this object and its descendants in tree order; return false from fn to skip a subtree.
  void Visit(const std::function<bool(SceneObject&)>& fn);

  // ---- transform (local)
  const glm::vec3& LocalPosition() const { return _localPosition; }
  void SetLocalPosition(const glm::vec3& p);
  const glm::quat& LocalRotation() const { return _localRotation; }
  void SetLocalRotation(const glm::quat& q);
  // Degrees, as last set (or derived from the rotation when it was set as a quaternion).
  const glm::vec3& LocalEulerAngles() const { return _localEuler; }
  void SetLocalEulerAngles(const glm::vec3& degrees);
  const glm::vec3& LocalScale() const { return _localScale; }
  void SetLocalScale(const glm::vec3& s);
  void ResetLocalTransform();  // zero, no rotation, scale one

  // ---- transform (world)
  const glm::mat4& LocalToWorld() const;
  glm::mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }
  glm::vec3 Position() const { return glm::vec3(LocalToWorld()[3]); }
  void SetPosition(const glm::vec3& world);
  glm::quat Rotation() const;
  void SetRotation(const glm::quat& world);
  glm::vec3 LossyScale() const;
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 TransformDirection(const glm::vec3& local) const;
  glm::vec3 InverseTransformDirection(const glm::vec3& world) const;

  // ---- components
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    AttachComponent(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : _components)
      if (auto* t = Cast<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : _components)
      if (auto* t = Cast<T>(c.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    const_cast<SceneObject*>(this)->Visit([&](SceneObject& o) {
      if (found) return false;
      if (!includeInactive && !o.ActiveInHierarchy()) return false;
      found = o.GetComponent<T>();
      return !found;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    const_cast<SceneObject*>(this)->Visit([&](SceneObject& o) {
      if (!includeInactive && !o.ActiveInHierarchy()) return false;
      for (auto* t : o.GetComponents<T>()) out.push_back(t);
      return true;
    });
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->_parent)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  size_t ComponentCount() const { return _components.size(); }
  Component* ComponentAt(size_t i) const { return i < _components.size() ? _components[i].get() : nullptr; }

  // Whether the object has been destroyed (it is then detached and freed at the end of the frame).
  bool IsDestroyed() const { return !IsAlive(); }

 private:
  friend class Scene;
  friend class Component;
  SceneObject(Scene* scene, std::string name);

  template <class T>
  static T* Cast(Component* c) {
    return dynamic_cast<T*>(c);
  }
  void AttachComponent(std::unique_ptr<Component> c);
  std::unique_ptr<Component> DetachComponent(Component* c);
  std::unique_ptr<SceneObject> DetachFromParent();
  void AdoptChild(std::unique_ptr<SceneObject> child, size_t index);
  void UpdateActiveInHierarchy(bool parentActive);
  void MarkTransformDirty();
  void MarkDestroyedRecursive();

  Scene* _scene;
  std::string _name;
  int _layer = 0;
  bool _activeSelf = true;
  bool _activeInHierarchy = false;
  bool _destroying = false;
  SceneObject* _parent = nullptr;
  std::vector<std::unique_ptr<SceneObject>> _children;
  std::vector<std::unique_ptr<Component>> _components;

  glm::vec3 _localPosition{0.0f};
  glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 _localEuler{0.0f};
  glm::vec3 _localScale{1.0f};
  mutable glm::mat4 _localToWorld{1.0f};
  mutable bool _worldDirty = true;
};

// Rotation from Euler degrees, applied about z, then x, then y.
glm::quat QuatFromEulerDegrees(const glm::vec3& degrees);
glm::vec3 EulerDegreesFromQuat(const glm::quat& q);

}  // namespace engine
