#pragma once
// The rocket activity: each round puts three word beginnings on the letter tiles and three word
// endings on the rocket's parts. The child drags each tile onto the part it completes (the first
// right tile starts the countdown, the third stops it), then the parts onto the rocket, lowest
// stage first; the complete rocket launches and the star row grows. Every RoundCount finished
// rounds hand a toy part to the workshop. If time runs out the rocket crashes and the same round
// is played again.
//
// The level counts when the third tile is on, before the rocket is built; the hand-over waits for
// the launch. When the rocket data cannot be used the page refuses the activity (back to the page
// that opened it); when the game has no workshop page the hand-over goes back the same way.
#include <memory>
#include <string>
#include <vector>

#include "activities/common/repeat_hint.h"
#include "activities/common/rewardable_page_base.h"
#include "activities/rocket/draggable_letter.h"
#include "activities/rocket/rocket.h"
#include "activities/rocket/rocket_tasks_manager.h"
#include "engine/handle.h"
#include "engine/ui/widget.h"
#include "media/media_player_base.h"
#include "ui_kit/drag_hand_hint.h"

namespace engine {
class TypeRegistry;
}

class RocketPage : public RewardablePageBase {
 public:
  // The letter hint: first after 14 s (or as asked), then 13 s after each hint's start, 3 times.
  static constexpr double LettersHintFirstSeconds = 14.0;
  static constexpr double LettersHintRegularSeconds = 8.0;
  static constexpr double LettersHintLengthSeconds = 5.0;
  static constexpr int HintsMaxCount = 3;
  static constexpr double AssembleHintFirstSeconds = 10.0;
  static constexpr double AssembleHintRegularSeconds = 10.0;
  static constexpr double AssembleHintLengthSeconds = 4.0;
  static constexpr double FirstAssembleHintSeconds = 4.0;
  // How far the hand carries a tile (a part) towards its goal before letting go.
  static constexpr float LettersHintCarry = 0.7f;
  static constexpr float AssembleHintCarry = 0.75f;
  static constexpr double HandMovingSeconds = 2.5;
  static constexpr double NewStarDelaySeconds = 0.5;
  static constexpr double NextRoundSeconds = 5.0;
  static constexpr double RestartSeconds = 3.5;
  // The short prompt of every round after the visit's first (which has the introduction).
  static constexpr const char* NewRocketVoice = "act6/act6_new_rocket";

  const char* TypeName() const override { return "RocketPage"; }

  // ---- scene settings
  // Its Scaler is applied once; its x scale becomes every tile's and part's ScaleCoeff.
  engine::Handle<engine::Widget> Background;
  engine::Handle<::Rocket> Rocket;
  engine::Handle<DragHandHint> HintHand;
  // As many tiles as the rocket has parts.
  std::vector<engine::Handle<DraggableLetter>> ConstructorsPanelLetters;
  // The tasks manager by its registered name.
  std::string TasksManagerName = RocketTasksManager::Name;
  // For the letters exercise: one string of characters per round.
  std::vector<std::string> ExerciseLetters;
  // For the words exercise.
  std::vector<std::string> ExerciseWords;

  RewardablePageTasksManager* GetTasksManager() override { return TasksManager.get(); }
  void SetTasksManager(std::shared_ptr<TasksManagerBase> tasksManager) override;
  int GetRoundCount() override { return TasksManager ? TasksManager->RoundCount() : 0; }

  void InitPage() override;
  void OnNavigatedTo(const PageArgs& arg) override;
  void OnNavigatedToCompleted() override;
  void OnNavigatedFrom() override;
  // Without a workshop page in the game: logged, and back to the page that opened the activity.
  void ShowAchievement() override;

  // The rocket data and the scene are usable: the rounds play.
  bool IsReady() const { return _ready; }
  // The hand-over to the workshop follows this round's launch.
  bool HandOverDue() const { return _handOverDue; }
  std::shared_ptr<RocketTasksManager> TasksManager;

  // ---- what the tiles, parts and rocket trigger (public for the tasks managers)
  void InitAndStartRepeatLettersHint(TimeSpan firstInterval, std::function<void()> callback);
  // A child who waits while the round takes letters gets the letter hand after `wait`, then again
  // as the letter hint repeats (a fresh, bounded count).
  void HintLettersAfter(TimeSpan wait);
  // Stops the letter hand and its repeating; returnTile puts the tile it carries back at once.
  void StopLettersHint(bool returnTile);
  void StopAssembleHint();
  // Tiles and parts.
  static void SetTouches(bool enabled);
  // The introduction has ended: touches come back unless the round has moved past its letters.
  void RestoreTouchesAfterIntroduction();
  void CheckIfLetterAttached(DraggableLetter& letter);
  RepeatHint* LettersHint() const { return _repeatLettersHintHand.get(); }
  RepeatHint* AssembleHint() const { return _repeatAssembleHintHand.get(); }
  // The introduction line, so that a drag can stop it.
  MediaPlayerBase::SoundsLine IntroductionLine;

  static void RegisterType(engine::TypeRegistry& registry);

 private:
  bool CheckScene() const;
  void StartNextRound();
  void PrepareGameElementsForStartingRound();
  TimeSpan InitAndShowLettersHintHand();
  TimeSpan InitAndShowAssembleHintHand();
  void OnLetterDragBegan(DraggableLetter& letter);
  // A touch on a tile says its letters.
  void SayTile(const DraggableLetter& letter);
  // The round's prompt, then the letter hand for a child who still waits.
  void PlayRoundPrompt(const std::string& voice);
  void OnPartDragBegan(RocketPart& part);
  void FinalizeTask();
  void BlastOffAndShowAchievementIfNeed();
  void VoiceInformAndRestartAgain();
  void CancelAllAnimations();
  void GoBackToMenu(const std::string& why);

  std::unique_ptr<RepeatHint> _repeatLettersHintHand;
  engine::Handle<DraggableLetter> _tutorialLetter;
  std::unique_ptr<RepeatHint> _repeatAssembleHintHand;
  engine::Handle<RocketPart> _tutorialPart;
  bool _ready = false;
  bool _handOverDue = false;
  bool _refused = false;
};
