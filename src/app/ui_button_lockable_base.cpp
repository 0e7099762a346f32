/*
 * Carries out the hold that unlocks a guarded button, and the life of the one banner shown
 * meanwhile. A derived Press records the held button, starts the timer and calls TuneBanner; when
 * the timer ticks with the hold still on, the action runs and the banner is destroyed. The held
 * button, the banner and its owner are shared by all lockable buttons through FrameworkServices,
 * so code here compares them with Owner() before letting go of them.
 */
#include "app/ui_button_lockable_base.h"

#include "app/child_lock_defaults.h"
#include "app/ui_child_lock_banner_base.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "timing/dispatcher_timer.h"

bool UIButtonLockableBase::IsHeld() const { return _pressedButton.Get() == Owner(); }

void UIButtonLockableBase::OnStart() {
  UIButtonSimpleBase::OnStart();
  if (!UseChildLock) return;
  if (!ChildLockTemplate.IsSet()) ChildLockTemplate = ChildLockDefaults::ChildLockTemplate();
  EnsureUnlockTimer();
}

void UIButtonLockableBase::OnDisable() {
  UIButtonSimpleBase::OnDisable();
  ReleaseOwnLock();
}

void UIButtonLockableBase::ReleaseOwnLock() {
  // The banner first: finishing it would start animations on an object about to go.
  if (_currentBanner && _ownerOfBanner.Get() == Owner()) DestroyBanners();
  // The banner handles are empty by now, so an Unpress that also finishes the banner finds none
  // and only ends the hold.
  if (IsHeld()) Unpress();
}

DispatcherTimer* UIButtonLockableBase::EnsureUnlockTimer() {
  // The handle empties if the timer is destroyed, and the next press then makes a new one.
  if (_unlockTimer) return _unlockTimer.Get();
  // A timer of its own: one the object holds for something else must never raise this Click.
  auto* timer = Owner()->AddComponent<DispatcherTimer>();
  timer->Interval = TimeSpan::FromMilliseconds(UnlockHoldMilliseconds);
  Connect(timer->Tick, [this](engine::Component*) { OnUnlockTick(); });
  _unlockTimer = timer;
  return timer;
}

void UIButtonLockableBase::OnUnlockTick() {
  engine::Handle<DispatcherTimer> timer = _unlockTimer;
  // Stopped before anything else, so that one hold gives at most one action.
  if (timer) timer->Stop();
  // Only a hold still in progress unlocks.
  if (!IsHeld() || !IsActiveAndEnabled()) return;
  // The action may destroy this button, so the handle is tested before Owner() is used again.
  engine::Handle<UIButtonLockableBase> self(this);
  HandleUsersAction();
  if (!self) return;
  // During the action another button may have taken over the banner; it is then left to that
  // button.
  if (_ownerOfBanner.Get() == Owner() || !_ownerOfBanner) DestroyBanners();
}

const engine::TemplateRef& UIButtonLockableBase::EffectiveTemplate() const {
  return ChildLockTemplate.IsSet() ? ChildLockTemplate : ChildLockDefaults::ChildLockTemplate();
}

bool UIButtonLockableBase::InstantiateBanner() {
  const engine::TemplateRef& ref = EffectiveTemplate();
  if (!ref.IsSet()) {
    engine::LogError(std::string(TypeName()) + ": no child lock template for " + Owner()->Name());
    return false;
  }
  engine::SceneObject* obj = ref.Instantiate(Owner());
  if (!obj) return false;
  auto* banner = obj->GetComponent<UIChildLockBannerBase>();
  if (!banner) banner = obj->GetComponentInChildren<UIChildLockBannerBase>(true);
  if (!banner) {
    engine::LogError(std::string(TypeName()) + ": child lock template '" + ref.ToString() + "' has no banner");
    // The instance is removed, so a template without a banner leaves no stray object on the
    // button.
    if (engine::Scene* scene = obj->GetScene()) scene->Destroy(obj);
    return false;
  }
  _currentBanner = banner;
  // Remembered so that TuneBanner can tell whether another button may take over this banner.
  _currentBannerTemplate = ref;
  return true;
}

void UIButtonLockableBase::TuneBanner() {
  // No banner wanted: nothing is shown, and a banner of another button stays that button's.
  if (!ShowBanner) return;
  engine::Handle<UIButtonLockableBase> self(this);
  UIChildLockBannerBase* banner = _currentBanner.Get();
  if (!banner) {
    if (!InstantiateBanner()) return;
    _ownerOfBanner = Owner();
    _currentBanner->Show(this);
    return;
  }
  if (_ownerOfBanner.Get() != Owner()) {
    _ownerOfBanner = Owner();
    // A banner made from the same template moves over to this button. If the last button used
    // template A and this one uses B, the old banner is destroyed and a new one made.
    if (_currentBannerTemplate == EffectiveTemplate()) {
      banner->Reattach(this);
      return;
    }
    DestroyBanners();
    if (!InstantiateBanner()) return;
    // Set a second time because DestroyBanners has just cleared the owner.
    _ownerOfBanner = Owner();
    _currentBanner->Show(this);
    return;
  }
  banner->Restart(this);
}

void UIButtonLockableBase::DestroyBanners() {
  UIChildLockBannerBase* banner = _currentBanner.Get();
  // The shared handles are cleared before the object is touched, so code that runs on its
  // deactivation already finds no current banner.
  _currentBanner.Reset();
  _ownerOfBanner.Reset();
  if (!banner) return;
  engine::SceneObject* obj = banner->Owner();
  obj->SetActive(false);
  if (engine::Scene* scene = obj->GetScene()) scene->Destroy(obj);
}
