#pragma once
// The one random generator of a run: seeded once at start-up, re-seedable in tests.
#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  static void Seed(uint64_t seed);
  static uint64_t CurrentSeed();
  // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // Float in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  static float Value();  // [0, 1]
  static std::mt19937_64& Generator();
};

}  // namespace engine
