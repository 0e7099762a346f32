/*
 * Maintains the object tree: ownership, active state and transforms. Children are held by
 * unique_ptr, which DetachFromParent and AdoptChild pass from one parent to another. Active state
 * flows downward through UpdateActiveInHierarchy, which runs the component callbacks on a change.
 * World matrices are cached: a local change marks the subtree dirty, and LocalToWorld recomputes
 * on demand, parents first.
 */
#include "engine/scene_object.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/component.h"
#include "engine/log.h"
#include "engine/scene.h"

namespace engine {

// The rightmost factor acts first, so a vector turns about z, then x, then y. With (0, 90, 90) the
// x axis goes to +y by the z turn, and the y turn leaves it there.
glm::quat QuatFromEulerDegrees(const glm::vec3& d) {
  const glm::vec3 r = glm::radians(d);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

glm::vec3 EulerDegreesFromQuat(const glm::quat& qIn) {
  // Inverse of QuatFromEulerDegrees (y * x * z order).
  const glm::quat q = glm::normalize(qIn);
  const glm::mat3 m = glm::mat3_cast(q);
  // m = Ry * Rx * Rz; m[col][row]
  const float sx = -m[2][1];
  float x, y, z;
  // Both atan2 calls need cos(x) away from zero. Within about 0.26 degrees of straight up or down,
  // y and z turn about nearly the same axis, so z is set to 0 and y takes the combined turn: (90,
  // 50, 20) comes back as (90, 30, 0).
  if (std::abs(sx) < 0.99999f) {
    x = std::asin(std::clamp(sx, -1.0f, 1.0f));
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  // Maps into 0 to 360, so -30 becomes 330. The last test turns a rounding error such as -0.0001
  // into 0 instead of 359.9999.
  auto wrap = [](float deg) {
    deg = std::fmod(deg, 360.0f);
    if (deg < 0) deg += 360.0f;
    if (deg >= 359.9995f) deg = 0.0f;
    return deg;
  };
  return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

SceneObject::SceneObject(Scene* scene, std::string name) : _scene(scene), _name(std::move(name)) {}

SceneObject::~SceneObject() {
  // Components before children, mirroring creation; both are already invalidated when destroyed.
  _components.clear();
  _children.clear();
}

void SceneObject::SetLayerRecursively(int layer) {
  Visit([layer](SceneObject& o) {
    o._layer = layer;
    return true;
  });
}

// An object without a parent only stores the flag, which is how the root stays active.
void SceneObject::SetActive(bool active) {
  if (IsDestroyed() || _activeSelf == active) return;
  _activeSelf = active;
  if (_parent) UpdateActiveInHierarchy(_parent->_activeInHierarchy);
}

// Stops where the effective state does not change, as the state below depends on nothing else from
// above. The flag is set before the callbacks, so a callback that switches the object again enters
// here with the current state.
void SceneObject::UpdateActiveInHierarchy(bool parentActive) {
  const bool now = parentActive && _activeSelf && !_destroying;
  if (now == _activeInHierarchy) return;
  _activeInHierarchy = now;
  // Snapshots: callbacks may add or destroy components and children.
  std::vector<engine::Handle<Component>> comps;
  comps.reserve(_components.size());
  for (auto& c : _components) comps.emplace_back(c.get());
  if (now) {
    for (auto& h : comps) {
      if (!_activeInHierarchy) return;  // a callback deactivated us again
      if (Component* c = h.Get()) c->Activate();
    }
  } else {
    for (auto& h : comps) {
      if (Component* c = h.Get()) {
        c->Deactivate();
        // Comes after Deactivate, so routines started during the deactivation are stopped as well.
        if (_scene) _scene->Routines().StopAllOwnedBy(c);
      }
    }
  }
  std::vector<engine::Handle<SceneObject>> kids;
  kids.reserve(_children.size());
  for (auto& k : _children) kids.emplace_back(k.get());
  for (auto& h : kids) {
    // If a callback flipped the state, the nested call has already informed the children. A child
    // moved elsewhere meanwhile got its state from its new parent.
    if (_activeInHierarchy != now) return;
    if (SceneObject* k = h.Get(); k && k->_parent == this) k->UpdateActiveInHierarchy(now);
  }
}

size_t SceneObject::SiblingIndex() const {
  if (!_parent) return 0;
  for (size_t i = 0; i < _parent->_children.size(); ++i)
    if (_parent->_children[i].get() == this) return i;
  return 0;
}

// The index counts without the object itself: moving A to 1 in A, B, C gives B, A, C. Too large an
// index means last.
void SceneObject::SetSiblingIndex(size_t index) {
  if (!_parent) return;
  auto& v = _parent->_children;
  size_t from = SiblingIndex();
  auto self = std::move(v[from]);
  v.erase(v.begin() + static_cast<std::ptrdiff_t>(from));
  index = std::min(index, v.size());
  v.insert(v.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

// The caller receives ownership; dropping the result deletes the object with its subtree.
std::unique_ptr<SceneObject> SceneObject::DetachFromParent() {
  if (!_parent) return nullptr;
  auto& v = _parent->_children;
  for (auto it = v.begin(); it != v.end(); ++it) {
    if (it->get() == this) {
      auto self = std::move(*it);
      v.erase(it);
      _parent = nullptr;
      return self;
    }
  }
  _parent = nullptr;
  return nullptr;
}

// Only links the child. CreateObject and SetParent call UpdateActiveInHierarchy afterwards to
// bring its active state in line.
void SceneObject::AdoptChild(std::unique_ptr<SceneObject> child, size_t index) {
  child->_parent = this;
  index = std::min(index, _children.size());
  _children.insert(_children.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
}

// An object counts as a child of itself, so SetParent also refuses to put an object under itself.
bool SceneObject::IsChildOf(const SceneObject* ancestor) const {
  for (const SceneObject* o = this; o; o = o->_parent)
    if (o == ancestor) return true;
  return false;
}

// A null parent means the scene's root. The new object goes last among its siblings, and its
// active state follows the new parent.
void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
  if (IsDestroyed()) return;
  if (!parent && _scene) parent = _scene->Root();
  if (!parent || parent == _parent) return;
  if (parent->IsChildOf(this)) {
    LogError("SceneObject::SetParent: '" + _name + "' cannot become a child of its own descendant");
    return;
  }
  if (parent->IsDestroyed()) return;
  // Taken before detaching, because it depends on the old parent.
  const glm::mat4 world = LocalToWorld();
  auto self = DetachFromParent();
  if (!self) return;
  parent->AdoptChild(std::move(self), parent->_children.size());
  if (worldPositionStays) {
    // For an object at world x 10 and a plain parent at x 4 this gives local x 6.
    const glm::mat4 local = glm::inverse(parent->LocalToWorld()) * world;
    _localPosition = glm::vec3(local[3]);
    // Each of the first three columns is a rotated axis times its scale, so the length gives the
    // scale and the division leaves the rotation. A zero length is divided by 1 to avoid a
    // division by zero.
    glm::vec3 s(glm::length(glm::vec3(local[0])), glm::length(glm::vec3(local[1])), glm::length(glm::vec3(local[2])));
    _localScale = s;
    glm::mat3 r(glm::vec3(local[0]) / (s.x != 0 ? s.x : 1), glm::vec3(local[1]) / (s.y != 0 ? s.y : 1),
                glm::vec3(local[2]) / (s.z != 0 ? s.z : 1));
    _localRotation = glm::quat_cast(r);
    _localEuler = EulerDegreesFromQuat(_localRotation);
  }
  // Needed even when the local values were kept, since the parent's matrix is a different one.
  MarkTransformDirty();
  UpdateActiveInHierarchy(parent->_activeInHierarchy);
}

// Follows the first child of each name without going back, so with two children named "a" only the
// first is searched for "a/b". Inactive objects are found too. An empty path, or a slash at the
// end, looks for a child with an empty name.
SceneObject* SceneObject::Find(const std::string& path) const {
  const SceneObject* cur = this;
  size_t start = 0;
  while (cur && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const SceneObject* next = nullptr;
    for (auto& c : cur->_children) {
      if (c->_name == part) {
        next = c.get();
        break;
      }
    }
    cur = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<SceneObject*>(cur);
}

// Searches depth first, this object included. An inactive object hides its whole subtree unless
// includeInactive is set.
SceneObject* SceneObject::FindDeep(const std::string& name, bool includeInactive) {
  SceneObject* found = nullptr;
  Visit([&](SceneObject& o) {
    // Returning false skips children but not siblings, so the visits after a match have to end
    // here.
    if (found) return false;
    if (!includeInactive && !o._activeInHierarchy) return false;
    if (o._name == name) found = &o;
    return !found;
  });
  return found;
}

SceneObject* SceneObject::CreateChild(std::string name) {
  if (!_scene) return nullptr;
  return _scene->CreateObject(std::move(name), this);
}

// The size is read anew on each turn, as fn may add children.
void SceneObject::Visit(const std::function<bool(SceneObject&)>& fn) {
  if (!fn(*this)) return;
  for (size_t i = 0; i < _children.size(); ++i) _children[i]->Visit(fn);
}

void SceneObject::MarkTransformDirty() {
  if (_worldDirty) return;  // descendants of a dirty object are dirty already
  _worldDirty = true;
  for (auto& c : _children) c->MarkTransformDirty();
}

void SceneObject::SetLocalPosition(const glm::vec3& p) {
  _localPosition = p;
  MarkTransformDirty();
}
void SceneObject::SetLocalRotation(const glm::quat& q) {
  _localRotation = glm::normalize(q);
  _localEuler = EulerDegreesFromQuat(_localRotation);
  MarkTransformDirty();
}
// Keeps the degrees as given: 450 stays 450 here, while the rotation equals that of 90.
void SceneObject::SetLocalEulerAngles(const glm::vec3& degrees) {
  _localEuler = degrees;
  _localRotation = QuatFromEulerDegrees(degrees);
  MarkTransformDirty();
}
void SceneObject::SetLocalScale(const glm::vec3& s) {
  _localScale = s;
  MarkTransformDirty();
}
void SceneObject::ResetLocalTransform() {
  _localPosition = glm::vec3(0.0f);
  _localRotation = glm::quat(1, 0, 0, 0);
  _localEuler = glm::vec3(0.0f);
  _localScale = glm::vec3(1.0f);
  MarkTransformDirty();
}

// Asking the parent first means a clean object has clean ancestors, which the early return in
// MarkTransformDirty relies on. Scale is applied first, then rotation, then position.
const glm::mat4& SceneObject::LocalToWorld() const {
  if (_worldDirty) {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                      glm::scale(glm::mat4(1.0f), _localScale);
    _localToWorld = _parent ? _parent->LocalToWorld() * local : local;
    _worldDirty = false;
  }
  return _localToWorld;
}

// Under an unrotated parent at x 4 with scale 2, world x 10 becomes local x 3.
void SceneObject::SetPosition(const glm::vec3& world) {
  if (_parent) {
    SetLocalPosition(glm::vec3(glm::inverse(_parent->LocalToWorld()) * glm::vec4(world, 1.0f)));
  } else {
    SetLocalPosition(world);
  }
}

glm::quat SceneObject::Rotation() const {
  return _parent ? _parent->Rotation() * _localRotation : _localRotation;
}
void SceneObject::SetRotation(const glm::quat& world) {
  SetLocalRotation(_parent ? glm::inverse(_parent->Rotation()) * world : world);
}
// Multiplies axis by axis and ignores rotation: a parent scaled (2, 1, 1) and turned 90 degrees
// about z still gives a child of scale 1 the value (2, 1, 1).
glm::vec3 SceneObject::LossyScale() const {
  return _parent ? _parent->LossyScale() * _localScale : _localScale;
}
glm::vec3 SceneObject::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}
glm::vec3 SceneObject::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(glm::inverse(LocalToWorld()) * glm::vec4(world, 1.0f));
}
// Uses the rotation alone, so position and scale do not affect a direction.
glm::vec3 SceneObject::TransformDirection(const glm::vec3& local) const { return Rotation() * local; }
glm::vec3 SceneObject::InverseTransformDirection(const glm::vec3& world) const {
  return glm::inverse(Rotation()) * world;
}

// On a destroyed object the component is owned but neither registered nor activated, so the scene
// does not step it. Registration precedes Activate, so components added by its callbacks come
// later in the step order.
void SceneObject::AttachComponent(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->_owner = this;
  _components.push_back(std::move(c));
  if (IsDestroyed()) {
    LogError("SceneObject::AddComponent on destroyed object '" + _name + "'");
    return;
  }
  if (_scene) _scene->RegisterComponent(raw);
  if (_activeInHierarchy) raw->Activate();
}

// Passes ownership to the caller; Scene::Destroy queues the component to be freed at the end of
// the frame.
std::unique_ptr<Component> SceneObject::DetachComponent(Component* c) {
  for (auto it = _components.begin(); it != _components.end(); ++it) {
    if (it->get() == c) {
      auto owned = std::move(*it);
      _components.erase(it);
      return owned;
    }
  }
  return nullptr;
}

}  // namespace engine
