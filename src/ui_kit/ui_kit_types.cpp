/*
 * Teaches a type registry the kit's enums, components and their fields, so that scene data can
 * name them by string. RegisterUiKitTypes is the way in: it checks whether the kit is already
 * there, runs the three groups in turn, then lets RigBuilder and AnimatorCues register themselves.
 * Each group puts its enums first and a base component ahead of the ones derived from it. Strings
 * and member pointers are paired by hand, so renaming a member leaves its string as it was.
 */
#include "ui_kit/ui_kit_types.h"

#include "engine/render/camera.h"
#include "engine/serialize/type_registry.h"
#include "ui_kit/animator_cues.h"
#include "ui_kit/drag_hand_hint.h"
#include "ui_kit/hand_hint_factory.h"
#include "ui_kit/notch_layout_toolkit.h"
#include "ui_kit/orientation_manager.h"
#include "ui_kit/pointer_manipulation_reporter.h"
#include "ui_kit/progress_bar.h"
#include "ui_kit/progress_segment.h"
#include "ui_kit/progress_star.h"
#include "ui_kit/rig_builder.h"
#include "ui_kit/scaler.h"
#include "ui_kit/screen_ratio_manager.h"
#include "ui_kit/swipe_hand_hint.h"
#include "ui_kit/tap_hand_hint.h"
#include "ui_kit/ui_corner_layout.h"
#include "ui_kit/ui_list.h"

namespace {

void RegisterLayout(engine::TypeRegistry& r) {
  r.RegisterEnum<Position>("Position", {{"LeftTop", Position::LeftTop},
                                        {"RightTop", Position::RightTop},
                                        {"LeftBottom", Position::LeftBottom},
                                        {"RightBottom", Position::RightBottom},
                                        {"LeftMiddle", Position::LeftMiddle},
                                        {"RightMiddle", Position::RightMiddle}});
  r.RegisterEnum<BoxColliderExtension>("BoxColliderExtension", {{"None", BoxColliderExtension::None},
                                                                {"Equally", BoxColliderExtension::Equally},
                                                                {"FillCorner", BoxColliderExtension::FillCorner},
                                                                {"EquallyAndFillCorner", BoxColliderExtension::EquallyAndFillCorner}});
  // ScaleMode is the global enum here; UICornerLayout also has a field of that name, registered
  // below through the qualified &UICornerLayout::ScaleMode.
  r.RegisterEnum<ScaleMode>("ScaleMode", {{"ScreenWidth", ScaleMode::ScreenWidth},
                                          {"ScreenHeight", ScaleMode::ScreenHeight},
                                          {"MinOfWidthAndHeight", ScaleMode::MinOfWidthAndHeight},
                                          {"MaxOfWidthAndHeight", ScaleMode::MaxOfWidthAndHeight},
                                          {"BasedOnOtherWidgetKeepingRatio", ScaleMode::BasedOnOtherWidgetKeepingRatio}});
  // A type nested in a class is registered under a dotted name, here and for
  // ScreenRatioManager.MoveRule.
  r.RegisterEnum<UIList::Arrangement>("UIList.Arrangement",
                                      {{"Horizontal", UIList::Arrangement::Horizontal}, {"Vertical", UIList::Arrangement::Vertical}});

  // Redraw is pure virtual, so no object of just this class can exist; the entry holds the fields
  // that UICornerLayout shares through its base.
  r.RegisterComponent<UICornerLayoutBase>("UICornerLayoutBase")
      .Field("PositionLayout", &UICornerLayoutBase::PositionLayout)
      .Field("DefaultMarginSize", &UICornerLayoutBase::DefaultMarginSize)
      .Field("ColliderExtensionMode", &UICornerLayoutBase::ColliderExtensionMode)
      .Field("BoxColliderExtensionPart", &UICornerLayoutBase::BoxColliderExtensionPart)
      .Field("RunOnlyOnce", &UICornerLayoutBase::RunOnlyOnce);
  // A class registered with a base, as here, lists its own fields only: position, margin and touch
  // box settings come from UICornerLayoutBase. _scaleCoeff and _widget are worked out at run time
  // and stay out.
  r.RegisterComponent<UICornerLayout, UICornerLayoutBase>("UICornerLayout")
      .Field("ParentPanel", &UICornerLayout::ParentPanel)
      .Field("ParentWidget", &UICornerLayout::ParentWidget)
      .Field("BaseWidget", &UICornerLayout::BaseWidget)
      .Field("StandardScreenSizes", &UICornerLayout::StandardScreenSizes)
      .Field("DefaultSize", &UICornerLayout::DefaultSize)
      .Field("ScaleMode", &UICornerLayout::ScaleMode);
  r.RegisterComponent<Scaler>("Scaler")
      .Field("Container", &Scaler::Container)
      .Field("IsSmartScaler", &Scaler::IsSmartScaler)
      .Field("IsUniform", &Scaler::IsUniform)
      .Field("SourceSize", &Scaler::SourceSize)
      .Field("WorkareaSize", &Scaler::WorkareaSize);
  r.RegisterComponent<NotchLayoutToolkit>("NotchLayoutToolkit")
      .Field("MainCamera", &NotchLayoutToolkit::MainCamera)
      .Field("Widget", &NotchLayoutToolkit::Widget)
      .Field("Offset", &NotchLayoutToolkit::Offset);
  // mStarted and Reposition are left out although they are public: OnStart and DoReposition set
  // them while running, and they are no settings.
  r.RegisterComponent<UIList>("UIList")
      .Field("arrangement", &UIList::arrangement)
      .Field("animateSmoothly", &UIList::animateSmoothly)
      .Field("sorted", &UIList::sorted)
      .Field("hideInactive", &UIList::hideInactive)
      .Field("RunOnlyOnce", &UIList::RunOnlyOnce);
  // The string keeps the member's leading underscore, so data must spell it that way too.
  r.RegisterComponent<OrientationManager>("OrientationManager").Field("_debugMode", &OrientationManager::_debugMode);
  // A plain struct and not a component, hence RegisterStruct; it comes ahead of the
  // ScreenRatioManager that declares it.
  r.RegisterStruct<ScreenRatioManager::MoveRule>("ScreenRatioManager.MoveRule")
      .Field("MaxLocalPosition", &ScreenRatioManager::MoveRule::MaxLocalPosition)
      .Field("ObjectToMove", &ScreenRatioManager::MoveRule::ObjectToMove);
  r.RegisterComponent<ScreenRatioManager>("ScreenRatioManager")
      .Field("DefaultScreenRatio", &ScreenRatioManager::DefaultScreenRatio)
      .Field("MaxScreenRatio", &ScreenRatioManager::MaxScreenRatio)
      .Field("MoveRules", &ScreenRatioManager::MoveRules);
  r.RegisterComponent<PointerManipulationReporterBase>("PointerManipulationReporterBase");
  r.RegisterComponent<PointerManipulationReporter, PointerManipulationReporterBase>("PointerManipulationReporter");
}

void RegisterProgress(engine::TypeRegistry& r) {
  r.RegisterEnum<ProgressBarLayout>("ProgressBarLayout",
                                    {{"TopOfScreen", ProgressBarLayout::TopOfScreen}, {"BottomOfScreen", ProgressBarLayout::BottomOfScreen}});
  // Registered without fields, to be the named base of ProgressStar; ProgressSegmentBase below
  // serves ProgressSegment the same way.
  r.RegisterComponent<ProgressItemBase>("ProgressItemBase");
  r.RegisterComponent<ProgressStar, ProgressItemBase>("ProgressStar")
      .Field("Background", &ProgressStar::Background)
      .Field("Foreground", &ProgressStar::Foreground);
  r.RegisterComponent<ProgressSegmentBase>("ProgressSegmentBase");
  r.RegisterComponent<ProgressSegment, ProgressSegmentBase>("ProgressSegment")
      .Field("Marked", &ProgressSegment::Marked)
      .Field("Unmarked", &ProgressSegment::Unmarked);
  r.RegisterComponent<ProgressBarBase>("ProgressBarBase")
      .Field("ItemsCount", &ProgressBarBase::ItemsCount)
      .Field("XItemOffset", &ProgressBarBase::XItemOffset)
      .Field("XItemPadding", &ProgressBarBase::XItemPadding)
      .Field("YScreenOffset", &ProgressBarBase::YScreenOffset)
      .Field("Layout", &ProgressBarBase::Layout)
      .Field("ProgressItemTemplate", &ProgressBarBase::ProgressItemTemplate)
      .Field("ProgressSegmentTemplate", &ProgressBarBase::ProgressSegmentTemplate);
  r.RegisterComponent<ProgressBar, ProgressBarBase>("ProgressBar").Field("ItemDepth", &ProgressBar::ItemDepth);
}

void RegisterHandHints(engine::TypeRegistry& r) {
  r.RegisterEnum<SwipeDirection>("SwipeDirection", {{"LeftToRight", SwipeDirection::LeftToRight},
                                                    {"RightToLeft", SwipeDirection::RightToLeft},
                                                    {"BottomToTop", SwipeDirection::BottomToTop},
                                                    {"TopToBottom", SwipeDirection::TopToBottom}});
  // Also the type RegisterUiKitTypes looks up to see whether the kit is registered, so this entry
  // must stay part of the kit.
  r.RegisterComponent<HandHintBase>("HandHintBase")
      .Field("InitObject", &HandHintBase::InitObject)
      .Field("InitPosition", &HandHintBase::InitPosition)
      .Field("IsLocalPosition", &HandHintBase::IsLocalPosition);
  r.RegisterComponent<TapHandHint, HandHintBase>("TapHandHint")
      .Field("MovingTimeSeconds", &TapHandHint::MovingTimeSeconds)
      .Field("TargetObject", &TapHandHint::TargetObject)
      .Field("TargetPosition", &TapHandHint::TargetPosition);
  r.RegisterComponent<SwipeHandHint, HandHintBase>("SwipeHandHint").Field("Direction", &SwipeHandHint::Direction);
  // MovingTimeSeconds, TargetObject and TargetPosition are listed for TapHandHint as well: the
  // common base has no entry for them, so each hint that uses them names them itself.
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

}  // namespace

void RegisterUiKitTypes(engine::TypeRegistry& r) {
  // One type stands for the whole kit. HandHintBase comes with the third group, so finding it
  // means an earlier call got through the first two as well. Without this check a second call
  // would register the types again; and if another place registered HandHintBase beforehand,
  // nothing below would run.
  if (r.Find<HandHintBase>()) return;  // once
  RegisterLayout(r);
  RegisterProgress(r);
  RegisterHandHints(r);
  // These two keep their registration in a function of their own class, so their entries are
  // changed there and not in the groups above.
  RigBuilder::RegisterType(r);
  AnimatorCues::RegisterType(r);
}
