#pragma once
namespace engine {
class TypeRegistry;
}
// The resource components and the records of their lists, for scene files.
void RegisterResourcesTypes(engine::TypeRegistry& registry);
