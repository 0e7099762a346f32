#include "app/splash_screen_page.h"

#include <any>

#include "engine/scene_object.h"
#include "engine/ui/touch_box.h"

void SplashScreenPage::OnCreate() {
  SplashScreenPageBase::OnCreate();
  _panel = Owner()->GetComponent<engine::WidgetPanel>();
  Connect(AnimationTick, [this](const std::any& value) {
    if (!_panel) return;
    if (const float* alpha = std::any_cast<float>(&value)) _panel->SetAlpha(*alpha);
  });
  // The app counts as started when the fade begins: from then on the page beneath takes the taps,
  // though the splash still fades over it.
  Connect(StartHideEvent, [this] {
    for (engine::TouchBox* box : Owner()->GetComponentsInChildren<engine::TouchBox>(true)) box->SetEnabled(false);
  });
}
