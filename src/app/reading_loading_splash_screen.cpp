#include "app/reading_loading_splash_screen.h"

void ReadingLoadingSplashScreen::Init() {
  LoadingPageSplashScreen::Init();
  const float coefficient = GraphicCoefficient();
  if (engine::SceneObject* background = ScaledBackground.Get(); background && coefficient > 0.0f) {
    background->SetLocalScale(glm::vec3(1.0f) / coefficient);
  }
}
