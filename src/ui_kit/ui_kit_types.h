#pragma once
// Registers the interface kit's components and their fields with the field registry (once).
namespace engine {
class TypeRegistry;
}

void RegisterUiKitTypes(engine::TypeRegistry& registry);
