#pragma once
// The main menu: the play button leads to the garage, where Gusto presents the toys; around it are
// the music switch and, when the build shows external links, the follow-up-app, more-games and
// rate buttons (the more-games button always behind the child lock). Four fingers on the screen's
// corners (or, on the desktop, a mouse press in the bottom-left one) switch the debug mode on for
// the rest of the run, on a game started with the developer's option only.
#include <string>
#include <vector>

#include "app/page_base.h"
#include "app/ui_button_lockable.h"
#include "app/ui_button_simple_base.h"
#include "engine/handle.h"
#include "engine/screen.h"
#include "engine/ui/ui_sprite.h"
#include "ui_kit/object_template.h"

class INativePlugin;

class MainMenuPage : public PageBase {
 public:
  const char* TypeName() const override { return "MainMenuPage"; }

  static constexpr const char* MusicOnSprite = "music";
  static constexpr const char* MusicOffSprite = "music_no";
  static constexpr const char* CheatSound = "Complements/correct2";
  // The external buttons share a row this wide, centred on the page, at this height.
  static constexpr float ExternalRowWidth = 1766.0f;
  static constexpr float ExternalRowY = -400.0f;

  engine::Handle<UIButtonSimpleBase> NextStepButton;
  engine::Handle<engine::SceneObject> MoreGamesButton;
  engine::Handle<UIButtonLockable> RateUsButton;
  engine::Handle<engine::UiSprite> MusicButton;
  engine::Handle<UIButtonSimpleBase> PlayButton;
  engine::Handle<PageBase> GaragePage;
  ObjectTemplateRef NextStepPopupTemplate;
  // The follow-up app's store identifier (the more-games data keeps it per build).
  std::string NextStepAppId;
  // The desktop form of the debug gesture: a left mouse press in the bottom-left corner.
  bool MouseOpensDebugMode = true;

  void SwitchBackgroundMusic();
  void GoToGarage();
  void TuneExternalButtons();
  void PlaceButtons();
  void ShowNextStepPromo();
  void EnableCheatButtons();

  void OnNavigatedTo(const PageArgs& arg) override;
  // Play leads to the garage.
  std::vector<PageBase*> PagesAhead() const override { return {GaragePage.Get()}; }
  void OnNavigatedFrom() override;

  // Bottom-left, top-left, top-right, bottom-right; screen pixels at creation.
  const std::vector<engine::PixelRect>& CornerCoordinates() const { return _cornerCoordinates; }
  int DebugAreaWidth() const { return _debugAreaWidth; }

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  void ShowMusicState();
  // Whether the fingers (or the desktop's mouse) make the debug gesture in this frame.
  bool DebugGestureMade() const;
  bool InAnyCorner(glm::vec2 screenPoint) const;
  static INativePlugin* Plugin();
  static void SetShown(engine::Component* button, bool shown);

  std::vector<engine::PixelRect> _cornerCoordinates;
  int _debugAreaWidth = 0;
  // The gesture fires once per placing of the fingers, not on every frame they stay.
  bool _gestureHeld = false;
};
