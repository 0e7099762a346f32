#pragma once
// The settings controls, their list and the language choice in the field registry.
#include "engine/serialize/type_registry.h"

void RegisterSettingsTypes(engine::TypeRegistry& registry);
