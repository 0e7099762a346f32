#pragma once
// The framework entry point bound to pages: before the first frame it creates the loading page,
// starts the news fetch and builds the navigation controller on the start page.
#include "app/entry_point_base.h"

class PageBase;

class ApplicationBase : public EntryPointBase {
 public:
  const char* TypeName() const override { return "ApplicationBase"; }

  // The page at the bottom of the stack (set in the scene).
  engine::Handle<PageBase> StartPage;

  UIButtonSimpleBase* CreateUiButtonSimple(engine::SceneObject* target) override;
  UIButtonLockableBase* CreateUiButtonLockable(engine::SceneObject* target) override;
  std::shared_ptr<NavigationControllerBase> InitNavigationController() override;
  void SetStartPage(engine::SceneObject* startPage) override;
  // Runs once: later arrivals at the start page do not start the app again.
  void OnAppStarted() override;
  bool IsAppStarted() const { return _appStarted; }

 protected:
  void OnStart() override;

 private:
  void CreateLoadingPage();
  bool _appStarted = false;
};
