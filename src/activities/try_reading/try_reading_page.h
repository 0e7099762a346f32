#pragma once
// The try-reading activity. For each animal the child first reads its name, spelled by letter
// tiles on the skateboard, and taps its head among four in the corners; then the animal rides in
// and the child gives it the helmet captioned with its name; it rides off wearing it and the next
// animal comes. Each of the two steps is a level; two animals make a reward cycle. A wrong answer
// says "try again" and vibrates. A child who touches nothing is shown the letters (heads) or the
// animal to listen to (helmets) by a hand and a voice, a few times; a touch re-arms the wait.
//
// The steps run as routines of the page, so leaving stops them; leaving also ends every fade and
// ride, the hint and the hand, and the next visit starts the animal again at its heads. A scene or
// tasks manager that cannot be played refuses the activity: logged, and back to the page before.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "activities/common/list_words.h"
#include "activities/common/repeat_hint.h"
#include "activities/common/rewardable_page_base.h"
#include "activities/try_reading/heads_layout.h"
#include "activities/try_reading/helmets_layout.h"
#include "activities/try_reading/try_reading_tasks_manager.h"
#include "engine/handle.h"
#include "engine/routine.h"
#include "timing/dispatcher_timer.h"
#include "ui_kit/tap_hand_hint.h"

namespace engine {
class TypeRegistry;
}
class INativePlugin;

class TryReadingPage : public RewardablePageBase {
 public:
  static constexpr int FirstIntroDelayMs = 500;
  static constexpr double FirstLettersHintSeconds = 10.0;
  static constexpr double LettersHintSeconds = 15.0;
  static constexpr double WrongAnswerHintSeconds = 10.0;
  // A touch, or a hint heard, starts this wait for the next hint.
  static constexpr double HintAgainSeconds = 10.0;
  static constexpr double HelmetsHintSeconds = 10.0;
  static constexpr int HintsMaxCount = 3;
  static constexpr double HandMovingSeconds = 1.0;
  // Where the hand comes from, beside the first tile (world units).
  static constexpr float HandOffset = 0.2f;
  static constexpr int VibrateMilliseconds = 300;
  static constexpr int NameVoiceDelayMs = 200;
  static constexpr int HelmetsIntroDelayMs = 1500;
  static constexpr double HeadStarDelaySeconds = 0.5;
  static constexpr double HelmetStarDelaySeconds = 2.0;
  static constexpr double NextAnimalSeconds = 2.0;

  const char* TypeName() const override { return "TryReadingPage"; }

  // ---- scene settings
  engine::Handle<::HeadsLayout> HeadsLayout;
  engine::Handle<::HelmetsLayout> HelmetsLayout;
  engine::Handle<::TapHandHint> TapHandHint;
  // The tasks manager by its registered name.
  std::string TasksManager = TryReadingTasksManager::Name;
  // For a host's exercise: the animal to find and the distractors.
  std::string CorrectAnswer = "pig";
  std::vector<std::string> IncorrectAnswers{"ant", "bat", "cat"};

  RewardablePageTasksManager* GetTasksManager() override { return _tasksManager.get(); }
  void SetTasksManager(std::shared_ptr<TasksManagerBase> tasksManager) override;
  int GetRoundCount() override { return _tasksManager ? _tasksManager->RoundCount() : 0; }
  TryReadingTasksManager* Manager() const { return _tasksManager.get(); }

  void InitPage() override;
  void SetServiceButtons() override;
  void OnNavigatedTo(const PageArgs& arg) override;
  void OnNavigatedToCompleted() override;
  void OnNavigatedFrom() override;
  // Without a workshop page in the game: logged, and back to the page that opened the activity.
  void ShowAchievement() override;

  // A half-finished animal is dropped: its heads come again.
  static int PassedLevelsOnArrival(int count) { return count - count % 2; }

  // ---- for tests
  bool IsReady() const { return _ready; }
  const std::optional<SkateAnimal>& CurrentAnimal() const { return _currentAnimal; }
  const std::vector<SkateAnimal>& CurrentTaskAnimals() const { return _currentTaskAnimals; }
  int CurrentTaskIndex() const { return _currentTaskIndex; }
  RepeatHint* LettersHint() const { return _lettersHint.get(); }
  RepeatHint* HelmetsHint() const { return _helmetsHint.get(); }
  // A step's sequence (a fade, a ride, the pause before the next animal) is running.
  bool SequenceRunning() const;

  static void RegisterType(engine::TypeRegistry& registry);

 protected:
  void OnUpdate() override;

 private:
  bool CheckScene() const;
  void ShowNextTask();
  void ShowHeadsActivity();
  void StartLettersHint(double seconds);
  void StopLettersHint();
  TimeSpan ShowLettersHint();
  TimeSpan ShowHelmetsHint();
  void OnHeadClicked(engine::Component* sender);
  void OnHelmetClicked(engine::Component* sender);
  void SignalWrongAnswer();
  void BlockAllTouches(bool value);
  void StartSequence(engine::Routine routine);
  engine::Routine HeadsAnswered();
  engine::Routine HelmetAnswered();
  // Fades the layout's corners out with touches blocked; false when the fade was cut short.
  engine::Routine FadeOutCorners(TryReadingLayout& layout, std::shared_ptr<bool> completed);
  void ShowHelmetsActivity();
  void FinalizeTask(bool handOverDue);
  void GoBackToMenu(const std::string& why);

  std::shared_ptr<TryReadingTasksManager> _tasksManager;
  std::unique_ptr<RepeatHint> _lettersHint;
  std::unique_ptr<RepeatHint> _helmetsHint;
  std::optional<SkateAnimal> _currentAnimal;
  std::vector<SkateAnimal> _currentTaskAnimals;
  int _currentTaskIndex = 0;
  bool _isFirstHeadsRun = true;
  bool _isFirstHelmetsRun = true;
  INativePlugin* _nativePlugin = nullptr;
  engine::RoutineId _sequence = 0;
  bool _ready = false;
  bool _refused = false;
};
