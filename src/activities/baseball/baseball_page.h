#pragma once
// Word baseball: Gusto walks in with his bat, a voice asks for a word and balls carrying words are
// pitched at him, zero to three wrong ones before each right one. The child holds Gusto to swing
// the bat out and lets go to pull it back. The asked word flies off, the crowd cheers, the
// scoreboard counts and the next word is asked; a wrong word drops, a try-again voice plays and
// the word is asked again; a missed ball leaves and the next one comes at once. A child who touches
// nothing hears the word asked again and sees the hand on Gusto as the right ball comes, a few
// times; a touch re-arms the wait. Once those reminders are over, the machine keeps the next ball
// until the child touches the screen again. Every RoundCount right hits hand a toy part to the
// workshop.
//
// Leaving keeps the round: the next visit skips the walk, asks the same word again and pitches
// on. When the scene or the tasks manager cannot play, the page refuses the activity (back to the
// page that opened it).
#include <memory>
#include <string>
#include <vector>

#include "activities/baseball/ball_2d.h"
#include "activities/baseball/balls_generator.h"
#include "activities/baseball/baseball_gusto.h"
#include "activities/baseball/baseball_tasks_manager.h"
#include "activities/baseball/orbisto_baseball_tasks_manager.h"
#include "activities/common/repeat_hint.h"
#include "activities/common/rewardable_page_base.h"
#include "app/ui_button_simple_base.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "engine/routine.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_sprite.h"
#include "ui_kit/tap_hand_hint.h"

namespace engine {
class TypeRegistry;
}

class BaseballPage : public RewardablePageBase {
 public:
  static constexpr double WalkSeconds = 2.5;
  static constexpr double RequestAfterIntroSeconds = 0.5;
  static constexpr double ReminderAfterWrongHitSeconds = 1.6;
  static constexpr double CheeringDelaySeconds = 0.3;
  static constexpr double NextRequestSeconds = 1.0;
  // The wait for a swing before the word is asked again, and between the reminders after it.
  static constexpr double WaitHintSeconds = 8.0;
  static constexpr int WaitHintsMaxCount = 3;
  static constexpr const char* RepeatActiveSprite = "button_repeat";
  static constexpr const char* RepeatInactiveSprite = "button_repeat_inactive";
  static constexpr const char* BlockerName = "RepeatAssignmentBlocker";

  const char* TypeName() const override { return "BaseballPage"; }

  // ---- scene settings
  engine::Handle<::BallsGenerator> BallsGenerator;
  engine::Handle<BaseballGusto> Gusto;
  engine::Handle<engine::UiLabel> ScoreboardLabel;
  engine::Handle<engine::UiSprite> RepeatButton;
  engine::Handle<TapHandHint> HandHint;
  // The tasks manager by its registered name.
  std::string TasksManagerName = BaseballTasksManager::Name;
  // For the exercises: the answers (a letter; one number or word per round), the wrong answers
  // (letters and numbers), the wrong words per word, the rounds and the kind of letter voice.
  std::vector<std::string> ExerciseAnswers;
  std::vector<std::string> ExerciseWrongAnswers;
  std::vector<OrbistoBaseballWordsTasksManager::IncorrectType> ExerciseWrongWords;
  int ExerciseRounds = 0;
  ::SoundType ExerciseSoundType = ::SoundType::LetterNames;

  std::shared_ptr<BaseballTasksManager> TasksManager;

  RewardablePageTasksManager* GetTasksManager() override { return TasksManager.get(); }
  void SetTasksManager(std::shared_ptr<TasksManagerBase> tasksManager) override;
  int GetRoundCount() override { return TasksManager ? TasksManager->RoundCount() : 0; }

  void InitPage() override;
  void SetServiceButtons() override;
  void OnNavigatedTo(const PageArgs& arg) override;
  void OnNavigatedToCompleted() override;
  void OnNavigatedFrom() override;
  void OnNavigatedFromCompleted() override;
  // Without a workshop page in the game: logged, and back to the page that opened the activity.
  void ShowAchievement() override;

  // For the host's exercises: swallows touches where the host shows its own repeat button. Made
  // once, however often it is asked for.
  void BlockToolkitTouchesOnRepeatButton();
  void RepeatTask();

  bool IsReady() const { return _ready; }
  bool PlayNewRoundOnEnter() const { return _playNewRoundOnEnter; }
  bool PlayHandHint() const { return _playHandHint; }
  bool HandOverDue() const { return _handOverDue; }
  bool RepeatButtonActive() const;
  // The ball in play, if any.
  Ball2D* CurrentBall() const { return _currentBall.Get(); }
  int BallsPushed() const { return _ballsPushed; }
  // The reminders of a wait are over: no ball comes until a touch.
  bool MachineWaiting() const { return _machineWaiting; }
  RepeatHint* WaitHint() const { return _waitHint.get(); }

  // ---- the steps of play (public for tests)
  void TakeFirstBall();
  void PushBall();
  void OnBallHit(Ball2D& ball);
  void NextStep();

  static void RegisterType(engine::TypeRegistry& registry);

 protected:
  void OnUpdate() override;

 private:
  void StartWaitHint();
  TimeSpan ShowWaitHint();
  void OnBallOut();
  bool CheckScene() const;
  void SetRepeatButtonActive(bool active);
  void UpdateScoreboard();
  void TraceRequest() const;
  void GoBackToMenu(const std::string& why);
  engine::Routine ArrivalSequence(bool walkIn);
  engine::Routine WrongHitSequence();
  engine::Routine RightHitSequence();
  engine::Routine NextStepSequence();

  engine::Handle<Ball2D> _currentBall;
  engine::Handle<UIButtonSimpleBase> _repeatClick;
  engine::EventToken _repeatToken = 0;
  engine::Handle<engine::SceneObject> _blocker;
  bool _playHandHint = true;
  // The wait hint asked again: the hand shows on the next right ball.
  bool _waitHandDue = false;
  std::unique_ptr<RepeatHint> _waitHint;
  bool _playNewRoundOnEnter = true;
  bool _ready = false;
  bool _refused = false;
  bool _leaving = false;
  bool _handOverDue = false;
  bool _machineWaiting = false;
  int _ballsPushed = 0;
  int _scoreboardFontSize = 0;
};
