// The cycle test every rewardable page decides by, on stored counts of any value.
#include <gtest/gtest.h>

#include <climits>

#include "activities/common/reward_cycle.h"

namespace {

TEST(RewardCycle, HandOverAtEveryMultipleOfTheCycleLength) {
  struct Case {
    int count;
    int length;
    bool finished;
    float progress;
  };
  const Case cases[] = {
      {0, 3, false, 0.0f},     {1, 3, false, 1.0f / 3},   {2, 3, false, 2.0f / 3}, {3, 3, true, 1.0f},
      {4, 3, false, 1.0f / 3}, {6, 3, true, 1.0f},        {7, 3, false, 1.0f / 3},
      {0, 0, false, 0.0f},     {5, 0, false, 0.0f},       // L = 0: never finished, no division
      {3, -3, false, 0.0f},    {-3, 3, false, 0.0f},      // nonsense stays harmless
      {INT_MAX, 1, true, 1.0f}, {INT_MAX, 3, false, 1.0f / 3},  // 2147483647 = 3 * 715827882 + 1
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RewardCycle::IsFinished(c.count, c.length), c.finished) << c.count << " of " << c.length;
    EXPECT_FLOAT_EQ(RewardCycle::Progress(c.count, c.length), c.progress) << c.count << " of " << c.length;
  }
}

TEST(RewardCycle, ArrivalResetsAFinishedOrUntrackedCount) {
  struct Case {
    int stored;
    int length;
    bool tracked;
    bool resets;
  };
  const Case cases[] = {
      {3, 3, true, true},   // the app closed before the hand-over
      {2, 3, true, false},  // the star row shows 2 of 3
      {0, 3, true, false},  {6, 3, true, true}, {2, 3, false, true}, {5, 0, true, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RewardCycle::ResetsOnArrival(c.stored, c.length, c.tracked), c.resets) << c.stored << " of " << c.length;
  EXPECT_FLOAT_EQ(RewardCycle::Progress(2, 3), 2.0f / 3);
}

TEST(RewardCycle, CountingPastTheLargestCountStartsAgainWithoutOverflow) {
  EXPECT_EQ(RewardCycle::Increased(0), 1);
  EXPECT_EQ(RewardCycle::Increased(INT_MAX - 1), INT_MAX);
  EXPECT_TRUE(RewardCycle::ReachedLimit(RewardCycle::Increased(INT_MAX - 1)));
  EXPECT_EQ(RewardCycle::Increased(INT_MAX), INT_MAX) << "a stored 2147483647 must not wrap";
  EXPECT_TRUE(RewardCycle::ReachedLimit(RewardCycle::Increased(INT_MAX)));
  EXPECT_FALSE(RewardCycle::ReachedLimit(RewardCycle::Increased(5)));
}

// A page's counting as it runs: L = 3, levels one after the other from a fresh count.
TEST(RewardCycle, HandOversOverTwoCycles) {
  int count = 0;
  std::vector<int> handOvers;
  for (int level = 1; level <= 7; ++level) {
    count = RewardCycle::Increased(count);
    if (RewardCycle::IsFinished(count, 3)) handOvers.push_back(count);
  }
  EXPECT_EQ(handOvers, (std::vector<int>{3, 6}));
}

}  // namespace
