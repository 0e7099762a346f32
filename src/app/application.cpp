#include "app/application.h"

#include <cstdio>

#include "activities/common/activity_registry.h"
#include "app/navigation_controller_base.h"
#include "app/notify_manager.h"
#include "app/page_base.h"
#include "engine/log.h"
#include "engine/prefs/preferences.h"
#include "engine/render/render_device.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/ui/debug_gui.h"
#include "media/media_player.h"
#include "rewards/common/rewards_data_manager.h"
#include "storage/options_provider.h"
#include "storage/store_frame_batch.h"
#include "ui_kit/app_localizer.h"

std::shared_ptr<::MediaPlayer>& Application::MediaPlayer = FrameworkServices::Instance().MediaPlayer;
std::shared_ptr<OptionsProvider>& Application::AppOptions = FrameworkServices::Instance().AppOptions;
bool& Application::IsDebugMode = FrameworkServices::Instance().IsDebugMode;
bool& Application::IsDebugModeAllowed = FrameworkServices::Instance().IsDebugModeAllowed;
bool& Application::IsKioskMode = FrameworkServices::Instance().IsKioskMode;
Application::MediaPlayerFactoryFn& Application::MediaPlayerFactory = FrameworkServices::Instance().MediaPlayerFactory;
std::shared_ptr<engine::Preferences>& Application::PreferencesStore = FrameworkServices::Instance().PreferencesStore;

void Application::OnCreate() {
  // The registry and the options come before the framework step, which counts the launch in them.
  engine::Log("Application: OnCreate");
  Current = this;
  if (!PreferencesStore) {
    PreferencesStore = std::make_shared<engine::Preferences>(engine::Preferences::Open("", OrganisationName, ApplicationName));
  }
  AppOptions = std::make_shared<OptionsProvider>(*PreferencesStore);
  // A touch or a finished level sets several options: they reach storage in one write per frame.
  if (engine::Scene* scene = GetScene()) StoreFrameBatch::Of(*scene, PreferencesStore);
  Options = AppOptions;
  NotifyBase::Options = AppOptions;
  // The rewards model keeps its state in these options and reads the toy catalogue from the
  // resources folder.
  RewardsDataManager::Bind(AppOptions.get(), RewardsDataManager::ResourcesTextLoader(engine::Resources::Root()));

  ApplicationBase::OnCreate();

  MediaPlayer = MediaPlayerFactory ? MediaPlayerFactory(Owner(), VoicesPath, SoundEffectsPath) : nullptr;
  if (!MediaPlayer) engine::LogWarning("Application: no media player");
  ApplyStoredSettings();
  // The activities read their stored values, play their sounds and read their data through these.
  _activityServices = {AppOptions.get(), MediaPlayer.get(), engine::Resources::Root()};
  ActivityRegistry::Instance().SetServices(_activityServices);
}

void Application::ApplyStoredSettings() {
  const OptionsProvider& options = *AppOptions;
  if (MediaPlayer) {
    MediaPlayer->SetBackgroundMusicScale(options.MusicVolume());
    MediaPlayer->SetSoundsVolume(options.SoundsVolume());
  }
  if (options.FullScreen()) {
    if (engine::RenderDevice* device = engine::RenderDevice::Main()) device->SetFullscreen(true);
  }
  auto* localizer = Owner()->GetComponent<AppLocalizer>();
  if (!localizer) localizer = Owner()->AddComponent<AppLocalizer>();
  ChooseLanguage(*localizer, options.Language());
}

void Application::OnUpdate() {
  ApplicationBase::OnUpdate();
  const engine::FrameTime& time = GetScene()->Time();
  // A frame without elapsed time (paused, or a repeated timestamp) has no rate: skip it.
  if (time.deltaTime <= 0.0f) return;
  _timeleft -= time.deltaTime;
  _accum += time.timeScale / time.deltaTime;
  ++_frames;
  if (_timeleft > 0.0f) return;
  if (ShowFrameRate) {
    char text[64];
    std::snprintf(text, sizeof text, "FPS = %.2f", static_cast<double>(_accum / static_cast<float>(_frames)));
    _frameRateText = text;
    if (auto* gui = engine::DebugGui::Current()) gui->SetLine("fps", _frameRateText);
  }
  _timeleft = updateInterval;
  _accum = 0.0f;
  _frames = 0;
}

void Application::OnDestroy() {
  ApplicationBase::OnDestroy();
  // The registry outlives this entry point; the activities must not keep what goes with it, nor
  // lose what a newer entry point handed them.
  ActivityRegistry::Instance().ClearServices(_activityServices);
  // The player's timers and fades live on this object: it must not outlive it (a static player
  // left to the end of the process would touch handles after the engine's tables are gone).
  if (MediaPlayer && MediaPlayer->Root() == Owner()) MediaPlayer.reset();
}

bool Application::ShowWorkshopPage(std::any activity) {
  if (!NavigationController) {
    engine::LogError("Application::ShowWorkshopPage: no navigation controller");
    return false;
  }
  if (!RewardsWorkshopPage) {
    engine::LogError("Application::ShowWorkshopPage: no workshop page");
    return false;
  }
  const int before = NavigationControllerBase::CurrentPageIndex;
  NavigationController->NavitageTo(RewardsWorkshopPage.Get(), activity);
  const int now = NavigationControllerBase::CurrentPageIndex;
  return now == before + 1 && now < static_cast<int>(NavigationControllerBase::Pages.size()) &&
         NavigationControllerBase::AsPage(NavigationControllerBase::Pages[static_cast<size_t>(now)].Get()) ==
             RewardsWorkshopPage.Get();
}
