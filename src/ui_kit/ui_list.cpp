/*
 * Places the children of its object one after another by the size of their touch boxes. OnUpdate
 * turns a pending Reposition into a Layout, which clears the request. Once OnStart has run,
 * DoReposition lays out at once instead of waiting for a frame.
 */
#include "ui_kit/ui_list.h"

#include <algorithm>
#include <vector>

#include "engine/scene_object.h"
#include "engine/ui/touch_box.h"

void UIList::OnStart() {
  engine::Component::OnStart();
  mStarted = true;
  Layout();
}

void UIList::OnUpdate() {
  engine::Component::OnUpdate();
  if (!RunOnlyOnce) Reposition = true;
  if (Reposition) Layout();
}

void UIList::DoReposition() {
  if (mStarted) {
    Layout();
  } else {
    Reposition = true;
  }
}

void UIList::Layout() {
  Reposition = false;
  std::vector<engine::SceneObject*> children;
  engine::SceneObject* obj = Owner();
  for (size_t i = 0; i < obj->ChildCount(); ++i) {
    engine::SceneObject* c = obj->Child(i);
    if (sorted && hideInactive && !c->ActiveSelf()) continue;
    children.push_back(c);
  }
  // Stable, so children with equal names keep their order.
  if (sorted)
    std::stable_sort(children.begin(), children.end(),
                     [](const engine::SceneObject* a, const engine::SceneObject* b) { return a->Name() < b->Name(); });

  const bool vertical = arrangement == Arrangement::Vertical;
  float x = 0.0f, y = 0.0f;
  bool first = true;
  for (engine::SceneObject* c : children) {
    if (!c->ActiveSelf() && hideInactive) continue;
    auto* box = c->GetComponent<engine::TouchBox>();
    // A child without a touch box has no size to stack by: it keeps its place and takes up no
    // room.
    if (!box) continue;
    const glm::vec3 size = box->EffectiveSize();
    // The first child laid out, not the first in the list: a skipped one must not shift the rest.
    if (first) {
      // Starting half a box back centres the first child on 0: heights 20 and 40 give centres 0
      // and -30.
      if (vertical) {
        y = -size.y / 2.0f;
      } else {
        x = -size.x / 2.0f;
      }
      first = false;
    }
    c->SetLocalPosition({size.x / 2.0f + x, -(size.y / 2.0f + y), c->LocalPosition().z});
    if (vertical) {
      y += size.y;
    } else {
      x += size.x;
    }
  }
}
