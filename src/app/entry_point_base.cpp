/*
 * Carries out the framework's part of start-up and holds the registry's static names. OnCreate
 * gets the resource loader, counts the launch, hides the pages, then sets up the splash screen and
 * the notification managers. Options must be in the registry before it runs, or the launch goes
 * uncounted. When the splash screen begins to hide, its event leads to OnAppStarted, which derived
 * classes fill in.
 */
#include "app/entry_point_base.h"

#include <limits>


#include "app/navigation_control.h"
#include "app/navigation_controller_base.h"
#include "app/news_notify.h"
#include "app/notify_manager.h"
#include "app/splash_screen_page_base.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/screen.h"
#include "resources/resources_loader_base.h"
#include "storage/options_provider_base.h"
#include "ui_kit/scene_object_extendet_methods.h"

// These references are bound once, during static initialisation. Instance() builds the services on
// its first call, so the object exists whichever source file is initialised first. Resetting the
// services changes the values but leaves the references valid.
engine::Handle<EntryPointBase>& EntryPointBase::Current = FrameworkServices::Instance().Current;
std::shared_ptr<OptionsProviderBase>& EntryPointBase::Options = FrameworkServices::Instance().Options;
std::shared_ptr<ResourcesLoaderBase>& EntryPointBase::ResourcesLoader = FrameworkServices::Instance().ResourcesLoader;
std::shared_ptr<NavigationControllerBase>& EntryPointBase::NavigationController =
    FrameworkServices::Instance().NavigationController;
engine::Handle<engine::SceneObject>& EntryPointBase::Loading = FrameworkServices::Instance().Loading;
EntryPointBase::LoadPage& EntryPointBase::NavigateToLoadingType = FrameworkServices::Instance().NavigateToLoadingType;
EntryPointBase::ResourcesLoaderFactoryFn& EntryPointBase::ResourcesLoaderFactory =
    FrameworkServices::Instance().ResourcesLoaderFactory;

namespace {
constexpr int TargetFrameRate = 60;
constexpr int SmallScreenWidth = 800;
}  // namespace

// Defined here because the header only declares NotifyManager, and destroying a unique_ptr needs
// the full type.
EntryPointBase::EntryPointBase() = default;
EntryPointBase::~EntryPointBase() = default;

void EntryPointBase::OnCreate() {
  Component::OnCreate();
  InitResourcesLoader();
  engine::Scene* scene = GetScene();
  scene->SetTargetFrameRate(TargetFrameRate);

  if (Options) {
    // A count at its largest stays there: one more would wrap around.
    const int launches = Options->LaunchCount();
    Options->SetLaunchCount(launches < std::numeric_limits<int>::max() ? launches + 1 : launches);
  } else {
    engine::LogError("EntryPointBase: no options store, the launch is not counted");
  }

  // Every page starts hidden; the navigation controller shows the start page.
  _allPages.clear();
  for (NavigationControl* page : Owner()->GetComponentsInChildren<NavigationControl>(true)) {
    _allPages.emplace_back(page);
  }
  for (auto& page : _allPages) {
    if (page) page->Owner()->SetActive(false);
  }

  if (ShowSplashScreen) {
    // The template comes from the registered entry point when there is one, otherwise from this
    // component.
    EntryPointBase* settings = Current ? Current.Get() : this;
    SplashScreenPageBase* splash =
        SceneObjectExtendetMethods::AddChildByComponent<SplashScreenPageBase>(Owner(), settings->SplashScreenTemplate);
    SplashScreen = splash;
    if (splash) {
      // Connected before OnSplashScreenStarted, which calls StartHide: an event raised during that
      // call would otherwise be missed.
      Connect(splash->StartHideEvent, [this] { OnFinishHideSplashScreen(); });
      OnSplashScreenStarted();
    } else {
      engine::LogError("EntryPointBase: ShowSplashScreen is set but the splash screen could not be made");
    }
  }

  // Both managers must exist before FillNotifies adds to them, and Init follows so that it finds
  // the list filled.
  InitAppNotifyManager = std::make_unique<NotifyManager>();
  PromoNotifyManager = std::make_unique<NotifyManager>();
  FillNotifies();
  InitAppNotifyManager->Init();
  PromoNotifyManager->Init();

  if (engine::Screen::Width() <= SmallScreenWidth) {
    // Drops one level on screens up to 800 wide: level 2 becomes 1, while 0 stays 0.
    scene->SetQualityLevel(scene->QualityLevel() > 0 ? scene->QualityLevel() - 1 : 0);
  }
}

void EntryPointBase::InitResourcesLoader() {
  // A loader already in the registry is kept and the factory is not asked.
  if (ResourcesLoader) return;
  if (ResourcesLoaderFactory) ResourcesLoader = ResourcesLoaderFactory(LoadType);
  if (!ResourcesLoader) {
    engine::LogWarning("EntryPointBase: no resource loader for load type " +
                       std::to_string(static_cast<int>(LoadType)));
  }
}

void EntryPointBase::OnStart() { Component::OnStart(); }
void EntryPointBase::OnUpdate() { Component::OnUpdate(); }
void EntryPointBase::OnDisable() { Component::OnDisable(); }
void EntryPointBase::OnDestroy() { Component::OnDestroy(); }

void EntryPointBase::OnApplicationFocus(bool focusStatus) {
  Component::OnApplicationFocus(focusStatus);
  if (focusStatus && ReturnFromStoreAction) StartRoutine(RunReturnFromStore());
}

engine::Routine EntryPointBase::RunReturnFromStore() {
  co_await engine::EndOfFrame();
  // Taken before running: the action may set a new one, which must survive.
  auto action = std::move(ReturnFromStoreAction);
  // A moved-from std::function has no guaranteed content, so it is emptied explicitly; otherwise
  // the next return of focus could run the action again.
  ReturnFromStoreAction = nullptr;
  // Empty when focus came back twice before the frame ended and the first routine has already
  // taken the action.
  if (action) action();
}

void EntryPointBase::FillNotifies() {
  if (NewsNotify) PromoNotifyManager->Add(::NewsNotify::Instance(), ::NewsNotify::Priority, 0);
}

void EntryPointBase::OnFinishHideSplashScreen() { OnAppStarted(); }

void EntryPointBase::OnSplashScreenStarted() {
  if (SplashScreen) SplashScreen->StartHide();
}

void EntryPointBase::Log(const std::string& text) { engine::Log(text); }

void EntryPointBase::BackgroundLoadImage(const std::string& imageUrl, std::function<void()> action) {
  StartRoutine([]() -> engine::Routine { co_await engine::NextFrame(); }());
}

std::string EntryPointBase::NewsFileAddress() const {
  // The separators are added whatever the parts hold. With NewsUrl "N", BuildName "b" and
  // ShortName "s" the default result is "N/b/s/notification.json"; an empty BuildName gives
  // "N//s/notification.json".
  return NewsUrl + "/" + BuildName + "/" + ShortName + "/" + NewsJsonFile;
}
