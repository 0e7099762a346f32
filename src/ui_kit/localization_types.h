#pragma once
// The application's language and the per-language values of components in the field registry.
#include "engine/serialize/type_registry.h"

void RegisterLocalizationTypes(engine::TypeRegistry& registry);
