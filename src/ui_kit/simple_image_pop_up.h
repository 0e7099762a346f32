#pragma once
// The simple image popup of the toolkit: PopUpWidget slides, Background fades (its colour kept).
#include <vector>

#include "engine/ui/anchor.h"
#include "engine/ui/widget.h"
#include "ui_kit/simple_image_pop_up_base.h"

class SimpleImagePopUp : public SimpleImagePopUpBase {
 public:
  const char* TypeName() const override { return "SimpleImagePopUp"; }

  engine::Handle<engine::Widget> Background;
  engine::Handle<engine::Widget> ColoredBackground;
  engine::Handle<engine::Widget> Foreground;
  engine::Handle<engine::Widget> PopUpWidget;

  void OnTick(float value) override;
  void DisableTouches() override;

 protected:
  engine::SceneObject* ObjectForOpenCloseAnimation() const override { return PopUpWidget ? PopUpWidget->Owner() : nullptr; }
};

// A simple image popup laid out by anchors, which it switches on before its first frame. It never
// slides: it opens and closes at once.
class CustomSimpleImagePopUp : public SimpleImagePopUp {
 public:
  const char* TypeName() const override { return "CustomSimpleImagePopUp"; }

  std::vector<engine::Handle<engine::Anchor>> Anchors;

 protected:
  engine::SceneObject* ObjectForOpenCloseAnimation() const override { return nullptr; }
  void OnStart() override;
};
