/*
 * Passes one type registry to the draggable object and then to the rewardable page base for
 * registration.
 */
#include "activities/common/activity_common_types.h"

#include "activities/common/draggable_object.h"
#include "activities/common/rewardable_page_base.h"
#include "engine/serialize/type_registry.h"

void RegisterActivityCommonTypes(engine::TypeRegistry& registry) {
  DraggableObject::RegisterType(registry);
  RewardablePageBase::RegisterType(registry);
}
