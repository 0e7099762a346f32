#include "app/ui_child_lock_banner_balloon_base.h"

#include <algorithm>
#include <memory>

#include "app/ui_button_lockable_base.h"
#include "engine/scene.h"
#include "timing/dispatcher_timer.h"
#include "timing/double_animation.h"
#include "timing/storyboard.h"

void UIChildLockBannerBalloonBase::OnCreate() {
  UIChildLockBannerBase::OnCreate();
  Init();
}

void UIChildLockBannerBalloonBase::OnDestroy() {
  UIChildLockBannerBase::OnDestroy();
  RestoreButtonScale();
}

void UIChildLockBannerBalloonBase::Show(UIButtonLockableBase* button) {
  if (!button) return;
  if (!Owner()->ActiveSelf()) Owner()->SetActive(true);  // creates it when the template was inactive
  if (!CanShow()) {
    Owner()->SetActive(false);
    return;
  }
  if (_currentButton.Get() != button) {
    // Moving to another button leaves the previous one at its own size; a restart on the same
    // button keeps the scale remembered before the first zoom, not a zoomed one.
    if (_scalingStoryboard) _scalingStoryboard->Stop();
    RestoreButtonScale();
    _currentButton = button;
    _initScaleOfButton = button->Owner()->LocalScale();
  }
  DrawBanner(button);
  StartCountdown(button->UnlockHoldMilliseconds);
  AnimateScaling(button, true);
  CreateHideAnimation();
}

void UIChildLockBannerBalloonBase::Finish() {
  if (!CanShow()) return;
  if (DispatcherTimer* countdown = _countdownTimer.Get()) GetScene()->Destroy(countdown);
  _countdownTimer.Reset();
  ShowCount(_startSeconds);
  if (UIButtonLockableBase* button = _currentButton.Get()) AnimateScaling(button, false);
  if (DispatcherTimer* timer = _timerBeforeHide.Get()) timer->Begin();
}

void UIChildLockBannerBalloonBase::ShowCount(unsigned seconds) {
  _seconds = seconds;
  SetSeconds(seconds);
  SetSuffix(seconds);
}

unsigned UIChildLockBannerBalloonBase::CountFor(int holdMilliseconds) {
  return holdMilliseconds <= 1000 ? 1u : static_cast<unsigned>((holdMilliseconds + 999) / 1000);
}

void UIChildLockBannerBalloonBase::StartCountdown(int holdMilliseconds) {
  if (DispatcherTimer* old = _countdownTimer.Get()) GetScene()->Destroy(old);
  // The count says how long the hold lasts: 2 s count 2, 1 and open at the end of the 1.
  _startSeconds = CountFor(holdMilliseconds);
  ShowCount(_startSeconds);
  auto* timer = Owner()->AddComponent<DispatcherTimer>();
  timer->Interval = TimeSpan::FromMilliseconds(std::max(1, holdMilliseconds) / static_cast<int>(_startSeconds));
  timer->IsLooped = true;
  Connect(timer->Tick, [this](engine::Component* sender) {
    if (_seconds > 1) ShowCount(_seconds - 1);
    if (_seconds <= 1) static_cast<DispatcherTimer*>(sender)->Stop();
  });
  timer->Begin();
  _countdownTimer = timer;
}

void UIChildLockBannerBalloonBase::AnimateScaling(UIButtonLockableBase* button, bool zoomIn) {
  if (_scalingStoryboard) _scalingStoryboard->Stop();
  auto anim = std::make_shared<DoubleAnimation>();
  anim->Duration = TimeSpan::FromSeconds(ZoomSeconds);
  anim->From = zoomIn ? 1.0f : ZoomedScale;
  anim->To = zoomIn ? ZoomedScale : 1.0f;
  engine::Handle<UIButtonLockableBase> target(button);
  Connect(anim->Tick, [this, target](float v) {
    // Relative to the button's own scale, so a scaled button is not snapped to 1.
    if (target) target->Owner()->SetLocalScale(_initScaleOfButton * v);
  });
  auto* board = Owner()->AddComponent<Storyboard>();
  board->Children.push_back(anim);
  board->Begin();
  _scalingStoryboard = board;
}

void UIChildLockBannerBalloonBase::KillBanner() {
  if (_scalingStoryboard) _scalingStoryboard->Stop();
  if (engine::Scene* scene = GetScene()) scene->Destroy(Owner());
}

void UIChildLockBannerBalloonBase::RestoreButtonScale() {
  if (UIButtonLockableBase* button = _currentButton.Get()) button->Owner()->SetLocalScale(_initScaleOfButton);
}
