/*
 * Measures a strip item by its touch box and reports that box's touches. OnCreate looks for a box
 * on the item's object when none was set. OnEnable connects only to a box on another object, and
 * OnDisable drops those connections.
 */
#include "ui_kit/strip_item.h"

#include "engine/log.h"
#include "engine/scene_object.h"

float StripItem::Width() const {
  const engine::TouchBox* box = TouchBox.Get();
  // Without a box the item takes no room.
  return box ? box->EffectiveSize().x : 0.0f;
}

void StripItem::OnCreate() {
  StripItemBase::OnCreate();
  if (!TouchBox) TouchBox = Owner()->GetComponent<engine::TouchBox>();
  if (!TouchBox) engine::LogError("StripItem: no touch box on " + Owner()->Name());
}

void StripItem::OnEnable() {
  StripItemBase::OnEnable();
  engine::TouchBox* box = TouchBox.Get();
  // A box on this object already tells this listener.
  if (!box || box->Owner() == Owner()) return;
  _press = box->Pressed.Connect(this, [this](engine::TouchBox&, bool down) { OnPress(down); });
  _drag = box->Dragged.Connect(this, [this](engine::TouchBox&, glm::vec2 delta) { OnDrag(delta); });
}

void StripItem::OnDisable() {
  StripItemBase::OnDisable();
  Unsubscribe();
}

void StripItem::Unsubscribe() {
  _press.Disconnect();
  _drag.Disconnect();
}
