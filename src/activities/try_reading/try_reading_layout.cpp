/*
 * Holds what both layouts share, passing cancel, touch and fade calls on to the corners manager
 * and doing nothing where the scene left that or the skateboard unset.
 */
#include "activities/try_reading/try_reading_layout.h"

#include "engine/scene_object.h"
#include "engine/serialize/type_registry.h"

void TryReadingLayout::SetSkateOnPlace() {
  if (engine::UiTexture* skate = SkateTexture.Get()) skate->Owner()->SetLocalPosition(glm::vec3(0.0f));
}

void TryReadingLayout::CancelAnimations() {
  if (::CornersManager* corners = CornersManager.Get()) corners->CancelAnimations();
}

void TryReadingLayout::SetTouchStatus(bool enableTouches) {
  if (::CornersManager* corners = CornersManager.Get()) corners->SetCornersTouchStatus(enableTouches);
}

void TryReadingLayout::ShowCorners() {
  ::CornersManager* corners = CornersManager.Get();
  if (!corners) return;
  // The fade sets the alpha to 0 within the same call, so the corners do not flash up at their old
  // alpha.
  corners->SetCornersActive(true);
  corners->AnimateAlphaCorners(0.0f, 1.0f, CornersFadeMilliseconds);
}

void TryReadingLayout::RegisterType(engine::TypeRegistry& registry) {
  registry.RegisterComponent<TryReadingLayout>("TryReadingLayout")
      .Field("SkateTexture", &TryReadingLayout::SkateTexture)
      .Field("CornersManager", &TryReadingLayout::CornersManager);
}
