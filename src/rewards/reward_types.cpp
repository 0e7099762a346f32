/*
 * Registers the reward components and two of the reward pages by calling each class's own
 * RegisterType. The garage page is not among them: RegisterGarageTypes does that, so a program
 * that shows the garage needs both calls.
 */
#include "rewards/reward_types.h"

#include "engine/serialize/type_registry.h"
#include "rewards/drag_and_drop_object.h"
#include "rewards/garage_gusto.h"
#include "rewards/garage_toy.h"
#include "rewards/reward.h"
#include "rewards/rewards_select_toy_page.h"
#include "rewards/rewards_workshop_page.h"
#include "rewards/select_toy_blueprint.h"

void RegisterRewardTypes(engine::TypeRegistry& registry) {
  DragAndDropObject::RegisterType(registry);
  Reward::RegisterType(registry);
  GarageToy::RegisterType(registry);
  GarageGusto::RegisterType(registry);
  SelectToyBlueprint::RegisterType(registry);
  RewardsSelectToyPage::RegisterType(registry);
  RewardsWorkshopPage::RegisterType(registry);
}
