#include "app/splash_screen_page.h"

#include <any>

#include "engine/scene_object.h"

void SplashScreenPage::OnCreate() {
  SplashScreenPageBase::OnCreate();
  _panel = Owner()->GetComponent<engine::WidgetPanel>();
  engine::Handle<SplashScreenPage> self(this);
  AnimationTick += [self](const std::any& value) {
    if (!self || !self->_panel) return;
    if (const float* alpha = std::any_cast<float>(&value)) self->_panel->SetAlpha(*alpha);
  };
}
