#pragma once
// The framework's shared state, in one object: the entry point's registry (the services every
// page reaches), the application's, the page stack, the child lock's one held button, the rewards
// model, the current resource loader and the native plugin. The classes keep their own names for
// these as static references into it (EntryPointBase::Options, NavigationControllerBase::Pages,
// ...), so call sites read as they always did; Reset() returns everything to the state of a
// fresh process at once, for a new entry point and for tests.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/load_page.h"
#include "engine/handle.h"
#include "engine/serialize/template_ref.h"

namespace engine {
class Preferences;
class SceneObject;
}  // namespace engine
class EntryPointBase;
class IPageBaseLink;
class INativePlugin;
class MediaPlayer;
class NavigationControllerBase;
class OptionsProvider;
class OptionsProviderBase;
class PageBase;
class ResourcesLoaderBase;
class RewardsDataManager;
class UIChildLockBannerBase;

struct FrameworkServices {
  using ResourcesLoaderFactoryFn = std::function<std::shared_ptr<ResourcesLoaderBase>(ResourcesLoadType)>;
  using MediaPlayerFactoryFn = std::function<std::shared_ptr<::MediaPlayer>(
      engine::SceneObject* root, const std::string& voicesPath, const std::string& effectsPath)>;
  using TextLoader = std::function<std::optional<std::string>(const std::string& path)>;

  // The one instance, which the entry point fills at start-up.
  static FrameworkServices& Instance();

  FrameworkServices();
  ~FrameworkServices();
  FrameworkServices(const FrameworkServices&) = delete;
  FrameworkServices& operator=(const FrameworkServices&) = delete;

  // Every member back to its initial value; what it owned is released.
  void Reset();

  // ---- the entry point's registry
  engine::Handle<EntryPointBase> Current;
  std::shared_ptr<OptionsProviderBase> Options;
  std::shared_ptr<ResourcesLoaderBase> ResourcesLoader;
  std::shared_ptr<NavigationControllerBase> NavigationController;
  engine::Handle<engine::SceneObject> Loading;
  LoadPage NavigateToLoadingType = LoadPage::LoadingPage;
  ResourcesLoaderFactoryFn ResourcesLoaderFactory;
  std::shared_ptr<OptionsProviderBase> NotifyOptions;

  // ---- the application's
  std::shared_ptr<::MediaPlayer> MediaPlayer;
  std::shared_ptr<OptionsProvider> AppOptions;
  bool IsDebugMode = false;
  // Only a developer's start allows the gestures that switch debug mode on.
  bool IsDebugModeAllowed = false;
  // Kiosk mode: nothing leads out of the game (no store, no other apps).
  bool IsKioskMode = false;
  MediaPlayerFactoryFn MediaPlayerFactory;
  std::shared_ptr<engine::Preferences> PreferencesStore;

  // ---- navigation: the page stack and the transition under way
  std::vector<engine::Handle<IPageBaseLink>> Pages;
  int CurrentPageIndex = 0;
  engine::Handle<PageBase> NextPage;
  engine::Handle<PageBase> CurrentPage;

  // ---- the child lock: one button held, one banner shown
  engine::Handle<UIChildLockBannerBase> CurrentBanner;
  engine::Handle<engine::SceneObject> OwnerOfBanner;
  engine::Handle<engine::SceneObject> PressedButton;
  engine::TemplateRef CurrentBannerTemplate;

  // ---- the rewards model, made on first use from the options and loader bound to it
  OptionsProvider* RewardsOptions = nullptr;
  TextLoader RewardsLoader;
  std::unique_ptr<RewardsDataManager> Rewards;

  // ---- the loader the page settings use, and the bridge to the host
  std::shared_ptr<ResourcesLoaderBase> CurrentResourcesLoader;
  std::unique_ptr<INativePlugin> NativePlugin;
};
