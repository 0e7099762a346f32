#pragma once
// A process-wide counter that orders drawables created earlier before later ones when their sort
// keys tie (stable, independent of where they sit in the tree).
#include <cstdint>

namespace engine {
uint64_t NextCreationIndex();
}
