/*
 * Holds one generator and its last seed, so draws through this class share a single sequence that
 * a known seed repeats.
 */
#include "engine/random.h"

#include <chrono>

namespace engine {
namespace {
uint64_t g_seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
// Must stay below g_seed, which it reads during initialisation.
std::mt19937_64 g_gen{g_seed};
}  // namespace

void Random::Seed(uint64_t seed) {
  g_seed = seed;
  g_gen.seed(seed);
}
uint64_t Random::CurrentSeed() { return g_seed; }
std::mt19937_64& Random::Generator() { return g_gen; }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // This distribution includes its upper end: Range(0, 3) draws 0, 1 or 2.
  std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
  return d(g_gen);
}
float Random::Range(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  std::uniform_real_distribution<float> d(minInclusive, maxInclusive);
  return d(g_gen);
}
float Random::Value() { return Range(0.0f, 1.0f); }

}  // namespace engine
