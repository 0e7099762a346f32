#pragma once
// Lockable buttons that navigate through the controller (INavigationActions).
#include "app/load_page.h"
#include "app/ui_button_lockable.h"
#include "engine/event.h"

class INavigationActions;

class UIButtonNavigationBase : public UIButtonLockable {
 public:
  const char* TypeName() const override { return "UIButtonNavigationBase"; }

  LoadPage LoadTypy = LoadPage::Scrolling;
  // Use the entry point's LoadTypeBase instead of LoadTypy.
  bool LoadTypyDefault = true;

  // The load type a navigation of this button uses.
  LoadPage EffectiveLoadType(const INavigationActions& actions) const;

 protected:
  void OnStart() override;
  // The navigation of a click.
  virtual void Navigate(INavigationActions& actions) {}
  // Subscribes the navigation to Click.
  void SubscribeNavigation();
  // The controller, or null with an error naming this button.
  INavigationActions* Actions() const;

 private:
  bool _subscribed = false;
};

class UIButtonGoBack : public UIButtonNavigationBase {
 public:
  const char* TypeName() const override { return "UIButtonGoBack"; }

 protected:
  void Navigate(INavigationActions& actions) override;
};

class UIButtonGoHome : public UIButtonNavigationBase {
 public:
  const char* TypeName() const override { return "UIButtonGoHome"; }

 protected:
  void Navigate(INavigationActions& actions) override;
};

class UIButtonNavigateTo : public UIButtonNavigationBase {
 public:
  const char* TypeName() const override { return "UIButtonNavigateTo"; }

  // The scene object of the target page.
  engine::Handle<engine::SceneObject> TargetPanel;
  engine::Component* Page() const { return _pageBase.Get(); }

  // A finger down on the button starts decoding the target's pictures: the tap that follows
  // finds them (partly) done.
  void OnPress(bool pressed) override;

 protected:
  void OnStart() override;
  void Navigate(INavigationActions& actions) override;

 private:
  engine::Handle<engine::Component> _pageBase;
};

// Goes back through the loading page on a plain click; it has no lock of its own.
class UIButtonGoBackCanvas : public UIButtonNavigationBase {
 public:
  const char* TypeName() const override { return "UIButtonGoBackCanvas"; }
  void OnClick() override;
};
