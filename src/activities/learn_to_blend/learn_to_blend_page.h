#pragma once
// The blending activity: Gusto crosses a bridge of three letter tiles three times per word, each
// time the child taps him (with a cane, in sneakers, on a skateboard), the tiles sounding the
// letters ever faster until the skateboard run says the word blended; then a plane brings the
// word's picture and says it, and tapped it flies off and the next word comes. Every crossing is a
// level; a cycle's levels give the toy part. The first run of the three modes is a tutorial with
// its own voices. A child who waits for Gusto is shown the hand on him and asked to tap him, a few
// times; a touch re-arms the wait.
//
// The mode follows the stored level count, whichever tasks manager runs; the word index and the
// tutorial flag are stored by the page. When the scene or the word list cannot be used the page
// refuses the activity (back to the page that opened it).
#include <memory>
#include <string>
#include <vector>

#include "activities/common/repeat_hint.h"
#include "activities/common/rewardable_page_base.h"
#include "activities/learn_to_blend/airplane.h"
#include "activities/learn_to_blend/learn_to_blend_tasks_manager.h"
#include "activities/learn_to_blend/letter.h"
#include "activities/learn_to_blend/mode.h"
#include "activities/learn_to_blend/turtle.h"
#include "engine/handle.h"
#include "engine/routine.h"
#include "ui_kit/tap_hand_hint.h"

namespace engine {
class TypeRegistry;
}

class LearnToBlendPage : public RewardablePageBase {
 public:
  static constexpr double TutorialHintFirstSeconds = 9.0;
  static constexpr double HintRegularSeconds = 8.0;
  static constexpr double LaterVisitHintSeconds = 1.0;
  static constexpr double AfterCrossingHintSeconds = 2.0;
  static constexpr double TutorialStepHintSeconds = 10.0;
  static constexpr double WhisperSeconds = 1.5;
  // The hand and "tap me" for a child who waits, this many times after each start or touch.
  static constexpr int HintsMaxCount = 3;
  // The hand comes from below left of Gusto's middle (world units above his feet).
  static constexpr float HandAboveFeet = 0.4f;
  static constexpr float HandApproach = 0.15f;
  static constexpr double HandMovingSeconds = 0.3;

  const char* TypeName() const override { return "LearnToBlendPage"; }

  // ---- scene settings
  engine::Handle<::Turtle> Turtle;
  engine::Handle<::Airplane> Airplane;
  std::vector<engine::Handle<Letter>> Letters;
  // The moving effects of the three modes (relative to the effects folder).
  std::string WalkWithoutShoesSound = "act1/walk_cane";
  std::string WalkInShoesSound = "act1/walk_sneakers";
  std::string ScateboardingSound = "act1/skateboard";
  // The tasks manager by its registered name.
  std::string TasksManagerName = LearnToBlendTasksManager::Name;
  // For the host's exercise: the words to cross.
  std::vector<std::string> ExerciseWords;
  engine::Handle<TapHandHint> HandHint;

  // A crossing or the plane runs: a tap on Gusto only stops the hints.
  bool IsAnimate = false;
  std::shared_ptr<LearnToBlendTasksManager> TasksManager;

  RewardablePageTasksManager* GetTasksManager() override { return TasksManager.get(); }
  void SetTasksManager(std::shared_ptr<TasksManagerBase> tasksManager) override;
  int GetRoundCount() override { return TasksManager ? TasksManager->RoundCount() : 0; }

  void InitPage() override;
  void OnNavigatedTo(const PageArgs& arg) override;
  void OnNavigatedToCompleted() override;
  void OnNavigatedFrom() override;
  // Without a workshop page in the game: logged, and back to the page that opened the activity.
  void ShowAchievement() override;

  void OnPressTurtle();
  // Ends the running sequence's lock: Gusto and the tiles answer again.
  void SetInteractability();

  bool IsReady() const { return _ready; }
  int CurrentTaskIndex() const { return _currentTaskIndex; }
  RepeatHint* TapOnGustoHint() const { return _tapOnGustoCombineHint.get(); }
  // A hint waiting to show the hand once (the whisper after a slow crossing).
  bool TapOnGustoHintWaiting() const;

  static void RegisterType(engine::TypeRegistry& registry);

 protected:
  void OnUpdate() override;

 private:
  bool CheckScene() const;
  void InitializeModes();
  void PrepareTurtle(ModeType type);
  void DrawCurrentTask();
  void PlayTutorial();
  void PraiseAndHints();
  void IntroduceMode(const char* voice);
  // voiceFirst: false when a line asking for the tap has just been said; the hints after it speak.
  void ShowRepeatTapOnGustoHint(TimeSpan delay, bool voiceFirst = true);
  TimeSpan ShowRepeatedHint();
  void ShowTapOnGustoHint(TimeSpan delay, bool playVoice, const std::string& voiceName);
  void ShowTapOnGustoHintWhispers(TimeSpan delay) { ShowTapOnGustoHint(delay, true, WhisperVoice); }
  engine::Routine TapOnGustoAfter(TimeSpan delay, bool playVoice, std::string voiceName);
  void ShowHandOnGusto();
  void StopAllHints();
  void AfterGustoCrossedBridge();
  void AfterPlaneLeft(bool achievementDue);
  void NextTask();
  void SetLettersTouchable(bool touchable);
  bool TutorialIsFinished() const;
  void GoBackToMenu(const std::string& why);

  static constexpr const char* WhisperVoice = "act1/hint_tapOnGustoSilent";

  std::unique_ptr<RepeatHint> _tapOnGustoCombineHint;
  engine::RoutineId _tapOnGustoHintRoutine = 0;
  bool _hintVoiceDue = true;
  int _currentTaskIndex = 0;
  // The tutorial flag as it was when the running crossing began.
  bool _tutorialFinishedBeforeCrossing = false;
  bool _ready = false;
  bool _refused = false;
};
