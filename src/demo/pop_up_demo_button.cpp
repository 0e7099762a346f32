/*
 * Opens a text popup on the navigation page around this button and wires the popup's buttons to go
 * back. A tap calls Open directly, while the timed route waits in a routine started by OnStart and
 * then calls the same method. Open does nothing when there is no page or the page yields no popup.
 */
#include "demo/pop_up_demo_button.h"

#include "app/entry_point_base.h"
#include "app/navigation_control.h"
#include "app/navigation_controller_base.h"
#include "app/ui_button_simple_base.h"
#include "engine/scene_object.h"
#include "engine/serialize/type_registry.h"
#include "ui_kit/text_pop_up_base.h"

namespace {
void GoBackOnClick(engine::SceneObject* button) {
  if (!button) return;
  if (auto* simple = button->GetComponent<UIButtonSimpleBase>()) {
    simple->Click += [](engine::Component*) {
      // The controller is looked up at click time, so a click while none is set does nothing.
      if (auto& controller = EntryPointBase::NavigationController) controller->GoBack();
    };
  }
}
}  // namespace

void PopUpDemoButton::OnStart() {
  Component::OnStart();
  // Zero still opens through the routine; the negative default leaves taps as the only trigger.
  if (OpenAfterSeconds >= 0.0f) StartRoutine(OpenLater());
}

engine::Routine PopUpDemoButton::OpenLater() {
  co_await engine::WaitSeconds(OpenAfterSeconds);
  Open();
}

void PopUpDemoButton::Open() {
  auto* page = Owner()->GetComponentInParent<NavigationControl>();
  TextPopUpBase* popUp = page ? page->CreatePopUp() : nullptr;
  if (!popUp) return;
  popUp->SetButtonsCount(ButtonsCount, false);
  popUp->SetDepth(40);
  popUp->SetTitle("");
  popUp->SetMessage(Message);
  popUp->SetOkButtonLable("Yes");
  popUp->SetCancelButtonLable("No");
  GoBackOnClick(popUp->OkButton.Get());
  GoBackOnClick(popUp->CancelButton.Get());
  GoBackOnClick(popUp->LaterButton.Get());
  GoBackOnClick(popUp->CrossCancel.Get());
}

void PopUpDemoButton::RegisterType(engine::TypeRegistry& r) {
  r.RegisterComponent<PopUpDemoButton>("PopUpDemoButton")
      .Field("ButtonsCount", &PopUpDemoButton::ButtonsCount)
      .Field("Message", &PopUpDemoButton::Message)
      .Field("OpenAfterSeconds", &PopUpDemoButton::OpenAfterSeconds);
}
