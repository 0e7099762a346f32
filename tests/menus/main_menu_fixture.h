#pragma once
// The main menu as the start page of an entry point built in code, on a 1280 x 800 touch screen
// with the recording audio backend: a garage page that records its arrivals, the three external
// buttons, the music switch, a balloon banner and a platform bridge that records its calls.
// Frames run on the simulated clock; the registry and the bridge are reset around each test.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../app/balloon_template.h"
#include "../app/app_fixture.h"
#include "../app/button_fixture.h"
#include "app/application.h"
#include "app/child_lock_defaults.h"
#include "game_root.h"
#include "app/navigation_controller.h"
#include "app/ui_button_lockable.h"
#include "app/ui_button_navigation_base.h"
#include "app/ui_button_simple.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/recording_backend.h"
#include "engine/ui/touch_box.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/widget_panel.h"
#include "media/media_player.h"
#include "menus/main_menu_page.h"
#include "platform/native_plugin.h"
#include "storage/options_provider.h"
#include "ui_kit/simple_image_pop_up_base.h"

namespace menutest {

// Writes each call of the bridge as one line.
class RecordingPlugin : public INativePlugin {
 public:
  explicit RecordingPlugin(std::vector<std::string>* calls) : _calls(calls) {}
  void Vibrate(int64_t ms) override { _calls->push_back("Vibrate(" + std::to_string(ms) + ")"); }
  void RateThisApp() override { _calls->push_back("RateThisApp"); }
  void OpenAppPage() override { _calls->push_back("OpenAppPage"); }
  void RunOtherApp(const std::string& id) override { _calls->push_back("RunOtherApp(" + id + ")"); }
  void ShowOtherApp(const std::string& id) override { _calls->push_back("ShowOtherApp(" + id + ")"); }
  void ShowPublisherApps() override { _calls->push_back("ShowPublisherApps"); }
  void ShowPublisherApps(const std::string& name) override { _calls->push_back("ShowPublisherApps(" + name + ")"); }
  unsigned CountInstalledApps(const std::vector<std::string>&) override { return 0; }
  bool IsAppInstalled(const std::string&) override { return false; }
  std::string Country() override { return "US"; }
  std::string Language() override { return "en"; }
  int FreeSpace() override { return 0; }

 private:
  std::vector<std::string>* _calls;
};

using apptest::BalloonJson;

// A popup with a locked yes button and a plain cancel button, side by side.
constexpr const char* PopUpJson = R"({"objects": [{
  "name": "Next Step PopUp",
  "components": [
    {"type": "WidgetPanel", "fields": {"Depth": 50}},
    {"type": "SimpleImagePopUp", "fields": {"YesButton": {"$ref": "yes"}, "CancelButton": {"$ref": "no"}}}],
  "children": [
    {"name": "Yes", "position": [-200, 0], "components": [
      {"type": "Widget", "fields": {"Width": 200, "Height": 100}},
      {"type": "TouchBox", "fields": {"FitsWidget": true}},
      {"type": "UIButtonLockable", "id": "yes", "fields": {"UseChildLock": true}}]},
    {"name": "No", "position": [200, 0], "components": [
      {"type": "Widget", "fields": {"Width": 200, "Height": 100}},
      {"type": "TouchBox", "fields": {"FitsWidget": true}},
      {"type": "UIButtonSimple", "id": "no"}]}]}]})";

struct MenuOptions {
  bool showExternalLinks = true;
  bool withNextStep = true;
  // Give the more-games button the navigation it has in some scenes: to the garage.
  bool moreGamesNavigatesToGarage = false;
};

class MainMenuTest : public gametest::GameTouchFixture {
 protected:
  MainMenuTest() {
    apptest::ResetRegistry();
    RegisterGameTypes(engine::TypeRegistry::Instance());
    for (const char* voice : {"Complements/correct2"}) rec->AddClip(std::string("Sounds/") + voice, 0.5);
    rec->AddClip(MediaPlayer::BackroundMusicFullFileName, 30.0);
    audio = scene.AddSystem<engine::AudioSystem>(scene, rec);
    Application::PreferencesStore = prefs.Open();
    Application::MediaPlayerFactory = [](engine::SceneObject* host, const std::string& voices, const std::string& effects) {
      return std::make_shared<MediaPlayer>(host, Application::AppOptions.get(), voices, effects);
    };
    NativePluginFactory::SetNativePlugin(std::make_unique<RecordingPlugin>(&calls));
    balloon = templates.Write("balloon.json", BalloonJson);
    popUp = templates.Write("popup.json", PopUpJson);
  }
  ~MainMenuTest() override {
    apptest::ResetRegistry();
    ChildLockDefaults::SetChildLockTemplate({});
    NativePluginFactory::SetNativePlugin(nullptr);
  }

  // A button object of 180 x 180 UI units at pos under parent.
  engine::SceneObject* ButtonObject(const std::string& name, engine::SceneObject* parent, glm::vec2 pos) {
    engine::SceneObject* o = scene.CreateObject(name, parent);
    o->SetLocalPosition({pos, 0.0f});
    o->AddComponent<engine::Widget>()->SetSize(180, 180);
    o->AddComponent<engine::TouchBox>()->SetSize(glm::vec2(180.0f));
    return o;
  }

  // Builds the entry point with the menu as start page and the garage beside it, activates it and
  // runs until the menu has loaded.
  void Build(const MenuOptions& options = {}) {
    root = scene.CreateObject("App", ui);
    root->SetActive(false);

    engine::SceneObject* menuObject = scene.CreateObject("Main Menu", root);
    menuObject->AddComponent<engine::WidgetPanel>();
    engine::SceneObject* garageObject = scene.CreateObject("Garage", root);
    garageObject->AddComponent<engine::WidgetPanel>();
    garage = garageObject->AddComponent<apptest::TracePage>();
    garage->Name = "Garage";
    garage->Log = &trace;

    play = ButtonObject("Play", menuObject, {-300, 0})->AddComponent<UIButtonSimple>();
    engine::SceneObject* musicObject = scene.CreateObject("Music", menuObject);
    musicObject->SetLocalPosition({300, 200, 0});
    music = musicObject->AddComponent<engine::UiSprite>();
    music->SetSize(160, 160);
    musicObject->AddComponent<engine::TouchBox>()->SetSize(glm::vec2(160.0f));
    if (options.withNextStep)
      nextStep = ButtonObject("Next Step", menuObject, {0, 0})->AddComponent<UIButtonSimple>();
    moreGames = ButtonObject("More Games", menuObject, {0, 0});
    if (options.moreGamesNavigatesToGarage) moreGames->AddComponent<UIButtonNavigateTo>()->TargetPanel = garageObject;
    rate = ButtonObject("Rate Us", menuObject, {0, 0})->AddComponent<UIButtonLockable>();
    rate->UseChildLock = true;

    menu = menuObject->AddComponent<MainMenuPage>();
    menu->PlayButton = play;
    menu->MusicButton = music;
    menu->NextStepButton = nextStep;
    menu->MoreGamesButton = moreGames;
    menu->RateUsButton = rate;
    menu->GaragePage = garage;
    menu->NextStepPopupTemplate = popUp;
    menu->NextStepAppId = "com.example.nextstep";

    app = root->AddComponent<Application>();
    app->StartPage = menu;
    app->ShowExternalLinks = options.showExternalLinks;
    app->NewsNotify = false;
    app->ChildLockTemplate = balloon;
    root->SetActive(true);
    scene.Tick(Dt);
    ASSERT_TRUE(EntryPointBase::NavigationController);
    RunFor(1.2);
  }

  NavigationController& Nav() { return *static_cast<NavigationController*>(EntryPointBase::NavigationController.get()); }
  MediaPlayer& Player() { return *Application::MediaPlayer; }

  // A tap on a button now; the frames run to the end of the script.
  void Tap(const engine::SceneObject* button) {
    engine::InputScript s;
    s.Tap(F(NextFrame()), At(ScreenOf(button)));
    Play(s);
  }
  // A press on a button held for seconds, then released; runs half a second past the release.
  void Hold(const engine::SceneObject* button, double seconds) {
    const uint64_t press = NextFrame();
    engine::InputScript s;
    s.Press(F(press), At(ScreenOf(button))).Release(F(press + static_cast<uint64_t>(std::lround(seconds * 60))));
    Play(s, 1200);
    RunFor(0.5);
  }

  apptest::TempPreferences prefs;
  std::shared_ptr<engine::RecordingBackend> rec = std::make_shared<engine::RecordingBackend>();
  engine::AudioSystem* audio = nullptr;
  engine::TemplateRef balloon;
  engine::TemplateRef popUp;
  std::vector<std::string> calls;
  apptest::Trace trace;

  engine::SceneObject* root = nullptr;
  Application* app = nullptr;
  MainMenuPage* menu = nullptr;
  apptest::TracePage* garage = nullptr;
  UIButtonSimple* play = nullptr;
  engine::UiSprite* music = nullptr;
  UIButtonSimple* nextStep = nullptr;
  engine::SceneObject* moreGames = nullptr;
  UIButtonLockable* rate = nullptr;
};

}  // namespace menutest
