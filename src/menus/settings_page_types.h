#pragma once
// The settings page with the kit it is built from (controls, list, localization).
#include "engine/serialize/type_registry.h"

void RegisterSettingsPageTypes(engine::TypeRegistry& registry);
