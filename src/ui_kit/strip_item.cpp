#include "ui_kit/strip_item.h"

#include "engine/log.h"
#include "engine/scene_object.h"

float StripItem::Width() const {
  const engine::TouchBox* box = TouchBox.Get();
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
  _subscribedBox = box;
  _pressToken = box->Pressed += [this](engine::TouchBox&, bool down) { OnPress(down); };
  _dragToken = box->Dragged += [this](engine::TouchBox&, glm::vec2 delta) { OnDrag(delta); };
}

void StripItem::OnDisable() {
  StripItemBase::OnDisable();
  Unsubscribe();
}

void StripItem::Unsubscribe() {
  if (engine::TouchBox* box = _subscribedBox.Get()) {
    box->Pressed -= _pressToken;
    box->Dragged -= _dragToken;
  }
  _subscribedBox.Reset();
}
