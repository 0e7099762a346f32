#pragma once
// The composition root: the one place that knows every layer. It lists the activities, registers
// every component type the scene files may name, and builds the game's scene for the host.
namespace engine {
class Scene;
class TypeRegistry;
struct HostOptions;
}  // namespace engine
class ActivityRegistry;

// Every activity of the game, one line each.
void RegisterActivities(ActivityRegistry& activities);

// The framework's, the game's, every activity's and the demos' component types, and the game's
// activities (once per process). Safe to call again.
void RegisterGameTypes(engine::TypeRegistry& registry);

// Builds the game's scene from its scene file, once the host has made the engine's systems.
bool BuildGameScene(engine::Scene& scene, const engine::HostOptions& options);
