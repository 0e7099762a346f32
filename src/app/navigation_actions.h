#pragma once
// What the navigation buttons ask of the navigation controller. The entry point implements it and
// installs itself with SetCurrent; without one the buttons log and do nothing.
#include "app/load_page.h"

namespace engine {
class Component;
class SceneObject;
}  // namespace engine

class INavigationActions {
 public:
  virtual ~INavigationActions() = default;

  virtual void GoBack(LoadPage loadType) = 0;
  virtual void GoToStartPage(LoadPage loadType) = 0;
  // page: what FindPage returned.
  virtual void NavigateTo(engine::Component* page, LoadPage loadType) = 0;
  // The entry point's default load type, used by buttons with LoadTypyDefault.
  virtual LoadPage LoadTypeBase() const = 0;
  // The page component of a page's scene object, or null.
  virtual engine::Component* FindPage(engine::SceneObject* target) const = 0;

  static INavigationActions* Current() { return _current; }
  // The caller keeps it alive; pass null before it goes away.
  static void SetCurrent(INavigationActions* actions) { _current = actions; }

 private:
  static inline INavigationActions* _current = nullptr;
};
