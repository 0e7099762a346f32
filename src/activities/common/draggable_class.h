#pragma once
// The rules every kind of draggable shares: a class-wide touch switch and one object of the class
// dragged at a time (DraggingObject), so a second finger cannot drag a second object of the same
// kind. Each Derived gets its own switch and claim:
//
//   class RocketLetter : public DraggableClass<RocketLetter> {
//     void OnPress(bool pressed) override {
//       if (!TouchesEnabled()) return;
//       DraggableClass::OnPress(pressed);
//       if (pressed) { raise depth } else if (ReleaseDrag()) { snap or fly back }
//     }
//     void OnDrag(glm::vec2 delta) override {
//       if (!TouchesEnabled()) return;
//       DraggableClass::OnDrag(delta);
//       if (TryClaimDrag()) Owner()->SetPosition(CorrectedPositionWithBorderControl(delta));
//     }
//   };
//
// The claim belongs to the object and the finger that made it: another finger's moves and
// release on the same object neither move it nor give the claim up. An object disabled or
// destroyed while it holds the claim gives it up, so the class never stays locked.
#include "activities/common/draggable_object.h"
#include "engine/handle.h"
#include "engine/ui/touch_dispatcher.h"

template <class Derived>
class DraggableClass : public DraggableObject {
 public:
  // The object of this class being dragged; null when none.
  static Derived* DraggingObject() { return _dragging.Get(); }
  static bool TouchesEnabled() { return _touchesEnabled; }
  // Switching touches off also drops the claim.
  static void SetTouchesEnabled(bool enabled) {
    _touchesEnabled = enabled;
    if (!enabled) ClearDraggingObject();
  }
  static void ClearDraggingObject() {
    _dragging.Reset();
    _finger = 0;
  }

  // Whether this object holds the claim through the finger now being handled (any finger outside
  // a touch callback).
  bool HoldsDrag() const {
    if (_dragging.Get() != this) return false;
    const engine::TouchInfo* touch = engine::TouchDispatcher::CurrentTouch();
    return !touch || touch->fingerId == _finger;
  }

 protected:
  // Claims the class's drag for this object and the current finger when nobody holds it; true
  // when this object (through this finger) holds it afterwards.
  bool TryClaimDrag() {
    if (!_dragging) {
      _dragging = static_cast<Derived*>(this);
      const engine::TouchInfo* touch = engine::TouchDispatcher::CurrentTouch();
      _finger = touch ? touch->fingerId : 0;
    }
    return HoldsDrag();
  }
  // Gives the claim up if this object holds it through the current finger; true when it did.
  bool ReleaseDrag() {
    if (!HoldsDrag()) return false;
    ClearDraggingObject();
    return true;
  }

  void OnDisable() override {
    DraggableObject::OnDisable();
    if (_dragging.Get() == this) ClearDraggingObject();
  }

 private:
  static inline engine::Handle<Derived> _dragging;
  static inline int _finger = 0;
  static inline bool _touchesEnabled = true;
};
