/*
 * Tracks the current mode as a type and its position in Modes, where -1 means the type is not
 * listed.
 */
#include "activities/learn_to_blend/mode.h"

const Mode* Mode::CurrentMode() {
  if (_currentIndex < 0 || _currentIndex >= static_cast<int>(Modes.size())) return nullptr;
  return &Modes[static_cast<size_t>(_currentIndex)];
}

void Mode::SetCurrentModeType(ModeType type) {
  _currentModeType = type;
  _currentIndex = -1;
  for (size_t i = 0; i < Modes.size(); ++i)
    if (Modes[i].Type == type) {
      _currentIndex = static_cast<int>(i);
      break;
    }
}

const Mode* Mode::NextMode(bool enableCycle) {
  if (Modes.empty()) return nullptr;
  // From -1 this gives entry 0, so with no current mode the next is the first.
  const size_t next = static_cast<size_t>(_currentIndex + 1);
  if (next < Modes.size()) return &Modes[next];
  return enableCycle ? &Modes.front() : nullptr;
}

ModeType Mode::ForPassedLevels(int passedLevels) {
  constexpr int modesCount = 3;
  // Clamped because % keeps the sign: -1 would give -1, which is no mode. A count of 7 gives 1.
  if (passedLevels < 0) passedLevels = 0;
  return static_cast<ModeType>(passedLevels % modesCount);
}

const char* Mode::Name(ModeType type) {
  switch (type) {
    case ModeType::Cane:
      return "Cane";
    case ModeType::Sneakers:
      return "Sneakers";
    case ModeType::Skateboard:
      return "Skateboard";
  }
  return "?";
}
