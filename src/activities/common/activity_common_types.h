#pragma once
// The shared activity components in the field registry. Called once at start-up.
namespace engine {
class TypeRegistry;
}

void RegisterActivityCommonTypes(engine::TypeRegistry& registry);
