/*
 * Brings the page-based application up. OnStart makes the loading page, hands the news fetch to a
 * routine and sets up navigation on the start page. The app itself starts later, in OnAppStarted,
 * which is reached either from the end of the splash screen or, when none is asked for, from the
 * start page's loaded event. StartPage has to be set before OnStart, because the navigation
 * controller is built from it there.
 */
#include "app/application_base.h"

#include "app/child_lock_defaults.h"
#include "app/controller_navigation_actions.h"
#include "app/ui_button_lockable.h"
#include "app/ui_button_simple.h"
#include "app/loading_page_splash_screen_base.h"
#include "app/navigation_controller.h"
#include "app/news_notify.h"
#include "app/notify_manager.h"
#include "app/page_base.h"
#include "engine/log.h"
#include "resources/resources_loader_base.h"
#include "ui_kit/scene_object_extendet_methods.h"

void ApplicationBase::OnStart() {
  EntryPointBase::OnStart();
  CreateLoadingPage();

  if (NewsNotify) {
    if (NewsUrl.empty()) {
      engine::Log("ApplicationBase: no news address set, news are not fetched");
    } else {
      // Inside this class plain NewsNotify means the bool setting, so the leading :: is needed to
      // reach the class of that name.
      StartRoutine(::NewsNotify::Instance()->Fetch(NewsFileAddress(), this));
    }
  }

  // Lockable buttons without a banner template of their own use the entry point's.
  ChildLockDefaults::SetChildLockTemplate(ChildLockTemplate);
  // InitNavigationController has already put the controller in the registry when it succeeds. This
  // assignment matters on failure: without a start page it stores null.
  NavigationController = InitNavigationController();
  INavigationActions::SetCurrent(&ControllerNavigationActions::Instance());
  // The loader is handed a plain pointer; the registry's shared pointer remains the owner.
  if (ResourcesLoader && NavigationController) ResourcesLoader->SetNavigationController(NavigationController.get());

  // With a splash screen, OnFinishHideSplashScreen makes this call instead.
  if (!ShowSplashScreen && StartPage) {
    Connect(StartPage->OnPageLoaded, [this](engine::Component*) { OnAppStarted(); });
  }
}

void ApplicationBase::CreateLoadingPage() {
  if (!LoadingSplashScreenTemplate.IsSet()) return;
  engine::SceneObject* loading = SceneObjectExtendetMethods::AddChild(Owner(), LoadingSplashScreenTemplate, false);
  if (!loading) return;
  // Hidden until a navigation shows it: an instance left active would report a first render with
  // no navigation waiting for it.
  loading->SetActive(false);
  loading->SetName("Loading Page");
  loading->SetLocalScale(glm::vec3(1.0f));
  loading->SetLocalPosition(glm::vec3(0.0f));
  Loading = loading;
  if (auto* page = loading->GetComponent<LoadingPageSplashScreenBase>()) {
    page->Init();
  } else {
    engine::LogError("ApplicationBase: the loading page template has no LoadingPageSplashScreenBase");
  }
}

UIButtonSimpleBase* ApplicationBase::CreateUiButtonSimple(engine::SceneObject* target) {
  return target ? target->AddComponent<UIButtonSimple>() : nullptr;
}

UIButtonLockableBase* ApplicationBase::CreateUiButtonLockable(engine::SceneObject* target) {
  return target ? target->AddComponent<UIButtonLockable>() : nullptr;
}

std::shared_ptr<NavigationControllerBase> ApplicationBase::InitNavigationController() {
  if (!StartPage) {
    engine::LogError("ApplicationBase::InitNavigationController: no start page");
    return nullptr;
  }
  auto controller = std::make_shared<::NavigationController>(StartPage.Get());
  NavigationController = controller;
  return controller;
}

void ApplicationBase::SetStartPage(engine::SceneObject* startPage) {
  // Overwrites the old start page even when the new object has no page, leaving the handle empty.
  StartPage = startPage ? startPage->GetComponent<PageBase>() : nullptr;
  if (!StartPage) engine::LogError("ApplicationBase::SetStartPage: the object has no page");
}

void ApplicationBase::OnAppStarted() {
  EntryPointBase::OnAppStarted();
  if (_appStarted) return;
  // Set before the calls below, so that a callback arriving here again returns at once.
  _appStarted = true;
  if (NavigationController) NavigationController->RunStartPage();
  if (AppStarted) AppStarted();
  if (InitAppNotifyManager) InitAppNotifyManager->ShowPopUps();
}
