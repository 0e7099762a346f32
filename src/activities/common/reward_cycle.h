#pragma once
// The arithmetic of a reward cycle: c levels counted (PassedLevelsCount), L levels per cycle
// (PassedLevelsForReward). Every rewardable page decides by these, so a stored count of any
// value, and any L, gives a sane answer.
#include <climits>

struct RewardCycle {
  // The count is saved as 0 once it gets here.
  static constexpr int MaxPassedLevelsCount = INT_MAX;

  // c > 0 and a multiple of L. L = 0 never finishes a cycle (nor does a negative L).
  static constexpr bool IsFinished(int c, int l) { return l > 0 && c > 0 && c % l == 0; }

  // The star row's fill: 1 for a finished cycle, else the part of the cycle done, in [0, 1).
  static constexpr float Progress(int c, int l) {
    if (IsFinished(c, l)) return 1.0f;
    if (l <= 0 || c <= 0) return 0.0f;
    return static_cast<float>(c % l) / static_cast<float>(l);
  }

  // The count after one more level, saturating instead of overflowing.
  static constexpr int Increased(int c) { return c >= MaxPassedLevelsCount ? MaxPassedLevelsCount : c + 1; }
  // The count has to be saved as 0.
  static constexpr bool ReachedLimit(int c) { return c >= MaxPassedLevelsCount; }

  // On arrival a count left at the end of a cycle (the app closed before the hand-over), or any
  // count on a visit that does not track progress, starts again at 0.
  static constexpr bool ResetsOnArrival(int c, int l, bool tracked) { return !tracked || IsFinished(c, l); }
};
