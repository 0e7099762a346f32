#pragma once
// Registers the buttons' and banners' fields (call once at start-up, before loading scenes).
namespace engine {
class TypeRegistry;
}
void RegisterButtonTypes(engine::TypeRegistry& registry);
