#pragma once
// A minimal activity on the shared page base: drag one thing onto its place. Each drop on the
// place is a finished level; a hand taps the thing until the child drags it. It poses as one of
// the real activities (PosesAs) to give that activity's part of the toy.
#include <memory>
#include <string>

#include "activities/common/draggable_class.h"
#include "activities/common/repeat_hint.h"
#include "activities/common/rewardable_page_base.h"
#include "activities/common/rewardable_page_tasks_manager.h"
#include "engine/handle.h"
#include "ui_kit/tap_hand_hint.h"

namespace engine {
class TypeRegistry;
}

// Follows the finger; raises Dropped when the finger that dragged it lets go.
class DemoDraggable : public DraggableClass<DemoDraggable> {
 public:
  const char* TypeName() const override { return "DemoDraggable"; }
  engine::Event<engine::Component*> Dropped;

 protected:
  void OnPress(bool pressed) override;
  void OnDrag(glm::vec2 delta) override;
};

// Three levels per cycle, counted in memory only.
class DemoActivityTasksManager : public RewardablePageTasksManager {
 public:
  static constexpr const char* Name = "DemoActivityTasksManager";
  int RoundCount() override { return 3; }
  int GetPassedLevelsCount() override { return _stored; }
  void SavePassedLevelsCount(int levelsCount) override { _stored = levelsCount; }

 private:
  int _stored = 0;
};

class DemoActivityPage : public RewardablePageBase {
 public:
  const char* TypeName() const override { return "DemoActivityPage"; }

  // ---- scene settings
  engine::Handle<DemoDraggable> Draggable;
  engine::Handle<engine::SceneObject> Place;
  engine::Handle<::TapHandHint> TapHandHint;
  std::string PosesAs = "RocketPage";
  // Picks the first catalogue toy when none is being built, so that the star row shows.
  bool ChooseToyWhenNone = true;
  float HintFirstSeconds = 2.0f;
  float HintRegularSeconds = 6.0f;
  int HintMaxRepeatCount = 3;
  // How near the place (UI units) a drop counts.
  float PlaceRadius = 160.0f;

  RewardablePageTasksManager* GetTasksManager() override { return _tasksManager.get(); }
  void SetTasksManager(std::shared_ptr<TasksManagerBase> tasksManager) override;
  int GetRoundCount() override { return _tasksManager ? _tasksManager->RoundCount() : 0; }
  std::string ActivityType() const override { return PosesAs; }

  void InitPage() override;
  void OnNavigatedTo(const PageArgs& arg) override;
  void OnNavigatedToCompleted() override;
  void OnNavigatedFrom() override;

  static void RegisterType(engine::TypeRegistry& registry);

 protected:
  void OnCreate() override;

 private:
  void OnDropped();
  void StartRound();
  TimeSpan PlayHint();

  std::shared_ptr<RewardablePageTasksManager> _tasksManager;
  std::unique_ptr<RepeatHint> _hint;
  glm::vec3 _startPosition{0.0f};
  bool _busy = false;
};
