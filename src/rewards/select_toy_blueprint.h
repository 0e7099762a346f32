#pragma once
// One toy card in the select-toy strip: the toy's blueprint, a check mark when the toy is
// finished and another when it is the one chosen. The card names its toy by RewardId and looks
// it up in the model each time, since a reset of the rewards replaces every toy object.
#include <memory>
#include <string>

#include "engine/event.h"
#include "engine/handle.h"
#include "ui_kit/strip_item.h"

namespace engine {
class SceneObject;
class TypeRegistry;
class Widget;
}  // namespace engine

class RewardModel;
class RewardsDataManager;

class SelectToyBlueprint : public StripItem {
 public:
  const char* TypeName() const override { return "SelectToyBlueprint"; }

  engine::Handle<engine::SceneObject> AssembledCheckmark;
  engine::Handle<engine::SceneObject> SelectedCheckmark;
  std::string RewardId;
  engine::Event<> Clicked;

  void DrawUnlocked();
  void DrawAsAssembled();
  void DrawAsReadyToSelect();
  void Check();
  void Uncheck();

  // The catalogue toy named by RewardId, or null (logged): a card without a toy is skipped.
  std::shared_ptr<RewardModel> FindReward(const RewardsDataManager& rewards) const;
  // The finished-toy mark from the toy's state now; false (nothing changed) for an unknown toy.
  bool UpdateCheckAndAssembleInfo(const RewardsDataManager& rewards);

  static void RegisterType(engine::TypeRegistry& registry);

 protected:
  virtual void OnClicked();

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Handle<engine::Widget> _widget;
  engine::Connection _click;
};
