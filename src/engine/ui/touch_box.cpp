/*
 * Ties a touchable box to the dispatcher and passes the dispatcher's notifications on. The box
 * registers itself while enabled; the dispatcher then asks for its effective size and centre when
 * testing fingers and calls Notify with what happened. Pressed state is not stored here but looked
 * up in the dispatcher's captures.
 */
#include "engine/ui/touch_box.h"

#include <vector>

#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/ui/touch_dispatcher.h"
#include "engine/ui/touch_listener.h"
#include "engine/ui/widget.h"

namespace engine {

glm::vec3 TouchBox::EffectiveSize() const {
  if (_fitWidget && Owner()) {
    // Only width and height come from the widget; the depth stays the one set on the box.
    if (const Widget* w = Owner()->GetComponent<Widget>()) return {float(w->Width()), float(w->Height()), _size.z};
  }
  return _size;
}

glm::vec3 TouchBox::EffectiveCenter() const {
  if (_fitWidget && Owner()) {
    if (const Widget* w = Owner()->GetComponent<Widget>()) {
      const glm::vec4 r = w->LocalRect();
      // The rectangle is a corner plus a size, so the centre is half a size further: (-50, 0, 100,
      // 40) gives (0, 20).
      return {r.x + r.z * 0.5f, r.y + r.w * 0.5f, _center.z};
    }
  }
  return _center;
}

bool TouchBox::IsPressed() const {
  const TouchDispatcher* d = GetScene() ? GetScene()->GetSystem<TouchDispatcher>() : nullptr;
  return d && d->IsPressed(*this);
}

void TouchBox::OnEnable() {
  Component::OnEnable();
  if (TouchDispatcher* d = GetScene() ? GetScene()->GetSystem<TouchDispatcher>() : nullptr) d->Register(this);
}

void TouchBox::OnDisable() {
  Component::OnDisable();
  if (TouchDispatcher* d = GetScene() ? GetScene()->GetSystem<TouchDispatcher>() : nullptr) d->Unregister(this);
}

void TouchBox::Notify(Kind kind, bool flag, glm::vec2 delta, SceneObject* dragged) {
  const Handle<TouchBox> self(this);
  // Checked through a handle first, since a callback may destroy this box and its members must not
  // be touched after that.
  auto stillHere = [&] { return self && IsActiveAndEnabled(); };
  if (!stillHere()) return;
  // Snapshot: listeners may add, remove or destroy components (this box included) while told.
  std::vector<Handle<Component>> listeners;
  for (size_t i = 0; i < Owner()->ComponentCount(); ++i) {
    Component* c = Owner()->ComponentAt(i);
    if (dynamic_cast<TouchListener*>(c)) listeners.emplace_back(c);
  }
  for (const auto& h : listeners) {
    if (!stillHere()) return;
    Component* c = h.Get();
    // An earlier listener in this same round may have destroyed or disabled this one.
    if (!c || !c->IsActiveAndEnabled()) continue;
    auto* l = dynamic_cast<TouchListener*>(c);
    switch (kind) {
      case Kind::Press: l->OnPress(flag); break;
      case Kind::Click: l->OnClick(); break;
      case Kind::Drag: l->OnDrag(delta); break;
      case Kind::Drop: l->OnDrop(dragged); break;
      case Kind::Hover: l->OnHover(flag); break;
      case Kind::DragOut:
        // For DragOut the flag is true when the finger left the box and false when it came back.
        if (flag) {
          l->OnDragOut();
        } else {
          l->OnDragOver();
        }
        break;
    }
  }
  // The last listener may have disabled or destroyed the box, and the events are its members.
  if (!stillHere()) return;
  switch (kind) {
    case Kind::Press: Pressed.Raise(*this, flag); break;
    case Kind::Click: Clicked.Raise(*this); break;
    case Kind::Drag: Dragged.Raise(*this, delta); break;
    case Kind::Drop: Dropped.Raise(*this, dragged); break;
    case Kind::Hover: Hovered.Raise(*this, flag); break;
    case Kind::DragOut: DraggedOut.Raise(*this, flag); break;
  }
}

}  // namespace engine
