#include "ui_kit/ui_kit_types.h"

#include "engine/serialize/type_registry.h"
#include "ui_kit/drag_hand_hint.h"
#include "ui_kit/hand_hint_factory.h"
#include "ui_kit/swipe_hand_hint.h"
#include "ui_kit/tap_hand_hint.h"

void RegisterUiKitTypes(engine::TypeRegistry& r) {
  if (r.Find<HandHintBase>()) return;
  r.RegisterEnum<SwipeDirection>("SwipeDirection", {{"LeftToRight", SwipeDirection::LeftToRight},
                                                    {"RightToLeft", SwipeDirection::RightToLeft},
                                                    {"BottomToTop", SwipeDirection::BottomToTop},
                                                    {"TopToBottom", SwipeDirection::TopToBottom}});
  r.RegisterComponent<HandHintBase>("HandHintBase")
      .Field("InitObject", &HandHintBase::InitObject)
      .Field("InitPosition", &HandHintBase::InitPosition)
      .Field("IsLocalPosition", &HandHintBase::IsLocalPosition);
  r.RegisterComponent<TapHandHint, HandHintBase>("TapHandHint")
      .Field("MovingTimeSeconds", &TapHandHint::MovingTimeSeconds)
      .Field("TargetObject", &TapHandHint::TargetObject)
      .Field("TargetPosition", &TapHandHint::TargetPosition);
  r.RegisterComponent<SwipeHandHint, HandHintBase>("SwipeHandHint").Field("Direction", &SwipeHandHint::Direction);
  r.RegisterComponent<DragHandHint, HandHintBase>("DragHandHint")
      .Field("ObjectToMove", &DragHandHint::ObjectToMove)
      .Field("MovingTimeSeconds", &DragHandHint::MovingTimeSeconds)
      .Field("TargetObject", &DragHandHint::TargetObject)
      .Field("TargetPosition", &DragHandHint::TargetPosition)
      .Field("MovingBackTimeSeconds", &DragHandHint::MovingBackTimeSeconds)
      .Field("NeedMoveObjectBack", &DragHandHint::NeedMoveObjectBack)
      .Field("AttachPointOffset", &DragHandHint::AttachPointOffset);
  r.RegisterComponent<HandHintFactory>("HandHintFactory").Field("HintTemplates", &HandHintFactory::HintTemplates);
}
