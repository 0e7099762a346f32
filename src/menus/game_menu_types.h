#pragma once
// Registers the game menu's fields (call once at start-up, before loading scenes).
namespace engine {
class TypeRegistry;
}
void RegisterGameMenuTypes(engine::TypeRegistry& registry);
