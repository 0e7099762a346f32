#pragma once
// Registers the menus' fields (call once at start-up, before loading scenes).
namespace engine {
class TypeRegistry;
}
void RegisterMenuTypes(engine::TypeRegistry& registry);
