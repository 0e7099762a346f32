/*
 * Increments before returning, so the first index is 1.
 */
#include "engine/render/creation_index.h"

namespace engine {
uint64_t NextCreationIndex() {
  static uint64_t next = 0;
  return ++next;
}
}  // namespace engine
