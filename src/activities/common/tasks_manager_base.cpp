/*
 * Forwards a tasks manager's host-side requests to ExerciseHost, when there is one, and keeps the
 * registry that makes managers by name. Register must have run for a name before Create can find
 * it. The registry holds factories and not managers, so Create runs the factory on each call.
 */
#include "activities/common/tasks_manager_base.h"

#include <map>

#include "app/navigation_control.h"
#include "engine/log.h"

namespace {
// A function-local static is built at its first use, so registration works even from another
// file's static initialisation, whatever the order.
std::map<std::string, TasksManagerBase::Factory>& Factories() {
  static std::map<std::string, TasksManagerBase::Factory> factories;
  return factories;
}
}  // namespace

void TasksManagerBase::SetPageBase(NavigationControl* pageBase) { PageBase = pageBase; }

void TasksManagerBase::InitRepeatAssignmentButton(const std::function<void()>& action, engine::Scene* scene,
                                                  Position buttonPosition) {
  if (ExerciseHost) ExerciseHost->InitRepeatAssignmentButton(action, scene, buttonPosition);
}

void TasksManagerBase::InitHomeButton(engine::Scene* scene, Position buttonPosition) {
  if (ExerciseHost) ExerciseHost->InitHomeButton(scene, buttonPosition);
}

void TasksManagerBase::CompleteExercise() {
  if (ExerciseHost) ExerciseHost->CompleteExercise();
}

void TasksManagerBase::Register(const std::string& name, Factory factory) {
  if (!factory) {
    engine::LogError("TasksManagerBase: Register " + name + " without a factory");
    return;
  }
  // emplace leaves an existing entry untouched and reports false in second, which is how a
  // repeated name is noticed.
  if (!Factories().emplace(name, std::move(factory)).second)
    engine::LogError("TasksManagerBase: " + name + " is already registered");
}

std::shared_ptr<TasksManagerBase> TasksManagerBase::Create(const std::string& name) {
  auto it = Factories().find(name);
  if (it == Factories().end()) {
    engine::LogError("TasksManagerBase: unknown tasks manager " + name);
    return nullptr;
  }
  // Only an unknown name is logged here; if the factory itself returns null, the caller gets that
  // null without a message.
  return it->second();
}

bool TasksManagerBase::IsRegistered(const std::string& name) { return Factories().count(name) > 0; }
