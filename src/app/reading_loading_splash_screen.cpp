/*
 * Scales the loading page's background by the inverse of the graphic coefficient: a coefficient of
 * 2 gives a scale of 0.5.
 */
#include "app/reading_loading_splash_screen.h"

#include "resources/graphic_coefficient.h"

void ReadingLoadingSplashScreen::Init() {
  LoadingPageSplashScreen::Init();
  const float coefficient = GraphicCoefficient::GetCoefficient();
  // At zero the division would have no finite result, so the scale is left alone.
  if (engine::SceneObject* background = ScaledBackground.Get(); background && coefficient > 0.0f) {
    background->SetLocalScale(glm::vec3(1.0f) / coefficient);
  }
}
