/*
 * Passes the navigation buttons' requests on to the page navigation controller. It keeps no state:
 * the controller and the entry point are looked up on each request, so replacing either takes
 * effect at once. A request made without a controller is logged and dropped.
 */
#include "app/controller_navigation_actions.h"

#include "app/entry_point_base.h"
#include "app/navigation_controller_base.h"
#include "app/page_base.h"
#include "engine/log.h"
#include "engine/scene_object.h"

namespace {
NavigationControllerBase* Controller() {
  auto* c = EntryPointBase::NavigationController.get();
  if (!c) engine::LogError("ControllerNavigationActions: no navigation controller yet");
  return c;
}
}  // namespace

ControllerNavigationActions& ControllerNavigationActions::Instance() {
  static ControllerNavigationActions actions;
  return actions;
}

void ControllerNavigationActions::GoBack(LoadPage loadType) {
  // Buttons carry no arguments, so the page gets empty ones.
  if (auto* c = Controller()) c->GoBack(PageArgs{}, loadType);
}

void ControllerNavigationActions::GoToStartPage(LoadPage loadType) {
  if (auto* c = Controller()) c->GoToStartPage(loadType);
}

void ControllerNavigationActions::NavigateTo(engine::Component* page, LoadPage loadType) {
  // A null page also gives null here and ends in the same error.
  auto* target = dynamic_cast<PageBase*>(page);
  if (!target) {
    engine::LogError("ControllerNavigationActions: the button's target is not a page");
    return;
  }
  if (auto* c = Controller()) c->NavitageTo(target, PageArgs{}, loadType);
}

LoadPage ControllerNavigationActions::LoadTypeBase() const {
  EntryPointBase* entry = EntryPointBase::Current.Get();
  // Scrolling is the fallback while no entry point is registered.
  return entry ? entry->LoadTypeBase : LoadPage::Scrolling;
}

engine::Component* ControllerNavigationActions::FindPage(engine::SceneObject* target) const {
  return target ? target->GetComponent<PageBase>() : nullptr;
}
