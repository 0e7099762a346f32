/*
 * Makes the scrolling strip's component types known to the engine's type registry, tying a text
 * name to each type and to the fields that can be set by name. It holds no state; everything goes
 * into the registry passed in.
 */
#include "ui_kit/strip_types.h"

#include "engine/render/camera.h"
#include "engine/serialize/type_registry.h"
#include "ui_kit/strip_item.h"
#include "ui_kit/strip_manager.h"

void RegisterStripTypes(engine::TypeRegistry& r) {
  r.RegisterComponent<StripItemBase>("StripItemBase");
  // StripItem names StripItemBase as its base, so the base is registered first.
  r.RegisterComponent<StripItem, StripItemBase>("StripItem").Field("TouchBox", &StripItem::TouchBox);
  // The public data fields are listed here, each string paired with its member. The right spring's
  // limit is private and absent, so code must pass it through SetRightSpringLocalPosition.
  r.RegisterComponent<StripManager>("StripManager")
      .Field("Strip", &StripManager::Strip)
      .Field("AutoCorrectPosition", &StripManager::AutoCorrectPosition)
      .Field("BorderControl", &StripManager::BorderControl)
      .Field("LeftSpring", &StripManager::LeftSpring)
      .Field("RightSpring", &StripManager::RightSpring)
      .Field("AutoCorrectingPoint", &StripManager::AutoCorrectingPoint)
      .Field("ScaleCoeffForDrag", &StripManager::ScaleCoeffForDrag)
      .Field("DragFactorForOnePosition", &StripManager::DragFactorForOnePosition)
      .Field("MinimumOneSwipeDragFactor", &StripManager::MinimumOneSwipeDragFactor)
      .Field("MaximumOneSwipeDragFactor", &StripManager::MaximumOneSwipeDragFactor)
      .Field("SenseCoefficient", &StripManager::SenseCoefficient)
      .Field("AnimationTimeInSeconds", &StripManager::AnimationTimeInSeconds)
      .Field("OneItemStep", &StripManager::OneItemStep)
      .Field("InitScreenSize", &StripManager::InitScreenSize)
      .Field("IsManipulationsEnabled", &StripManager::IsManipulationsEnabled)
      .Field("AutoLayoutRightSpring", &StripManager::AutoLayoutRightSpring)
      .Field("Items", &StripManager::Items)
      .Field("StripCamera", &StripManager::StripCamera);
}
