#pragma once
// The game's entry point. Its creation step fills the registry and the options first, then runs
// the framework's step, then creates the media player.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "activities/common/activity_registry.h"
#include "app/application_base.h"
#include "engine/particles/particle_system.h"

namespace engine {
class Preferences;
}
class MediaPlayer;
class OptionsProvider;

class Application : public ApplicationBase {
 public:
  using MediaPlayerFactoryFn = FrameworkServices::MediaPlayerFactoryFn;

  // Name the preferences folder in the user's data folder.
  static constexpr const char* OrganisationName = "ReadWithGusto";
  static constexpr const char* ApplicationName = "ReadWithGusto";
  static constexpr const char* VoicesPath = "Sounds/";
  static constexpr const char* SoundEffectsPath = "Sounds/SoundEffects/";

  const char* TypeName() const override { return "Application"; }

  // ---- registry
  static std::shared_ptr<::MediaPlayer>& MediaPlayer;
  static std::shared_ptr<OptionsProvider>& AppOptions;
  static bool& IsDebugMode;
  // Set by the host from its developer option; without it no gesture turns debug mode on.
  static bool& IsDebugModeAllowed;
  // Set by the host's kiosk option: no link leads out of the game.
  static bool& IsKioskMode;
  // Builds the media player at its point of start-up; unset, there is none.
  static MediaPlayerFactoryFn& MediaPlayerFactory;
  // The preferences store behind the options; opened in the user's data folder when the host
  // set none.
  static std::shared_ptr<engine::Preferences>& PreferencesStore;

  // ---- settings
  std::vector<engine::Handle<engine::ParticleSystem>> RealFireworks;
  engine::Handle<PageBase> RewardsWorkshopPage;
  bool ShowFrameRate = false;

  // Forward to the workshop with the activity's arguments and the default transition. False when
  // the request was refused (no workshop, or a transition already running): the stack is as it was.
  bool ShowWorkshopPage(std::any activity);

  // The text of the last frame-rate readout (also on the debug text when a debug GUI exists).
  const std::string& FrameRateText() const { return _frameRateText; }

 protected:
  void OnCreate() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  // The grown-ups' stored settings, before the first page shows: the sound levels, the window,
  // and the language of the texts (an AppLocalizer is added when the scene gave none).
  void ApplyStoredSettings();
  float _timeleft = 0.5f;
  float _accum = 0.0f;
  int _frames = 0;
  float updateInterval = 0.5f;
  std::string _frameRateText;
  ActivityServices _activityServices;
};
