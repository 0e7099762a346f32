#pragma once
// The image popup of the toolkit: the picture (Message) fitted to the screen less MarginPercent
// of its width on each side, the buttons as a row below it sharing the picture's width (a single
// button is half that, hanging from the picture's bottom), ButtonsHeightInPercents of the
// picture's height high. It needs its own widget panel: without one it logs, shows without the
// slide and its background never fades in.
#include <vector>

#include "engine/ui/ui_texture.h"
#include "engine/ui/widget.h"
#include "engine/ui/widget_panel.h"
#include "ui_kit/image_pop_up_base.h"

class ImagePopUp : public ImagePopUpBase {
 public:
  const char* TypeName() const override { return "ImagePopUp"; }

  engine::Handle<engine::Widget> Background;
  // Shows the picture.
  engine::Handle<engine::UiTexture> Message;

  void Init(const engine::TexturePtr& texture, int buttonCount) override;
  virtual void SetButtonsCount(int count);
  virtual void SetTexture(const engine::TexturePtr& texture);
  void OnTick(float value) override;

 protected:
  engine::SceneObject* ObjectForOpenCloseAnimation() const override;
  void OnCreate() override;
  void OnStart() override;

 private:
  std::vector<engine::Handle<engine::SceneObject>> _buttonsOrderedByPriority;
  engine::Handle<engine::WidgetPanel> _panel;
};
