/*
 * Drives the main menu: wiring its buttons, starting the music on arrival and watching for the
 * debug gesture. OnCreate measures the corner areas and sets up the more-games and music buttons,
 * while OnStart connects play and decides whether the external links are shown at all. Arrival
 * silences the player and unloads unused assets before the music starts again. Each frame compares
 * the gesture with the previous frame's state, so that holding it switches debug mode on once.
 */
#include "menus/main_menu_page.h"

#include "app/application.h"
#include "app/child_lock_defaults.h"
#include "app/entry_point_base.h"
#include "app/navigation_controller_base.h"
#include "app/ui_button_navigation_base.h"
#include "app/ui_button_simple.h"
#include "engine/audio/audio_system.h"
#include "engine/input/input.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "media/media_player.h"
#include "platform/native_plugin.h"
#include "resources/resources_loader_base.h"
#include "rewards/garage_enter_args.h"
#include "ui_kit/simple_image_pop_up_base.h"

void MainMenuPage::OnCreate() {
  PageBase::OnCreate();

  // The corner squares are a tenth of the screen height on each side, whatever the width: 108
  // pixels on a 1920 by 1080 screen.
  const int w = static_cast<int>(static_cast<float>(engine::Screen::Height()) * 0.1f);
  const auto fw = static_cast<float>(w);
  const auto sw = static_cast<float>(engine::Screen::Width());
  const auto sh = static_cast<float>(engine::Screen::Height());
  _debugAreaWidth = w;
  // Y counts up from the bottom. At 1920 by 1080 the top squares start at y 972 and the right ones
  // at x 1812.
  _cornerCoordinates = {{0.0f, 0.0f, fw, fw}, {0.0f, sh - fw, fw, fw}, {sw - fw, sh - fw, fw, fw}, {sw - fw, 0.0f, fw, fw}};

  if (engine::SceneObject* moreGames = MoreGamesButton.Get()) {
    // The store list is for grown-ups: whatever navigation the scene gave the button, it becomes a
    // locked link.
    if (auto* navigate = moreGames->GetComponent<UIButtonNavigateTo>()) GetScene()->Destroy(navigate);
    // A lockable button already in the scene is reused, and one is added only if there is none.
    // The child lock is then switched on in either case.
    auto* lockable = moreGames->GetComponent<UIButtonLockable>();
    if (!lockable) lockable = moreGames->AddComponent<UIButtonLockable>();
    lockable->UseChildLock = true;
    if (EntryPointBase::Current) lockable->ChildLockTemplate = EntryPointBase::Current->ChildLockTemplate;
    lockable->Click += [](engine::Component*) {
      if (INativePlugin* plugin = Plugin()) plugin->ShowPublisherApps();
    };
  }

  if (engine::UiSprite* music = MusicButton.Get()) {
    // The switch is a plain tap on the sprite.
    auto* click = music->Owner()->GetComponent<UIButtonSimpleBase>();
    if (!click) click = music->Owner()->AddComponent<UIButtonSimple>();
    Connect(click->Click, [this](engine::Component*) { SwitchBackgroundMusic(); });
  } else {
    engine::LogError("MainMenuPage::OnCreate: no music button");
  }
}

void MainMenuPage::OnStart() {
  PageBase::OnStart();
  if (UIButtonSimpleBase* play = PlayButton.Get()) {
    Connect(play->Click, [this](engine::Component*) { GoToGarage(); });
  } else {
    engine::LogError("MainMenuPage::OnStart: no play button");
  }

  // Links out only where they can work, and never in kiosk mode: a button that does nothing
  // (a desktop build has no store) is not shown.
  INativePlugin* plugin = Plugin();
  // Without an entry point the links count as allowed. The plugin test must stand before
  // CanOpenStore, because the && chain stops there when the plugin is null.
  const bool showLinks = (EntryPointBase::Current ? EntryPointBase::Current->ShowExternalLinks : true) &&
                         !Application::IsKioskMode && plugin && plugin->CanOpenStore();
  if (showLinks) {
    if (MoreGamesButton) MoreGamesButton->SetActive(true);
    TuneExternalButtons();
  } else {
    // The click handlers for the next-step and rate buttons are connected only in the other
    // branch, so here they must be hidden.
    SetShown(NextStepButton.Get(), false);
    if (MoreGamesButton) MoreGamesButton->SetActive(false);
    SetShown(RateUsButton.Get(), false);
  }
}

void MainMenuPage::SetShown(engine::Component* button, bool shown) {
  if (button) button->Owner()->SetActive(shown);
}

void MainMenuPage::TuneExternalButtons() {
  PlaceButtons();
  if (UIButtonSimpleBase* nextStep = NextStepButton.Get()) {
    Connect(nextStep->Click, [this](engine::Component*) { ShowNextStepPromo(); });
  }
  if (UIButtonLockable* rate = RateUsButton.Get()) {
    // The handler holds a handle, not the raw pointer, and tests it after the plugin call in case
    // the button has gone by then.
    engine::Handle<UIButtonLockable> button(rate);
    Connect(rate->Click, [button](engine::Component*) {
      if (INativePlugin* plugin = Plugin()) plugin->RateThisApp();
      // Deactivating releases the lock and drops its banner: the button is fresh again.
      if (button) {
        button->Owner()->SetActive(false);
        button->Owner()->SetActive(true);
      }
    });
  }
}

// Spreads the buttons evenly around the centre, each in the middle of an equal slot. Three get
// slots of about 588.7 and stand at x -588.7, 0 and 588.7; two get slots of 883 and stand at
// -441.5 and 441.5. A missing button takes no slot, so the rest close up.
void MainMenuPage::PlaceButtons() {
  std::vector<engine::SceneObject*> row;
  if (NextStepButton) row.push_back(NextStepButton->Owner());
  if (MoreGamesButton) row.push_back(MoreGamesButton.Get());
  if (RateUsButton) row.push_back(RateUsButton->Owner());
  // Also keeps the division below from dividing by zero.
  if (row.empty()) return;
  const float slot = ExternalRowWidth / static_cast<float>(row.size());
  for (size_t i = 0; i < row.size(); ++i) {
    const float x = slot * 0.5f + slot * static_cast<float>(i) - ExternalRowWidth * 0.5f;
    row[i]->SetLocalPosition({x, ExternalRowY, 0.0f});
  }
}

void MainMenuPage::ShowNextStepPromo() {
  auto* popUp = InstantiatePopUp<SimpleImagePopUpBase>(NextStepPopupTemplate);
  if (!popUp) return;
  // Copied by value into the handler, so the pop-up's button does not need this page's member when
  // it is pressed.
  const std::string appId = NextStepAppId;
  // Shared by all three buttons, so that each way out of the pop-up goes through the navigation
  // controller. It looks the controller up at the press and does nothing if there is none.
  auto back = [] {
    if (auto& nav = EntryPointBase::NavigationController) nav->GoBack();
  };
  if (UIButtonLockableBase* yes = popUp->YesButton.Get()) {
    yes->Click += [appId, back](engine::Component*) {
      // A missing identifier is only logged, and the pop-up is still left by the call below.
      if (appId.empty()) {
        engine::LogError("MainMenuPage::ShowNextStepPromo: no store identifier of the follow-up app");
      } else if (INativePlugin* plugin = Plugin()) {
        plugin->ShowOtherApp(appId);
      }
      back();
    };
  }
  if (UIButtonSimpleBase* cancel = popUp->CancelButton.Get()) cancel->Click += [back](engine::Component*) { back(); };
  if (UIButtonSimpleBase* cross = popUp->CancelCrossButton.Get()) cross->Click += [back](engine::Component*) { back(); };
}

void MainMenuPage::GoToGarage() {
  auto& nav = EntryPointBase::NavigationController;
  if (!nav) {
    engine::LogError("MainMenuPage::GoToGarage: no navigation controller");
    return;
  }
  if (!GaragePage) {
    engine::LogError("MainMenuPage::GoToGarage: no garage page");
    return;
  }
  // The enter mode travels inside the page arguments, which is how the garage is told to open with
  // Gusto presenting.
  GarageEnterArgs args;
  args.EnterMode = GarageEnterArgs::GarageEnterMode::GustoPresentMode;
  nav->NavitageTo(GaragePage.Get(), PageArgs(args));
}

void MainMenuPage::OnNavigatedTo(const PageArgs& arg) {
  if (auto& player = Application::MediaPlayer) {
    // Playback is stopped and cleared before the unload calls below, so that sounds from the
    // previous page are not still playing while unused assets are dropped.
    player->StopAllSounds();
    player->StopAllSoundEffects();
    player->Clear();
  }
  if (auto& loader = EntryPointBase::ResourcesLoader) loader->UnloadUnusedAssets();
  if (engine::Scene* scene = GetScene()) {
    if (auto* audio = scene->GetSystem<engine::AudioSystem>()) audio->UnloadUnused();
  }
  ShowMusicState();
  // The music starts only after the unloading, so the clean-up does not run between its start and
  // its first use.
  if (auto& player = Application::MediaPlayer) {
    player->PlayBackgroundMusicIfEnabled();
    player->MakeBackgroundMusicLoud();
  }
  PageBase::OnNavigatedTo(arg);
}

void MainMenuPage::OnNavigatedFrom() {
  PageBase::OnNavigatedFrom();
  if (auto& player = Application::MediaPlayer) {
    player->StopAllSounds();
    player->StopAllSoundEffects();
    player->Clear();
  }
}

void MainMenuPage::SwitchBackgroundMusic() {
  auto& player = Application::MediaPlayer;
  if (!player) {
    engine::LogError("MainMenuPage::SwitchBackgroundMusic: no media player");
    return;
  }
  player->SwitchEnableBackgroundMusic();
  // Read after the switch, so this is the new setting: turning it on starts the music at once,
  // turning it off stops it.
  if (player->EnableBackgroundMusic()) {
    player->PlayBackgroundMusicIfEnabled();
  } else {
    player->StopBackgroundMusic();
  }
  ShowMusicState();
}

void MainMenuPage::ShowMusicState() {
  engine::UiSprite* sprite = MusicButton.Get();
  if (!sprite) return;
  const auto& player = Application::MediaPlayer;
  // With no media player the sprite shows the music as on.
  const bool on = player ? player->EnableBackgroundMusic() : true;
  sprite->SetSpriteName(on ? MusicOnSprite : MusicOffSprite);
}

void MainMenuPage::OnUpdate() {
  PageBase::OnUpdate();
  const bool made = DebugGestureMade();
  // Acts on the change from not made to made. For frames no, yes, yes, no, yes it fires on the
  // second and the fifth.
  if (made && !_gestureHeld) EnableCheatButtons();
  _gestureHeld = made;
}

bool MainMenuPage::InAnyCorner(glm::vec2 p) const {
  for (const engine::PixelRect& corner : _cornerCoordinates)
    if (corner.Contains(p)) return true;
  return false;
}

bool MainMenuPage::DebugGestureMade() const {
  // A child's fingers find the corners too: the gestures count only on a developer's start.
  if (!Application::IsDebugModeAllowed) return false;
  const engine::Input* input = engine::Input::Current();
  if (!input) return false;
  // Only touches that are down are counted, and exactly four are needed. The count also matters
  // because allInCorners stays true when there are no touches at all.
  int down = 0;
  bool allInCorners = true;
  for (const engine::Touch& touch : input->Touches()) {
    if (!touch.IsDown()) continue;
    ++down;
    allInCorners = allInCorners && InAnyCorner(touch.position);
  }
  if (down == 4 && allInCorners) return true;
  // The emptiness test protects front(), as the list is filled only in OnCreate. The first entry
  // is the bottom-left square, so the order set there must be kept.
  return MouseOpensDebugMode && !_cornerCoordinates.empty() && input->MouseButtonDown(engine::Input::Left) &&
         _cornerCoordinates.front().Contains(input->MousePosition());
}

void MainMenuPage::EnableCheatButtons() {
  engine::Log("MainMenuPage: debug mode on");
  if (auto& player = Application::MediaPlayer) player->PlaySound(CheatSound, true);
  // Nothing in this class clears the flag, so a repeated gesture only plays the sound again.
  Application::IsDebugMode = true;
}

// May return null after logging it, so callers test the result before using it.
INativePlugin* MainMenuPage::Plugin() {
  NativePluginFactory factory;
  INativePlugin* plugin = factory.GetNativePlugin();
  if (!plugin) engine::LogError("MainMenuPage: no platform bridge");
  return plugin;
}
