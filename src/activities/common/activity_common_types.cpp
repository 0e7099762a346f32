#include "activities/common/activity_common_types.h"

#include "activities/common/draggable_object.h"
#include "engine/serialize/type_registry.h"

void RegisterActivityCommonTypes(engine::TypeRegistry& registry) { DraggableObject::RegisterType(registry); }
