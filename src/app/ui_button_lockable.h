#pragma once
// The toolkit binding of the lockable button: a press starts the hold, a release or a drag off
// the button cancels it, a click fires only when there is no lock.
#include "app/ui_button_lockable_base.h"
#include "engine/ui/touch_listener.h"

class UIButtonLockable : public UIButtonLockableBase, public engine::TouchListener {
 public:
  const char* TypeName() const override { return "UIButtonLockable"; }

  void Press() override;
  void Unpress() override;
  void FinishBanner() override;

  void OnClick() override;
  void OnPress(bool pressed) override;
  void OnDragOut() override;
  void OnApplicationFocus(bool focused) override;
};
