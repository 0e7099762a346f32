/*
 * Button classes that turn a click into a page change through the current INavigationActions.
 * OnStart subscribes one handler to Click, which looks up the controller at click time and hands
 * it to the subclass's Navigate. UIButtonGoBackCanvas instead acts directly in OnClick, with a
 * fixed load type.
 */
#include "app/ui_button_navigation_base.h"

#include <string>

#include "app/navigation_actions.h"
#include "app/navigation_control.h"
#include "engine/log.h"
#include "engine/scene_object.h"

LoadPage UIButtonNavigationBase::EffectiveLoadType(const INavigationActions& actions) const {
  return LoadTypyDefault ? actions.LoadTypeBase() : LoadTypy;
}

void UIButtonNavigationBase::OnStart() {
  UIButtonLockable::OnStart();
  SubscribeNavigation();
}

void UIButtonNavigationBase::SubscribeNavigation() {
  // A second call must not connect again, or one click would navigate twice.
  if (_subscribed) return;
  _subscribed = true;
  Connect(Click, [this](engine::Component*) {
    if (INavigationActions* actions = Actions()) Navigate(*actions);
  });
}

INavigationActions* UIButtonNavigationBase::Actions() const {
  INavigationActions* actions = INavigationActions::Current();
  if (!actions) engine::LogError(std::string(TypeName()) + ": no navigation controller for " + Owner()->Name());
  return actions;
}

void UIButtonGoBack::Navigate(INavigationActions& actions) { actions.GoBack(EffectiveLoadType(actions)); }

void UIButtonGoHome::Navigate(INavigationActions& actions) { actions.GoToStartPage(EffectiveLoadType(actions)); }

void UIButtonNavigateTo::OnStart() {
  UIButtonNavigationBase::OnStart();
  INavigationActions* actions = INavigationActions::Current();
  if (actions && TargetPanel) _pageBase = actions->FindPage(TargetPanel.Get());
  // Not final: Navigate looks the page up again on click, so a controller that appears later still
  // works.
  if (!_pageBase)
    engine::LogError("UIButtonNavigateTo: no page found under the target of " + Owner()->Name());
}

void UIButtonNavigateTo::OnPress(bool pressed) {
  UIButtonNavigationBase::OnPress(pressed);
  if (!pressed) return;
  // The cast yields null for a missing page and for one that is no NavigationControl; both skip
  // the prefetch.
  if (auto* page = dynamic_cast<NavigationControl*>(_pageBase.Get())) page->PrefetchPictures();
}

void UIButtonNavigateTo::Navigate(INavigationActions& actions) {
  // The controller may have come after this button's first frame.
  if (!_pageBase && TargetPanel) _pageBase = actions.FindPage(TargetPanel.Get());
  if (_pageBase) actions.NavigateTo(_pageBase.Get(), EffectiveLoadType(actions));
}

void UIButtonGoBackCanvas::OnClick() {
  // With UseChildLock set, a plain click does nothing here.
  if (UseChildLock) return;
  if (INavigationActions* actions = Actions()) actions->GoBack(LoadPage::LoadingPage);
}
