/*
 * Checks the shuffle and random-pick helpers for lists, in particular that they are fair and
 * repeatable. Both draw on engine::Random, a generator with shared state, so each test seeds it
 * first and its outcome does not depend on which tests ran earlier. Fairness is judged by counting
 * results over thousands of draws, repeatability by seeding again with the same number and
 * comparing.
 */
#include "ui_kit/list_extended_methods.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/random.h"

namespace {

std::vector<int> Iota(int n) {
  std::vector<int> v(static_cast<size_t>(n));
  std::iota(v.begin(), v.end(), 0);
  return v;
}

TEST(ListExtendedMethods, ShuffleKeepsTheElementsAndLeavesTinyListsAlone) {
  engine::Random::Seed(1);
  std::vector<int> empty;
  ListExtendedMethods::Shuffle(empty);
  EXPECT_TRUE(empty.empty());
  std::vector<std::string> one = {"cat"};
  ListExtendedMethods::Shuffle(one);
  EXPECT_EQ(one, (std::vector<std::string>{"cat"}));
  auto many = Iota(20);
  ListExtendedMethods::Shuffle(many);
  EXPECT_TRUE(std::is_permutation(many.begin(), many.end(), Iota(20).begin()));
  std::array<char, 4> fixed = {'a', 'b', 'c', 'd'};  // any indexable list
  ListExtendedMethods::Shuffle(fixed);
  EXPECT_TRUE(std::is_permutation(fixed.begin(), fixed.end(), std::string("abcd").begin()));
}

TEST(ListExtendedMethods, ShufflesDrawOnTheOneSeededGenerator) {
  engine::Random::Seed(42);
  auto first = Iota(12);
  auto second = Iota(12);
  ListExtendedMethods::Shuffle(first);
  ListExtendedMethods::Shuffle(second);
  // Both lists start in the same order, so they can differ only because the generator moved on
  // between the two calls.
  EXPECT_NE(first, second);  // two in a row differ
  engine::Random::Seed(42);
  auto again = Iota(12);
  ListExtendedMethods::Shuffle(again);
  EXPECT_EQ(again, first);  // a seeded run repeats
}

TEST(ListExtendedMethods, ShuffleMakesEveryOrderEquallyLikely) {
  // An off-by-one in the draw (k in [0, n − 1), or n + 1) skews or forbids some orders.
  engine::Random::Seed(7);
  std::map<std::vector<int>, int> counts;
  constexpr int Draws = 6000;
  for (int i = 0; i < Draws; ++i) {
    auto v = Iota(3);
    ListExtendedMethods::Shuffle(v);
    ++counts[v];
  }
  // The loop below visits only orders that occurred, so a forbidden order shows up here and not
  // there.
  EXPECT_EQ(counts.size(), 6u);
  // 6000 draws over 3! = 6 orders give 1000 each on average, with a standard deviation of about
  // 29, so 150 leaves roughly five deviations of room.
  for (const auto& [order, n] : counts) EXPECT_NEAR(n, Draws / 6, 150);
}

TEST(ListExtendedMethods, GetRandomItemDrawsUniformlyAndAnEmptyListGivesNothing) {
  engine::Random::Seed(3);
  const std::vector<std::string> words = {"cat", "dog", "sun", "hat"};
  std::map<std::string, int> counts;
  for (int i = 0; i < 4000; ++i) {
    auto w = ListExtendedMethods::GetRandomItem(words);
    ASSERT_TRUE(w);
    ++counts[*w];
  }
  EXPECT_EQ(counts.size(), 4u);
  // The expected count is 4000 / 4 = 1000 with a standard deviation of about 27, so 120 is more
  // than four deviations.
  for (const auto& [word, n] : counts) EXPECT_NEAR(n, 1000, 120) << word;

  engine::Random::Seed(9);
  const auto a = ListExtendedMethods::GetRandomItem(words);
  engine::Random::Seed(9);
  EXPECT_EQ(ListExtendedMethods::GetRandomItem(words), a);

  engine::LogCapture log;
  EXPECT_FALSE(ListExtendedMethods::GetRandomItem(std::vector<int>{}));
  EXPECT_TRUE(log.Contains("ListExtendedMethods::GetRandomItem"));
}

}  // namespace
