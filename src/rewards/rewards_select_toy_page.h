#pragma once
// The page where the child picks the next toy to build: every toy of the catalogue as a card in
// a scrolling strip, finished toys with a check mark. Tapping a card selects it and shows the
// play button; play makes that toy the one being built, with no parts, and opens the game menu in
// place of this page. With every toy finished the page also offers home and the reset of all
// rewards (behind the child lock), and going back from it leads to the game menu.
//
// Voices: a long intro on the very first visit ever, then short intros alternating between two
// voices; a voice asking to choose repeats while the child does nothing; a hand shows the swipe on
// the first visit of a run and taps the play button once a card is chosen.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "activities/common/repeat_hint.h"
#include "app/page_base.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "engine/scene_object.h"
#include "timing/storyboard.h"
#include "timing/time_span.h"

namespace engine {
class TypeRegistry;
}

class RewardModel;
class SelectToyBlueprint;
class StripManager;
class SwipeHandHint;
class TapHandHint;
class UIButtonLockable;
class UIButtonSimpleBase;

class RewardsSelectToyPage : public PageBase {
 public:
  const char* TypeName() const override { return "RewardsSelectToyPage"; }

  static constexpr int IntroVoicesCount = 3;
  static constexpr int FirstShortIntroVoice = 2;
  static constexpr float SelectVoiceHintSeconds = 7.0f;
  static constexpr int SelectVoiceHintCount = 4;
  static constexpr float PlayHintFirstSeconds = 2.0f;
  static constexpr float PlayHintRegularSeconds = 5.0f;
  static constexpr float PlayHintSeconds = 1.5f;
  static constexpr float PlayHintMoveSeconds = 1.0f;
  static constexpr int IntroDelayMilliseconds = 700;
  static constexpr int ShortIntroDelayMilliseconds = 1000;
  // The strip's own share of the scroll hint, in world units and seconds.
  static constexpr float StripHintDistance = 0.5f;
  static constexpr float StripHintOutDelay = 0.667f;
  static constexpr float StripHintOutSeconds = 0.9f;
  static constexpr float StripHintBackDelay = 1.667f;
  static constexpr float StripHintBackSeconds = 0.3f;
  static constexpr const char* DefaultResetMessage = "Are you sure you want to reset your rewards?";
  // The reset popup's texts, scene fields so that a localizer sets them in the grown-ups' language.
  std::string ResetMessage = DefaultResetMessage;
  std::string YesText = "Yes";
  std::string NoText = "No";
  static constexpr const char* DebugAssembleLabel = "Assemble 11";

  // ---- scene
  // The cards, each naming its toy by RewardId.
  std::vector<engine::Handle<SelectToyBlueprint>> Toys;
  engine::Handle<UIButtonSimpleBase> PlayButton;
  engine::Handle<UIButtonLockable> ResetButton;
  engine::Handle<engine::SceneObject> HomeButton;
  engine::Handle<PageBase> GameMenuPage;
  engine::Handle<::StripManager> StripManager;
  engine::Handle<TapHandHint> TapButtonHintHand;
  engine::Handle<SwipeHandHint> SwipeHintHand;

  // ---- state, for the game's tests
  const std::string& SelectedRewardId() const { return _selectedRewardId; }
  bool FirstLaunch() const { return _firstLaunch; }
  int IntroVoiceIndex() const { return _introVoiceIndex; }
  RepeatHint* SelectVoiceHint() const { return _repeatSelectVoiceHint.get(); }
  RepeatHint* PlayButtonRepeatHint() const { return _repeatButtonPlayHint.get(); }
  bool StripHintRunning() const { return static_cast<bool>(_stripHintStoryboard); }

  // ---- the child's actions (the cards and buttons call these)
  void SelectToy(SelectToyBlueprint* card);
  // Play: the chosen toy becomes the one being built, with no parts, and the game menu opens in
  // place of this page. Nothing happens unless this page is settled on screen.
  void ChooseAndGo();
  void ShowResetPopup();
  // "Yes" in the reset popup.
  void ResetRewards();
  // The debug mode's control: every toy in the garage but one, their cards checked.
  void AssembleAllButOne();

  void OnNavigatedTo(const PageArgs& arg) override;
  void OnNavigatedToCompleted() override;
  // A chosen toy leads to the game menu.
  std::vector<PageBase*> PagesAhead() const override { return {GameMenuPage.Get()}; }
  void OnNavigatedFrom() override;

  static void RegisterType(engine::TypeRegistry& registry);

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  void DrawGallery();
  void UpdateCheckAndAssembleInfo();
  void UncheckAll();
  void SetServiceButtonsShown(bool shown);
  void PlayIntroVoice();
  void ShowScrollHint();
  void StopScrollHint();
  void DestroyStripHintStoryboard();
  // The hand taps the play button; returns how long that lasts.
  TimeSpan TapPlayButton();
  // The game menu just below this page, so that going back leads there.
  void InsertGameMenuBelow();
  // The page list's entry just below this page, when it is the game menu.
  void RemoveGameMenuBelow();

  std::string _selectedRewardId;
  bool _firstLaunch = true;
  std::unique_ptr<RepeatHint> _repeatButtonPlayHint;
  int _introVoiceIndex = FirstShortIntroVoice;
  std::unique_ptr<RepeatHint> _repeatSelectVoiceHint;
  engine::Handle<Storyboard> _stripHintStoryboard;
  bool _galleryDrawn = false;
};
