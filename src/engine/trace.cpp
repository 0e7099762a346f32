/*
 * Prints enabled trace lines, stamped 0.000 without a current scene, flushing each one
 * immediately.
 */
#include "engine/trace.h"

#include <cstdio>

#include "engine/scene.h"

namespace engine {

void Trace::Line(const std::string& text) {
  if (!_enabled) return;
  const Scene* s = Scene::Current();
  std::printf("[%.3f] %s\n", s ? s->Time().time : 0.0, text.c_str());
  std::fflush(stdout);
}

}  // namespace engine
