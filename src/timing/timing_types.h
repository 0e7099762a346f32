#pragma once
// Registers the timer, the storyboard and the easing modes with the field registry, so scenes can
// place timers and set their fields by name. Call once at start-up, before loading scenes.
namespace engine {
class TypeRegistry;
}

void RegisterTimingTypes(engine::TypeRegistry& registry);
