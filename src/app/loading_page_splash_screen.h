#pragma once
// Tells the navigation when the loading page is on screen: OnRenderFirstly runs in the first
// frame update after the page has been drawn, once per arming. Setting a callback arms the
// detection (and so does enabling the page), so a page that was already active or already fired
// still reports the next time it is drawn.
//
// OnRenderedObject is the "rendered" notification: while the page is on, each frame the scene's
// renderer draws counts as a frame that drew the page (the page covers the screen).
#include <functional>

#include "app/loading_page_splash_screen_base.h"
#include "engine/event.h"

class LoadingPageSplashScreen : public LoadingPageSplashScreenBase {
 public:
  const char* TypeName() const override { return "LoadingPageSplashScreen"; }

  void Init() override {}

  // Replaces the callback and arms the detection. The callback stays assigned after it ran.
  void SetOnRenderFirstly(std::function<void()> callback);
  const std::function<void()>& OnRenderFirstly() const { return _onRenderFirstly; }
  bool IsArmed() const { return _updateCount != -1; }

  // The "rendered" notification of the page's scene object.
  void OnRenderedObject();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  void Arm();

  std::function<void()> _onRenderFirstly;
  // -1: fired (or never armed); nothing is counted until armed again.
  int _renderCount = -1;
  int _updateCount = -1;
  engine::Connection _rendered;
};
