#pragma once
// The smallest activity there can be, built the way every activity of the game is: one folder,
// one registration function, nothing shared changed. Its page counts one level per tap of its
// button, three to a cycle.
#include <memory>
#include <string>

#include "activities/common/rewardable_page_base.h"
#include "activities/common/rewardable_page_tasks_manager.h"

class ActivityRegistry;
struct ActivityServices;

class TinyTasksManager : public RewardablePageTasksManager {
 public:
  static constexpr const char* Name = "TinyTasksManager";
  int RoundCount() override { return 3; }
  int GetPassedLevelsCount() override { return _stored; }
  void SavePassedLevelsCount(int levelsCount) override { _stored = levelsCount; }

 private:
  int _stored = 0;
};

class TinyPage : public RewardablePageBase {
 public:
  const char* TypeName() const override { return "TinyPage"; }

  // The registered name of the tasks manager to use.
  std::string TasksManager = TinyTasksManager::Name;

  RewardablePageTasksManager* GetTasksManager() override { return _tasksManager.get(); }
  void SetTasksManager(std::shared_ptr<TasksManagerBase> tasksManager) override;
  int GetRoundCount() override { return _tasksManager ? _tasksManager->RoundCount() : 0; }

  // What the application handed the activity at start-up.
  static ActivityServices& Services();

 protected:
  void OnCreate() override;

 private:
  std::shared_ptr<RewardablePageTasksManager> _tasksManager;
};

void RegisterTinyActivity(ActivityRegistry& activities);
