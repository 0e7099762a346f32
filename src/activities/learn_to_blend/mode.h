#pragma once
// Gusto's three ways across the bridge, slowest first: with a cane and in sneakers every tile says
// its sound as he reaches it; on the skateboard the tiles light silently and the word is said
// blended. The page builds the list once; the current mode follows the stored level count.
#include <functional>
#include <string>
#include <vector>

enum class ModeType : int { Cane = 0, Sneakers = 1, Skateboard = 2 };

struct Mode {
  ModeType Type = ModeType::Cane;
  // The effect played while Gusto moves (relative to the effects folder).
  std::string SoundEffectOnMoving;
  bool IsAudioClipLooped = false;
  // After a crossing, while the tutorial is not finished.
  std::function<void()> BridgeCrossedAction;
  // When Gusto, waiting on the far side, is tapped while the tutorial is not finished.
  std::function<void()> TutorialAfterGustoPressedAction;
  bool SayLettersSeparated = true;
  // Gusto's animator bool set while he moves.
  std::string AnimationName;
  int AnimationDuration = 0;  // milliseconds

  static inline std::vector<Mode> Modes;

  // The first mode of Modes with that type; null when there is none.
  static const Mode* CurrentMode();
  static ModeType CurrentModeType() { return _currentModeType; }
  static void SetCurrentModeType(ModeType type);
  // The mode after the current one; at the end the first one when enableCycle, else null.
  static const Mode* NextMode(bool enableCycle);
  // The mode a stored level count leads to: its remainder by the number of modes, never negative
  // (a negative count counts as 0).
  static ModeType ForPassedLevels(int passedLevels);
  static const char* Name(ModeType type);

 private:
  static inline ModeType _currentModeType = ModeType::Cane;
  static inline int _currentIndex = -1;
};
