#pragma once
// The magic forest: word families. Gusto the wizard names a family; four pots read " _" and the
// ending, four rocks show beginnings. For each pot in turn the child drags the one right letter
// off its rock onto a pot: the word grows and is spoken, the pot bubbles and the rocks turn over to
// new letters; a wrong letter slides back with one of five voices. With four words the rocks turn
// empty and the child drags each pot over the cauldron: it pours, the soup takes its colour, the
// word rises and is said, and a star lights. Then the soup stirs, fireworks play for 11 s, and 14 s
// on a new family comes, or the workshop opens when the round earned a toy part.
//
// Touches are off during the welcome, while a right letter grows, while the rocks turn and while a
// pot pours. Leaving the page at any point and coming back starts a clean round.
#include <memory>
#include <string>
#include <vector>

#include "activities/common/repeat_hint.h"
#include "activities/common/rewardable_page_base.h"
#include "activities/magic_forest/areas.h"
#include "activities/magic_forest/cauldron.h"
#include "activities/magic_forest/magic_forest_tasks_manager.h"
#include "activities/magic_forest/pot.h"
#include "activities/magic_forest/rock.h"
#include "activities/magic_forest/wizard.h"
#include "engine/handle.h"
#include "engine/routine.h"
#include "ui_kit/drag_hand_hint.h"

namespace engine {
class TypeRegistry;
}

class MagicForestPage : public RewardablePageBase {
 public:
  static constexpr int PotsCount = 4;
  static constexpr int IncorrectSoundsCount = 5;
  static constexpr int PourVoicesCount = 3;
  static constexpr int FindLetterVoicesCount = 2;
  static constexpr double WizardDelaySeconds = 1.0;
  static constexpr double VoiceHintFirstSeconds = 5.0;
  static constexpr double VoiceHintRegularSeconds = 7.0;
  static constexpr double VoiceHintAfterWelcomeSeconds = 10.0;
  static constexpr double VoiceHintAfterPotSeconds = 7.0;
  static constexpr int VoiceHintMaxCount = 3;
  static constexpr double RockHandAfterTouchSeconds = 7.0;
  static constexpr int RocksTurnDelayMs = 1000;
  static constexpr int FamilyAfterWordDelayMs = 400;
  static constexpr int PourVoiceDelayMs = 700;
  static constexpr double PotHandAfterTutorialSeconds = 15.0;
  static constexpr double SlideToPourSeconds = 0.5;
  static constexpr int SoupColourDelayMs = 600;
  static constexpr double PourSeconds = 1.5;
  static constexpr double PotHomeSeconds = 0.7;
  static constexpr double FireworksSeconds = 11.0;
  static constexpr double NextRoundSeconds = 14.0;
  static constexpr int LastVoiceIndex = 2147483646;

  const char* TypeName() const override { return "MagicForestPage"; }

  // ---- scene settings
  engine::Handle<Wizard> Gusto;
  engine::Handle<DragHandHint> HintHand;
  std::vector<engine::Handle<Pot>> Pots;
  std::vector<engine::Handle<Rock>> Rocks;
  engine::Handle<::Cauldron> Cauldron;
  engine::Handle<EllipseArea> PouringRegion;
  engine::Handle<engine::SceneObject> PouringPointLeft;
  engine::Handle<engine::SceneObject> PouringPointRight;
  // An effect, looped while the page is shown.
  std::string BackgroundForestSound;
  // The tasks manager by its registered name, and the exercise variants' settings.
  std::string TasksManagerName = MagicForestTasksManager::Name;
  std::string CorrectLetter;
  std::vector<std::string> IncorrectLetters;
  std::string WordsFamilyName;

  std::shared_ptr<MagicForestTasksManager> TasksManager;

  RewardablePageTasksManager* GetTasksManager() override { return TasksManager.get(); }
  void SetTasksManager(std::shared_ptr<TasksManagerBase> tasksManager) override;
  int GetRoundCount() override { return TasksManager ? TasksManager->RoundCount() : 0; }

  void InitPage() override;
  void OnNavigatedTo(const PageArgs& arg) override;
  void OnNavigatedToCompleted() override;
  void OnNavigatedFrom() override;
  void ShowAchievement() override;

  // ---- what the pots and rocks trigger (public for tests)
  void OnPotDrop(Pot& pot, engine::SceneObject* dropped);
  void OnPotDrag(Pot& pot, glm::vec2 delta);
  static void SetTouches(bool enabled);

  // The scene and the tasks manager are usable: the rounds play.
  bool IsReady() const { return _ready; }
  bool WelcomeRunning() const { return _welcomeRunning; }
  bool RunWelcomeScene() const { return _runWelcomeScene; }
  bool NeedShowRockHandHint() const { return _needShowRockHandHint; }
  int FilledPotsCount() const { return _filledPotsCount; }
  int ReturnedPotsCount() const { return _returnedPotsCount; }
  int CurrentVoiceIndex() const { return _currentVoiceIndex; }
  void SetCurrentVoiceIndex(int index) { _currentVoiceIndex = index; }
  static int IncorrectSoundNumber() { return _incorrectSoundNumber; }
  int RocksTurning() const { return _rocksTurning; }
  RepeatHint* LettersVoiceHint() const { return _lettersVoiceHint.get(); }
  Rock* TutorialRock() const { return _tutorialRock.Get(); }
  Pot* TutorialPot() const { return _tutorialPot.Get(); }

  // The round after voiceIndex: 2147483646 is followed by 0.
  static int NextVoiceIndex(int voiceIndex);
  // The short introduction of a new round within a visit, by the rounds finished.
  static std::vector<std::string> ShortIntroduction(int voiceIndex, const std::string& family);
  // The welcome of a later visit in the same run.
  static std::vector<std::string> ShortWelcome(const std::string& family);

  static void RegisterType(engine::TypeRegistry& registry);

 protected:
  void OnUpdate() override;

 private:
  bool CheckScene() const;
  void ShowNextRound();
  void InitPots();
  void InitRocks();
  engine::Routine Welcome();
  engine::Routine PlayLine(std::vector<std::string> sounds);
  void StartVoiceHint(TimeSpan firstInterval);
  void StartRockHandHint(TimeSpan firstInterval);
  void StopRockHandHint(Rock* rock);
  void StopPotHandHint(Pot* pot);
  void HandlePotFilling(Pot& pot);
  void TurnRocks(bool removeLetters);
  void MakeReadyToPouring();
  engine::Routine AnimatePourToCauldron(Pot* potToPour);
  void Pour(Pot& pot);
  void FinishHandlingPot(Pot& pot);
  void OnSpinStopped();
  void CancelAllAnimations();
  void GoBackToMenu(const std::string& why);
  double Now() const;

  int _filledPotsCount = 0;
  int _returnedPotsCount = 0;
  int _currentVoiceIndex = 0;
  bool _runWelcomeScene = true;
  bool _needShowRockHandHint = true;
  // Game time (seconds) when the pouring voice ends.
  double _potVoiceHintEnded = 0.0;
  engine::Handle<Pot> _tutorialPot;
  engine::Handle<Rock> _tutorialRock;
  static inline int _incorrectSoundNumber = 1;
  std::unique_ptr<RepeatHint> _lettersVoiceHint;
  int _rocksTurning = 0;
  bool _pouring = false;
  bool _welcomeRunning = false;
  bool _wizardDone = false;
  bool _lineDone = false;
  engine::Handle<Pot> _pouringPot;
  bool _ready = false;
  bool _refused = false;
};
