#include "app/splash_screen_page.h"

#include <any>

#include "engine/scene_object.h"

void SplashScreenPage::OnCreate() {
  SplashScreenPageBase::OnCreate();
  _panel = Owner()->GetComponent<engine::WidgetPanel>();
  Connect(AnimationTick, [this](const std::any& value) {
    if (!_panel) return;
    if (const float* alpha = std::any_cast<float>(&value)) _panel->SetAlpha(*alpha);
  });
}
