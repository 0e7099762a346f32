#pragma once
// Weak references by generation-checked slots: a Handle reads as empty as soon as its target is
// destroyed, so "if it still exists" checks are safe where a raw pointer would dangle.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class Entity;

namespace detail {
struct Slot {
  Entity* ptr = nullptr;
  uint32_t generation = 1;
};
class SlotTable {
 public:
  static uint32_t Acquire(Entity* e);
  static void Release(uint32_t index);  // bumps the generation: every handle reads empty
  static Entity* Resolve(uint32_t index, uint32_t generation) {
    auto& s = Slots();
    if (index >= s.size()) return nullptr;
    const Slot& slot = s[index];
    return slot.generation == generation ? slot.ptr : nullptr;
  }
  static uint32_t Generation(uint32_t index) { return Slots()[index].generation; }
  static size_t LiveCount();

 private:
  static std::vector<Slot>& Slots();
  static std::vector<uint32_t>& Free();
};
}  // namespace detail

// Base of everything a handle can point to (scene objects, components).
class Entity {
 public:
  Entity() : _slot(detail::SlotTable::Acquire(this)), _generation(detail::SlotTable::Generation(_slot)) {}
  virtual ~Entity() { Invalidate(); }
  Entity(const Entity&) = delete;
  Entity& operator=(const Entity&) = delete;

  // False once destroyed (even while the memory is kept until the end of the frame).
  bool IsAlive() const { return !_invalidated; }

 protected:
  // Makes every handle to this entity read empty; the memory stays valid until deleted.
  void Invalidate() {
    if (!_invalidated) {
      _invalidated = true;
      detail::SlotTable::Release(_slot);
    }
  }

 private:
  template <class T>
  friend class Handle;
  uint32_t _slot;
  uint32_t _generation;
  bool _invalidated = false;
};

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target) {  // NOLINT(google-explicit-constructor): handles stand in for pointers
    if (!target) return;
    const Entity* e = AsEntity(target);
    if (e && e->IsAlive()) {
      _slot = e->_slot;
      _generation = e->_generation;
    }
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Handle(const Handle<U>& other) : Handle(other.Get()) {}

  T* Get() const {
    if (_generation == 0) return nullptr;
    Entity* e = detail::SlotTable::Resolve(_slot, _generation);
    if (!e) return nullptr;
    if constexpr (std::is_base_of_v<Entity, T>) {
      return static_cast<T*>(e);
    } else {
      return dynamic_cast<T*>(e);
    }
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Handle& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  void Reset() { _generation = 0; }

 private:
  static const Entity* AsEntity(T* p) {
    if constexpr (std::is_base_of_v<Entity, T>) {
      return p;
    } else {
      return dynamic_cast<const Entity*>(p);
    }
  }
  uint32_t _slot = 0;
  uint32_t _generation = 0;
};

}  // namespace engine
