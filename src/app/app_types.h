#pragma once
namespace engine {
class TypeRegistry;
}
// The application shell's component types (entry point, pages, splash and loading screens).
void RegisterAppTypes(engine::TypeRegistry& registry);
