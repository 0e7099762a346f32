#pragma once
// The rocket activity's component types in the field registry. Called once at start-up.
namespace engine {
class TypeRegistry;
}

void RegisterRocketTypes(engine::TypeRegistry& registry);
