#pragma once
// The toy on the workshop board: its outline, the parts it has, and the new part offered beside
// it for the child to drag into place. Parts and PlacesParts are siblings under one parent whose
// x 0 is the outline's horizontal centre and y 0 its bottom edge (the outline's pivot); each
// place is set from the part's Position so that the parts rebuild the toy over the outline.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "engine/render/texture.h"

namespace engine {
class SceneObject;
class TypeRegistry;
class UiTexture;
class Widget;
}  // namespace engine

class DispatcherTimer;
class DragAndDropObject;
class DragHandHint;
class RewardModel;

class Reward : public engine::Component {
 public:
  static constexpr float ShowTargetPartDelaySeconds = 1.0f;
  static constexpr float GrowSeconds = 1.0f;
  static constexpr float HintDelaySeconds = 9.0f;
  static constexpr float FirstHintDelaySeconds = 4.0f;
  static constexpr float HintMoveSeconds = 2.7f;

  const char* TypeName() const override { return "Reward"; }

  // The toy board; its local x scale is handed to the new part.
  engine::Handle<engine::Widget> Background;
  engine::Handle<DragHandHint> HintHand;
  engine::Handle<engine::UiTexture> Outline;
  // One per part, in the toy's part order; enough for the largest toy.
  std::vector<engine::Handle<engine::UiTexture>> Parts;
  std::vector<engine::Handle<engine::SceneObject>> PlacesParts;
  engine::Handle<DragAndDropObject> TargetPart;
  // Sender: this component.
  engine::Event<engine::Component*> TargetPartAttached;

  // Draws model; with proposeAddNewPart, every installed part but targetPartId is drawn and that
  // part is offered ShowTargetPartDelaySeconds later; otherwise the offered part is hidden.
  void DrawReward(std::shared_ptr<RewardModel> model, bool proposeAddNewPart, const std::string& targetPartId);
  // Every installed part of the shown toy but noDrawPartId (none: all of them).
  void DrawPieces(const std::optional<std::string>& noDrawPartId);
  void HideTargetPart();
  void StopHindHand();
  void UnloadTextures();

  const std::shared_ptr<RewardModel>& CurrentReward() const { return _currentReward; }
  const std::optional<std::string>& TargetPartId() const { return _targetPartId; }

  // "Images/_RewWorkshop/Reward" + toy id.
  static std::string FolderOf(const RewardModel& model);

  static void RegisterType(engine::TypeRegistry& registry);

 protected:
  virtual void OnTargetPartAttached();

  void OnCreate() override;
  void OnUpdate() override;

 private:
  void BindTargetPart();
  void DrawOutline();
  void ShowTargetPart();
  void StartHintHand(float delaySeconds);
  void PlayHintHand();
  int TargetPartIndex() const;

  std::optional<std::string> _targetPartId;
  engine::TexturePtr _targetPartTexture;
  std::shared_ptr<RewardModel> _currentReward;
  engine::Handle<DispatcherTimer> _hintHandDt;
  engine::Handle<DragAndDropObject> _subscribedTarget;
  engine::Connection _attached;
  engine::Connection _dragBegan;
  // Each DrawReward outdates the offers of earlier ones still waiting.
  int _drawCount = 0;
};
