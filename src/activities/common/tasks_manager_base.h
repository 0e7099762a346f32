#pragma once
// What an activity page asks of its tasks manager: a plain object (a data asset referenced by
// its page, configured once) that decides what a task is and how the page's buttons behave.
// The host-side points (InitRepeatAssignmentButton, InitHomeButton, CompleteExercise) do nothing
// unless a host application that runs the activity as an exercise is attached (ExerciseHost).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/handle.h"
#include "ui_kit/layout_enums.h"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine
class NavigationControl;

// The host application's side of an activity run as one of its exercises.
class IExerciseHost {
 public:
  virtual ~IExerciseHost() = default;
  virtual void InitRepeatAssignmentButton(const std::function<void()>& action, engine::Scene* scene,
                                          Position buttonPosition) = 0;
  virtual void InitHomeButton(engine::Scene* scene, Position buttonPosition) = 0;
  virtual void CompleteExercise() = 0;
};

class TasksManagerBase {
 public:
  using Factory = std::function<std::shared_ptr<TasksManagerBase>()>;

  virtual ~TasksManagerBase() = default;

  // The page the manager serves; set on the page's first arrival.
  engine::Handle<NavigationControl> PageBase;
  // Empty in the game itself.
  std::shared_ptr<IExerciseHost> ExerciseHost;

  virtual void SetRepeatAssignmentButton(engine::SceneObject* existingButton, const std::function<void()>& action,
                                         engine::Scene* scene, Position buttonPosition) {}
  virtual void SetRepeatAssignmentInteractable(bool interactable) {}
  virtual void SetNavigationButtons(const std::vector<engine::SceneObject*>& navigationButtons, engine::Scene* scene,
                                    Position homeButtonPosition) {}
  virtual void OnGameFinish() {}
  virtual void SetPageBase(NavigationControl* pageBase);

  void InitRepeatAssignmentButton(const std::function<void()>& action, engine::Scene* scene, Position buttonPosition);
  void InitHomeButton(engine::Scene* scene, Position buttonPosition);
  void CompleteExercise();

  // ---- managers by name, so that a scene can say which one a page uses
  // Registering a name twice keeps the first and logs.
  static void Register(const std::string& name, Factory factory);
  // A new manager of that name; null (logged) for an unknown name.
  static std::shared_ptr<TasksManagerBase> Create(const std::string& name);
  static bool IsRegistered(const std::string& name);
};
