#pragma once
// Registers the scrolling strip's components (call once at start-up, before loading scenes).
namespace engine {
class TypeRegistry;
}
void RegisterStripTypes(engine::TypeRegistry& registry);
