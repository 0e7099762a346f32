#include "app/ui_button_lockable.h"

#include "app/tap_sound.h"
#include "app/ui_child_lock_banner_base.h"
#include "engine/scene_object.h"
#include "engine/ui/stretch.h"
#include "timing/dispatcher_timer.h"

void UIButtonLockable::OnClick() {
  if (UseChildLock) return;
  PlayTapSound();
  HandleUsersAction();
}

void UIButtonLockable::OnPress(bool pressed) {
  if (pressed) {
    // The hold begins: the grown-up hears that the button took the finger.
    if (UseChildLock && !_pressedButton) {
      PlayTapSound();
      Press();
    }
    return;
  }
  // Also when the lock was switched off during the hold: its timer must not run on.
  if (IsHeld()) Unpress();
}

void UIButtonLockable::OnDragOut() {
  if (IsHeld()) Unpress();
}

void UIButtonLockable::OnApplicationFocus(bool focused) {
  UIButtonLockableBase::OnApplicationFocus(focused);
  if (!focused) ReleaseOwnLock();
}

void UIButtonLockable::Press() {
  _pressedButton = Owner();
  DispatcherTimer* timer = EnsureUnlockTimer();
  timer->Interval = TimeSpan::FromMilliseconds(UnlockHoldMilliseconds);
  timer->Begin();
  TuneBanner();
}

void UIButtonLockable::Unpress() {
  if (IsHeld()) _pressedButton.Reset();
  if (DispatcherTimer* timer = UnlockTimer()) timer->Stop();
  FinishBanner();
}

void UIButtonLockable::FinishBanner() {
  UIChildLockBannerBase* banner = _currentBanner.Get();
  if (!banner || _ownerOfBanner.Get() != Owner()) return;
  if (auto* stretch = Owner()->GetComponent<engine::Stretch>()) stretch->SetEnabled(true);
  banner->Finish();
}
