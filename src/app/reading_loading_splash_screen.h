#pragma once
// The game's loading page: its background is scaled against the graphic coefficient so that it
// covers the screen at every resolution.
#include "app/loading_page_splash_screen.h"
#include "engine/handle.h"
#include "engine/scene_object.h"

class ReadingLoadingSplashScreen : public LoadingPageSplashScreen {
 public:
  const char* TypeName() const override { return "ReadingLoadingSplashScreen"; }

  engine::Handle<engine::SceneObject> ScaledBackground;

  void Init() override;
};
