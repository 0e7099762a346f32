/*
 * Registers the garage page by forwarding to the page's own RegisterType.
 */
#include "rewards/garage_types.h"

#include "engine/serialize/type_registry.h"
#include "rewards/rewards_garage_page.h"

void RegisterGarageTypes(engine::TypeRegistry& registry) { RewardsGaragePage::RegisterType(registry); }
