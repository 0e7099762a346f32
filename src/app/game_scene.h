#pragma once
// Builds the game's scene from its scene file, once the host has made the engine's systems.
namespace engine {
class Scene;
struct HostOptions;
}  // namespace engine

bool BuildGameScene(engine::Scene& scene, const engine::HostOptions& options);
