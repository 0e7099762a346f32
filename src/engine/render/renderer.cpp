/*
 * Gives each renderer its creation index, the final tie-breaker in draw order.
 */
#include "engine/render/renderer.h"

#include "engine/render/creation_index.h"

namespace engine {
Renderer::Renderer() : _creationIndex(NextCreationIndex()) {}
}  // namespace engine
