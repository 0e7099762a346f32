#pragma once
// The toolkit's splash screen: the fade drives its panel's alpha, and its touch boxes stop taps
// only until the fade begins. Once faded it lets go of its picture: it is never shown again.
#include "app/splash_screen_page_base.h"
#include "engine/handle.h"
#include "engine/ui/widget.h"
#include "engine/ui/widget_panel.h"

class SplashScreenPage : public SplashScreenPageBase {
 public:
  const char* TypeName() const override { return "SplashScreenPage"; }

  engine::Handle<engine::Widget> Background;
  engine::Handle<engine::Widget> LoadingTexture;

 protected:
  void OnCreate() override;
  void FinalizeSpalsh() override;

 private:
  engine::Handle<engine::WidgetPanel> _panel;
};
