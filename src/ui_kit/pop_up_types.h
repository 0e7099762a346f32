#pragma once
namespace engine {
class TypeRegistry;
}
// The popups and their parts, by their scene names; after the button types.
void RegisterPopUpTypes(engine::TypeRegistry& registry);
