/*
 * Holds the single services object and puts it back to its starting state. Reset repeats the
 * initial values from the header by hand, so a member added there needs a line here too.
 */
#include "app/framework_services.h"

#include "app/entry_point_base.h"
#include "app/navigation_controller_base.h"
#include "app/page_base.h"
#include "app/ui_child_lock_banner_base.h"
#include "engine/prefs/preferences.h"
#include "media/media_player.h"
#include "platform/native_plugin.h"
#include "resources/resources_loader_base.h"
#include "rewards/common/rewards_data_manager.h"
#include "storage/options_provider.h"

FrameworkServices& FrameworkServices::Instance() {
  // Built on the first call, which lets static references in other source files bind to it during
  // their own initialisation.
  static FrameworkServices services;
  return services;
}

// Constructor and destructor live here because the owned types are only declared in the header.
FrameworkServices::FrameworkServices() = default;
FrameworkServices::~FrameworkServices() = default;

void FrameworkServices::Reset() {
  // The navigation controller and the media player go first: they hold handles into pages and
  // audio sources, not the other way round.
  NavigationController.reset();
  // Gives up this share only; a player still held elsewhere lives on.
  MediaPlayer.reset();
  Current.Reset();
  Options.reset();
  ResourcesLoader.reset();
  Loading.Reset();
  NavigateToLoadingType = LoadPage::LoadingPage;
  ResourcesLoaderFactory = nullptr;
  NotifyOptions.reset();
  AppOptions.reset();
  IsDebugMode = false;
  IsDebugModeAllowed = false;
  IsKioskMode = false;
  MediaPlayerFactory = nullptr;
  PreferencesStore.reset();
  Pages.clear();
  CurrentPageIndex = 0;
  NextPage.Reset();
  CurrentPage.Reset();
  CurrentBanner.Reset();
  OwnerOfBanner.Reset();
  PressedButton.Reset();
  CurrentBannerTemplate = {};
  Rewards.reset();
  RewardsOptions = nullptr;
  RewardsLoader = nullptr;
  CurrentResourcesLoader.reset();
  NativePlugin.reset();
}
