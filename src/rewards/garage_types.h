#pragma once
namespace engine {
class TypeRegistry;
}

// The garage page.
void RegisterGarageTypes(engine::TypeRegistry& registry);
