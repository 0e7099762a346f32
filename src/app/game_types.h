#pragma once
namespace engine {
class TypeRegistry;
}
// Registers every component type of the game with the field registry, so scene files can build
// them. Called once at start-up, after the engine's own types.
void RegisterGameTypes(engine::TypeRegistry& registry);
