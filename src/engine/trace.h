#pragma once
// The run trace: one line per notable event (a page navigation, a sound played) with the game
// time, on stdout. Off unless the host turns it on (--trace).
#include <string>

namespace engine {

class Trace {
 public:
  static bool Enabled() { return _enabled; }
  static void SetEnabled(bool on) { _enabled = on; }
  // "[12.345] text", stamped with the current scene's game time.
  static void Line(const std::string& text);

 private:
  static inline bool _enabled = false;
};

}  // namespace engine
