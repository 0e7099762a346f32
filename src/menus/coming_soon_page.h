#pragma once
// The page of an activity that is not built yet: the mascot talks while he says it is coming
// soon, then points at the back arrow while a hand taps it, and back returns to the game menu. It
// is an activity page all the same (its reward part, the debug "Win" button), so a toy can still
// be finished while some activities are missing.
#include <memory>
#include <string>

#include "activities/common/rewardable_page_base.h"
#include "activities/common/rewardable_page_tasks_manager.h"
#include "engine/handle.h"
#include "engine/routine.h"

namespace engine {
class Animator;
class SceneObject;
class TypeRegistry;
}  // namespace engine
class TapHandHint;

// Three levels per cycle, counted in memory only: nothing is played here.
class ComingSoonTasksManager : public RewardablePageTasksManager {
 public:
  int RoundCount() override { return 3; }
  int GetPassedLevelsCount() override { return _stored; }
  void SavePassedLevelsCount(int levelsCount) override { _stored = levelsCount; }

 private:
  int _stored = 0;
};

class ComingSoonPage : public RewardablePageBase {
 public:
  const char* TypeName() const override { return "ComingSoonPage"; }

  // The bools of Gusto's controller: the talking clip, then the pointing one.
  static constexpr const char* TalkingParameter = "Talking";
  static constexpr const char* PointingParameter = "Pointing";
  // The hand comes in from below right of the arrow, in world units.
  static constexpr float HintOffset = 0.2f;
  static constexpr float HintMoveSeconds = 0.5f;
  // A child who has not found the arrow is shown it again, a few times.
  static constexpr float HintRepeatSeconds = 6.0f;
  static constexpr int HintShows = 3;

  // The activity this page stands in for, by its name in the rewards relations.
  std::string Activity;
  engine::Handle<engine::Animator> GustoAnimator;
  engine::Handle<engine::SceneObject> BackButton;
  engine::Handle<::TapHandHint> TapHandHint;

  RewardablePageTasksManager* GetTasksManager() override { return _tasksManager.get(); }
  void SetTasksManager(std::shared_ptr<TasksManagerBase> tasksManager) override;
  int GetRoundCount() override { return _tasksManager->RoundCount(); }
  std::string ActivityType() const override { return Activity; }

  void OnNavigatedToCompleted() override;
  void OnNavigatedFrom() override;

  static void RegisterType(engine::TypeRegistry& registry);

 private:
  engine::Routine SayAndPoint();
  void ShowBackHint();
  void SetGusto(bool talking, bool pointing);
  void StopSaying();

  engine::RoutineId _sayRoutine = 0;
  std::shared_ptr<RewardablePageTasksManager> _tasksManager = std::make_shared<ComingSoonTasksManager>();
};
