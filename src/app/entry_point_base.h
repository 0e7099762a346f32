#pragma once
// The entry point: the one component at the scene's root, with every page below it. It builds the
// application-wide services, hides every page, shows the splash screen and keeps the registry
// through which everything else reaches those services. The registry is filled once during
// start-up and never cleared (a new entry point replaces it).
#include "app/framework_services.h"
#include "app/load_page.h"
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/scene_object.h"
#include "ui_kit/object_template.h"

class NavigationControl;
class NavigationControllerBase;
class NotifyManager;
class OptionsProviderBase;
class ResourcesLoaderBase;
class SplashScreenPageBase;

class UIButtonSimpleBase;
class UIButtonLockableBase;

class EntryPointBase : public engine::Component {
 public:
  using ResourcesLoadType = ::ResourcesLoadType;
  using LoadPage = ::LoadPage;
  enum class GoBackType : int { DefaultType = 0, ChildrenButtonBackType = 1, NavigateToType = 2 };

  using ResourcesLoaderFactoryFn = FrameworkServices::ResourcesLoaderFactoryFn;

  const char* TypeName() const override { return "EntryPointBase"; }

  // ---- registry (kept in the framework's services)
  static FrameworkServices& Services() { return FrameworkServices::Instance(); }
  static engine::Handle<EntryPointBase>& Current;
  static std::shared_ptr<OptionsProviderBase>& Options;
  static std::shared_ptr<ResourcesLoaderBase>& ResourcesLoader;
  static std::shared_ptr<NavigationControllerBase>& NavigationController;
  // The loading page instance, named "Loading Page".
  static engine::Handle<engine::SceneObject>& Loading;
  // The load type of the last forward navigation; nothing reads it.
  static LoadPage& NavigateToLoadingType;
  // Builds the resource loader of a load type; unset (or returning null), the registry keeps no
  // loader and start-up goes on without one.
  static ResourcesLoaderFactoryFn& ResourcesLoaderFactory;

  // ---- settings (set on the component in the scene)
  // The news file lives at NewsUrl/BuildName/ShortName/NewsJsonFile; without NewsUrl nothing is
  // fetched.
  std::string NewsUrl;
  std::string NewsJsonFile = "notification.json";
  LoadPage LoadTypeBase = LoadPage::Scrolling;
  GoBackType GoBackLoadType = GoBackType::DefaultType;
  std::string ShortName;
  std::string BuildName;
  bool NewsNotify = true;
  ObjectTemplateRef RateUsTemplate;
  bool ShowPromotion = false;
  bool ShowExternalLinks = true;
  bool BackNavigationByEscape = true;
  ObjectTemplateRef LoadingSplashScreenTemplate;
  ObjectTemplateRef ChildLockTemplate;
  ObjectTemplateRef MoreGamesTemplate;
  ObjectTemplateRef ImagePopUpTemplate;
  ObjectTemplateRef InputPopUpTemplate;
  ObjectTemplateRef PopUpTemplate;
  bool ShowSplashScreen = false;
  ObjectTemplateRef SplashScreenTemplate;
  ResourcesLoadType LoadType = ResourcesLoadType::Default;
  std::vector<std::string> Promos;
  // Run once at app start, after the start page's OnNavigatedToCompleted.
  std::function<void()> AppStarted;

  // ---- run-time state
  engine::Handle<SplashScreenPageBase> SplashScreen;
  std::unique_ptr<NotifyManager> InitAppNotifyManager;
  std::unique_ptr<NotifyManager> PromoNotifyManager;

  EntryPointBase();
  ~EntryPointBase() override;

  // Make buttons of template objects (popups and notifications use them).
  virtual UIButtonSimpleBase* CreateUiButtonSimple(engine::SceneObject* target) = 0;
  virtual UIButtonLockableBase* CreateUiButtonLockable(engine::SceneObject* target) = 0;
  virtual std::shared_ptr<NavigationControllerBase> InitNavigationController() = 0;
  virtual void SetStartPage(engine::SceneObject* startPage) = 0;
  virtual void InitResourcesLoader();
  void OnApplicationFocus(bool focusStatus) override;
  virtual void FillNotifies();
  virtual void OnAppStarted() {}
  virtual void OnFinishHideSplashScreen();
  virtual void OnSplashScreenStarted();
  virtual void Log(const std::string& text);

  void SetReturnFromStoreAction(std::function<void()> action) { ReturnFromStoreAction = std::move(action); }
  // Waits a frame and ends: it fetches nothing and never calls action.
  void BackgroundLoadImage(const std::string& imageUrl, std::function<void()> action);

  // Every page found below the entry point at creation.
  const std::vector<engine::Handle<NavigationControl>>& AllPages() const { return _allPages; }
  // NewsUrl/BuildName/ShortName/NewsJsonFile.
  std::string NewsFileAddress() const;

 protected:
  // The framework's creation step: loader, frame rate, launch count, pages hidden, splash screen,
  // notification managers, quality level. The game's entry point runs it after the registry and
  // the options exist.
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

  std::function<void()> ReturnFromStoreAction;

 private:
  engine::Routine RunReturnFromStore();
  std::vector<engine::Handle<NavigationControl>> _allPages;
};
