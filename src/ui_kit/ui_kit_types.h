#pragma once
// Registers the layout components' and the progress bar's fields (call once at start-up, before
// loading scenes).
namespace engine {
class TypeRegistry;
}
void RegisterUiKitTypes(engine::TypeRegistry& registry);
