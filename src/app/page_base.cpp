/*
 * Ties a page's panel, widgets and back key to the screen and the navigation controller. The clip
 * is set at creation and checked again in each late update, where the page on screen also sets the
 * letterbox colour. Arrival marks the widgets as changed, and Escape ends in one of the
 * controller's GoBack calls.
 */
#include "app/page_base.h"

#include "app/entry_point_base.h"
#include "app/navigation_controller_base.h"
#include "app/ui_button_go_back.h"
#include "engine/screen.h"
#include "engine/ui/widget.h"
#include "engine/ui/widget_panel.h"

void PageBase::OnCreate() {
  NavigationControl::OnCreate();
  if (auto* panel = Owner()->GetComponent<engine::WidgetPanel>()) panel->SetClipping(engine::PanelClipping::Alpha);
  ClipToScreen();
}

void PageBase::ClipToScreen() {
  auto* panel = Owner()->GetComponent<engine::WidgetPanel>();
  if (!panel) return;
  // The panel's clip region is in UI units: the whole screen around the page's origin.
  const glm::vec2 screen(engine::Screen::UiWidth(), engine::Screen::UiVirtualHeight);
  // This runs every late update, so the region is set only when the centre or size differs.
  if (panel->ClipCenter() != glm::vec2(0.0f) || panel->ClipSize() != screen)
    panel->SetClipRegion(glm::vec2(0.0f), screen);
}

void PageBase::OnLateUpdate() {
  NavigationControl::OnLateUpdate();
  // A window resized while the page lives: a clip of the old shape would hide its corners.
  ClipToScreen();
  auto& controller = EntryPointBase::NavigationController;
  // Other pages on the stack may update too; without this test they would overwrite the colour of
  // the page on screen.
  if (controller && controller->ActivPage() == this) engine::Screen::SetLetterboxColor(LetterboxColor);
}

void PageBase::OnNavigatedToCompleted() {
  NavigationControl::OnNavigatedToCompleted();
  for (engine::Widget* widget : Owner()->GetComponentsInChildren<engine::Widget>(false)) {
    if (widget->IsActiveAndEnabled()) widget->MarkAsChanged();
  }
}

void PageBase::GoBackByEscape() {
  EntryPointBase* entry = EntryPointBase::Current.Get();
  auto& controller = EntryPointBase::NavigationController;
  if (!entry || !controller) return;
  switch (entry->GoBackLoadType) {
    case EntryPointBase::GoBackType::ChildrenButtonBackType: {
      UIButtonGoBack* button = nullptr;
      // The first active button found decides; hidden or disabled ones have no say in the
      // transition.
      for (UIButtonGoBack* candidate : Owner()->GetComponentsInChildren<UIButtonGoBack>(false)) {
        if (candidate->IsActiveAndEnabled()) {
          button = candidate;
          break;
        }
      }
      // Only a button with LoadTypyDefault off brings its own load type; otherwise the
      // controller's plain back step chooses.
      if (!button || button->LoadTypyDefault) {
        controller->GoBack();
      } else {
        controller->GoBack(PageArgs(), button->LoadTypy);
      }
      break;
    }
    // NavigateToType has no handling of its own here and takes the plain back step.
    case EntryPointBase::GoBackType::DefaultType:
    case EntryPointBase::GoBackType::NavigateToType:
    default:
      controller->GoBack();
      break;
  }
}
