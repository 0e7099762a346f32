#pragma once
// The page of an activity that is not built yet: the mascot says it is coming soon, and back
// returns to the game menu. It is an activity page all the same (its reward part, the debug "Win"
// button), so a toy can still be finished while some activities are missing.
#include <memory>
#include <string>

#include "activities/common/rewardable_page_base.h"
#include "activities/common/rewardable_page_tasks_manager.h"

namespace engine {
class TypeRegistry;
}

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

  // The activity this page stands in for, by its name in the rewards relations.
  std::string Activity;

  RewardablePageTasksManager* GetTasksManager() override { return _tasksManager.get(); }
  void SetTasksManager(std::shared_ptr<TasksManagerBase> tasksManager) override;
  int GetRoundCount() override { return _tasksManager->RoundCount(); }
  std::string ActivityType() const override { return Activity; }

  void OnNavigatedToCompleted() override;
  void OnNavigatedFrom() override;

  static void RegisterType(engine::TypeRegistry& registry);

 private:
  std::shared_ptr<RewardablePageTasksManager> _tasksManager = std::make_shared<ComingSoonTasksManager>();
};
