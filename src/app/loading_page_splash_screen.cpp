/*
 * Counts drawn frames and frame updates since the last arming and runs the callback in the first
 * update that finds both above zero. The renderer's notification only raises its counter, so the
 * callback runs from the update and not in the middle of drawing.
 */
#include "app/loading_page_splash_screen.h"

#include "engine/render/render_system.h"
#include "engine/scene_object.h"

void LoadingPageSplashScreen::Arm() {
  _renderCount = 0;
  _updateCount = 0;
}

void LoadingPageSplashScreen::SetOnRenderFirstly(std::function<void()> callback) {
  _onRenderFirstly = std::move(callback);
  Arm();
}

void LoadingPageSplashScreen::OnEnable() {
  LoadingPageSplashScreenBase::OnEnable();
  Arm();
  if (auto* render = engine::RenderSystem::Of(GetScene())) {
    _rendered = render->Rendered.Connect(this, [this] {
      if (Owner() && Owner()->ActiveInHierarchy()) OnRenderedObject();
    });
  }
}

void LoadingPageSplashScreen::OnDisable() {
  LoadingPageSplashScreenBase::OnDisable();
  _rendered.Disconnect();
}

void LoadingPageSplashScreen::OnRenderedObject() {
  if (_renderCount != -1) ++_renderCount;
}

void LoadingPageSplashScreen::OnUpdate() {
  LoadingPageSplashScreenBase::OnUpdate();
  if (_updateCount == -1) return;
  ++_updateCount;
  if (_updateCount > 0 && _renderCount > 0) {
    // Both go to -1 before the callback runs, so a callback that arms the detection again keeps
    // its fresh zeros.
    _renderCount = -1;
    _updateCount = -1;
    // A copy: the callback may replace itself.
    if (auto callback = _onRenderFirstly) callback();
  }
}
