#pragma once
// The toolkit's image button: shows PressedSpriteName while a finger holds it, else
// NormalSpriteName, on the atlas sprite of its own object.
#include <memory>

#include "app/ui_image_button_simple_base.h"
#include "engine/handle.h"
#include "engine/ui/touch_listener.h"
#include "engine/ui/ui_sprite.h"

class UIImageButtonSimple : public UIImageButtonSimpleBase, public engine::TouchListener {
 public:
  const char* TypeName() const override { return "UIImageButtonSimple"; }

  std::shared_ptr<engine::Atlas> Atlas;
  engine::Handle<engine::UiSprite> TargetUiSprite;

  void OnPress(bool pressed) override;
  void OnApplicationFocus(bool focused) override;

 protected:
  void OnStart() override;
  void OnDisable() override;

 private:
  void ShowSprite(const std::string& name);
};
