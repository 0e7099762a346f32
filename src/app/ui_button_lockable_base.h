#pragma once
// A button that can be guarded by a child lock: with UseChildLock it fires only after being held
// for UnlockHoldMilliseconds, while a banner counts down beside it. Only one lockable button can
// be held at a time, and only one banner exists; the statics below are that rule.
#include <glm/glm.hpp>

#include "app/framework_services.h"
#include "app/ui_button_simple_base.h"
#include "app/ui_child_lock_banner_base.h"
#include "engine/handle.h"
#include "engine/scene_object.h"
#include "engine/serialize/template_ref.h"
#include "timing/dispatcher_timer.h"

class UIButtonLockableBase : public UIButtonSimpleBase {
 public:
  const char* TypeName() const override { return "UIButtonLockableBase"; }

  bool UseChildLock = false;
  bool ShowBanner = true;
  // Empty: the entry point's template (ChildLockDefaults).
  engine::TemplateRef ChildLockTemplate;
  // In widths and heights of the button.
  glm::vec2 ChildLockBannerShift{0.0f};
  // The balloon hangs below the button wherever it is (for buttons with text above them).
  bool ChildLockBannerBelow = false;
  // The balloon's height as a share of the screen's height, the same at every shape (for buttons
  // in a tight layout); 0 keeps the usual size, a share of the screen's width.
  float ChildLockBannerHeight = 0.0f;
  int UnlockHoldMilliseconds = 2000;

  // The button being held, the banner on screen and the button it was last tuned for.
  static engine::SceneObject* PressedButton() { return _pressedButton.Get(); }
  static UIChildLockBannerBase* CurrentBanner() { return _currentBanner.Get(); }
  static engine::SceneObject* OwnerOfBanner() { return _ownerOfBanner.Get(); }
  bool IsHeld() const;
  DispatcherTimer* UnlockTimer() const { return _unlockTimer.Get(); }

  virtual void Press() {}
  virtual void Unpress() {}
  virtual void FinishBanner() {}

 protected:
  void OnStart() override;
  void OnDisable() override;

  // The hold timer, made on demand: UseChildLock may be switched on after the first frame.
  DispatcherTimer* EnsureUnlockTimer();
  // Shows, moves or restarts the banner for this button (on every press).
  void TuneBanner();
  // Destroys the banner, whoever it belongs to.
  static void DestroyBanners();
  // Lets go of the lock and the banner, each only if this button holds it.
  void ReleaseOwnLock();

  static inline engine::Handle<UIChildLockBannerBase>& _currentBanner = FrameworkServices::Instance().CurrentBanner;
  static inline engine::Handle<engine::SceneObject>& _ownerOfBanner = FrameworkServices::Instance().OwnerOfBanner;
  static inline engine::Handle<engine::SceneObject>& _pressedButton = FrameworkServices::Instance().PressedButton;
  // The template the current banner was made from.
  static inline engine::TemplateRef& _currentBannerTemplate = FrameworkServices::Instance().CurrentBannerTemplate;

 private:
  void OnUnlockTick();
  const engine::TemplateRef& EffectiveTemplate() const;
  bool InstantiateBanner();

  engine::Handle<DispatcherTimer> _unlockTimer;
};
