#pragma once
// How a page receives the tasks manager it runs with.
#include <memory>

class TasksManagerBase;

class IModule {
 public:
  virtual ~IModule() = default;
  virtual void SetTasksManager(std::shared_ptr<TasksManagerBase> tasksManager) = 0;
};
