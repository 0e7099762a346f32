#pragma once
// The navigation buttons' requests carried out by the page navigation controller of the registry.
#include "app/navigation_actions.h"

class ControllerNavigationActions final : public INavigationActions {
 public:
  void GoBack(LoadPage loadType) override;
  void GoToStartPage(LoadPage loadType) override;
  void NavigateTo(engine::Component* page, LoadPage loadType) override;
  LoadPage LoadTypeBase() const override;
  engine::Component* FindPage(engine::SceneObject* target) const override;

  // The one instance, installed as INavigationActions::Current by the entry point.
  static ControllerNavigationActions& Instance();
};
