#pragma once
// A popup showing a picture with up to three buttons below it (yes, cancel, later) and an
// optional close cross. It slides its own object unless a subclass says otherwise.
#include "engine/handle.h"
#include "engine/render/texture.h"
#include "engine/scene_object.h"
#include "ui_kit/pop_up_base.h"

class ImagePopUpBase : public PopUpBase {
 public:
  const char* TypeName() const override { return "ImagePopUpBase"; }

  int ButtonsHeightInPercents = 20;
  engine::Handle<engine::SceneObject> CancelButton;
  engine::Handle<engine::SceneObject> LaterButton;
  engine::Handle<engine::SceneObject> YesButton;
  engine::Handle<engine::SceneObject> CloseButton;
  bool ShowCloseButton = false;
  int MarginPercent = 5;

  virtual void OnTick(float value) = 0;
  void Init(const engine::TexturePtr& texture) { Init(texture, 3); }
  virtual void Init(const engine::TexturePtr& texture, int buttonCount) {}
  void DisableTouches() override;

 protected:
  engine::SceneObject* ObjectForOpenCloseAnimation() const override { return Owner(); }
};
