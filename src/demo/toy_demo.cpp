/*
 * Finds a catalogue toy by id, copies it, installs the first InstalledParts parts on the copy and
 * draws it with the following part as the one to attach. When the view reports that part attached,
 * the handler hides the target and draws the pieces again. A missing view or unknown id is logged
 * and nothing is drawn.
 */
#include "demo/toy_demo.h"

#include <memory>

#include "engine/log.h"
#include "engine/serialize/type_registry.h"
#include "rewards/common/reward_model.h"
#include "rewards/common/rewards_data_manager.h"

void ToyDemo::OnStart() {
  Component::OnStart();
  ::Reward* view = RewardView.Get();
  if (!view) {
    engine::LogError("ToyDemo: no Reward");
    return;
  }
  std::shared_ptr<RewardModel> toy;
  for (const auto& t : RewardsDataManager::Instance().RewardsToSelect())
    if (t->Id() == ToyId) toy = t;
  if (!toy) {
    engine::LogError("ToyDemo: no toy " + ToyId + " in the catalogue");
    return;
  }
  // A copy: the demo must not change the child's toys.
  auto model = std::make_shared<RewardModel>(*toy);
  model->RemoveAllInstalledParts();
  const auto& parts = model->Parts();
  // With five parts and InstalledParts = 3, indices 0 to 2 go on here and index 3 is offered
  // below.
  for (int i = 0; i < InstalledParts && i < static_cast<int>(parts.size()); ++i)
    model->InstallPartWithId(parts[i].Id());
  // No part is left to offer, so the toy is drawn without a target and no handler is added.
  if (InstalledParts >= static_cast<int>(parts.size())) {
    view->DrawReward(model, false, "-1");
    return;
  }
  const std::string next = parts[InstalledParts].Id();
  model->InstallPartWithId(next);  // as an activity does before the workshop
  view->DrawReward(model, true, next);
  engine::Handle<::Reward> handle(view);
  view->TargetPartAttached += [handle](engine::Component*) {
    engine::Log("ToyDemo: part attached");
    if (::Reward* r = handle.Get()) {
      r->HideTargetPart();
      r->DrawPieces(std::nullopt);
    }
  };
}

void ToyDemo::RegisterType(engine::TypeRegistry& registry) {
  registry.RegisterComponent<ToyDemo>("ToyDemo")
      .Field("Reward", &ToyDemo::RewardView)
      .Field("ToyId", &ToyDemo::ToyId)
      .Field("InstalledParts", &ToyDemo::InstalledParts);
}
