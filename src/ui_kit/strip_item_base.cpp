/*
 * Passes touch callbacks on as the item's own events, with itself as sender and a drag's z at 0.
 */
#include "ui_kit/strip_item_base.h"

void StripItemBase::OnDragEvent(glm::vec3 deltaPosition) { DragEvent.Raise(this, DragEventArgs{deltaPosition}); }

void StripItemBase::OnPressEvent(bool isDown) { PressEvent.Raise(this, PressEventArgs{isDown}); }

void StripItemBase::OnDrag(glm::vec2 delta) { OnDragEvent(glm::vec3(delta, 0.0f)); }

void StripItemBase::OnPress(bool isDown) { OnPressEvent(isDown); }
