#include "app/splash_screen_page.h"

#include <any>

#include "engine/scene_object.h"
#include "engine/ui/touch_box.h"
#include "engine/ui/ui_texture.h"
#include "resources/resources_loader_base.h"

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

void SplashScreenPage::FinalizeSpalsh() {
  // The texture cache would keep the screen-sized picture for the rest of the run.
  if (auto* background = dynamic_cast<engine::UiTexture*>(Background.Get())) {
    engine::TexturePtr texture = background->GetTexture();
    background->ClearTexture();
    if (texture) ResourcesLoaderBase::Current().Unload(texture);
  }
  SplashScreenPageBase::FinalizeSpalsh();
}
