#pragma once
// A strip item as wide as its touch box. The box is normally on the item's own object (its
// touches then arrive as listener callbacks); a box elsewhere is followed through its events.
#include "engine/event.h"
#include "engine/handle.h"
#include "engine/ui/touch_box.h"
#include "ui_kit/strip_item_base.h"

class StripItem : public StripItemBase {
 public:
  const char* TypeName() const override { return "StripItem"; }

  // Null: the box on this object.
  engine::Handle<engine::TouchBox> TouchBox;

  // The box's x size (its widget's width when it fits one).
  float Width() const override;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Unsubscribe();

  engine::Connection _press;
  engine::Connection _drag;
};
