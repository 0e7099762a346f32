#include "engine/anim/component_field_access.h"

namespace engine {
namespace {
ComponentFieldAccess* g_access = nullptr;
}

ComponentFieldAccess* GetComponentFieldAccess() { return g_access; }
void SetComponentFieldAccess(ComponentFieldAccess* access) { g_access = access; }

}  // namespace engine
