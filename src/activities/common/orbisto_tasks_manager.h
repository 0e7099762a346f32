#pragma once
// The shape every exercise variant of an activity's manager shares: the activity run inside a
// host application. Levels count on every visit but are never stored, the page's own navigation
// buttons give way to the host's home button, and a finished cycle goes to the host
// (CompleteExercise) instead of the workshop.
//
//   class OrbistoRocketTasksManager : public OrbistoTasksManager<RocketTasksManager> { ... };
//
// Variants that show the progress bar (the baseball ones) pass ShowProgressBar = true.
#include <functional>
#include <vector>

#include "engine/scene_object.h"
#include "ui_kit/layout_enums.h"

template <class DefaultManager, bool ShowProgressBar = false>
class OrbistoTasksManager : public DefaultManager {
 public:
  bool NeedTrackProgress() override { return true; }
  bool NeedShowProgressBar() override { return ShowProgressBar; }
  bool CanShowAchievement() override { return true; }
  int GetPassedLevelsCount() override { return 0; }
  void SavePassedLevelsCount(int) override {}
  void OnGameFinish() override { this->CompleteExercise(); }

  void SetNavigationButtons(const std::vector<engine::SceneObject*>& navigationButtons, engine::Scene* scene,
                            Position homeButtonPosition) override {
    for (engine::SceneObject* button : navigationButtons)
      if (button) button->SetActive(false);
    this->InitHomeButton(scene, homeButtonPosition);
  }
  void SetRepeatAssignmentButton(engine::SceneObject* existingButton, const std::function<void()>& action,
                                 engine::Scene* scene, Position buttonPosition) override {
    this->InitRepeatAssignmentButton(action, scene, buttonPosition);
  }
};
