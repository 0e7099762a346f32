#pragma once
// The balloon banner: counts the seconds of the hold down to 1 (2, 1 for the usual two seconds)
// beside the held button and zooms the button in; after a release it zooms the button out, stays MillisecondsBeforeHide and fades out in
// 0.7 s. It points away from the screen's centre, chosen by the quadrant of the button.
#include <glm/glm.hpp>

#include "app/ui_button_lockable_base.h"
#include "app/ui_child_lock_banner_base.h"
#include "engine/handle.h"
#include "timing/dispatcher_timer.h"
#include "timing/storyboard.h"

class UIChildLockBannerBalloonBase : public UIChildLockBannerBase {
 public:
  const char* TypeName() const override { return "UIChildLockBannerBalloonBase"; }

  // The number a hold starts from: its whole seconds, rounded up, at least 1.
  static unsigned CountFor(int holdMilliseconds);
  static constexpr float ZoomSeconds = 0.1f;
  static constexpr float ZoomedScale = 1.15f;

  engine::Handle<engine::SceneObject> Background;
  glm::vec2 DefaultLocalScale{0.7f, 0.7f};
  glm::vec2 DefaultScreenSize{960.0f, 540.0f};
  int MillisecondsBeforeHide = 2000;
  engine::Handle<engine::SceneObject> Text;

  void Show(UIButtonLockableBase* button) override;
  void Reattach(UIButtonLockableBase* button) override { Show(button); }
  void Restart(UIButtonLockableBase* button) override { Show(button); }
  void Finish() override;

  // The number shown now.
  unsigned CurrentSeconds() const { return _seconds; }
  UIButtonLockableBase* CurrentButton() const { return _currentButton.Get(); }

  virtual void Init() = 0;
  virtual void DrawBanner(UIButtonLockableBase* button) = 0;
  virtual void SetSeconds(unsigned seconds) = 0;
  virtual void SetSuffix(unsigned seconds) = 0;
  virtual void MakeRightBottom() = 0;
  virtual void MakeLeftBottom() = 0;
  virtual void MakeLeftTop() = 0;
  virtual void MakeRightTop() = 0;
  virtual void CreateHideAnimation() = 0;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

  // False when the banner cannot be drawn (it then stays hidden and inert).
  virtual bool CanShow() const { return true; }
  void AnimateScaling(UIButtonLockableBase* button, bool zoomIn);
  // Destroys the zoom and the banner's object.
  void KillBanner();

  engine::Handle<Storyboard> _hideStoryboard;
  engine::Handle<Storyboard> _scalingStoryboard;
  engine::Handle<DispatcherTimer> _timerBeforeHide;
  engine::Handle<UIButtonLockableBase> _currentButton;
  glm::vec3 _initScaleOfButton{1.0f};
  engine::Handle<DispatcherTimer> _countdownTimer;

 private:
  void StartCountdown(int holdMilliseconds);
  void ShowCount(unsigned seconds);
  void RestoreButtonScale();
  unsigned _seconds = 2;
  unsigned _startSeconds = 2;
};
