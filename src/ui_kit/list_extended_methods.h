#pragma once
// Shuffling and drawing from lists, on the run's one random generator (engine::Random), so a
// seeded run repeats and two shuffles in a row differ.
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "engine/random.h"

struct ListExtendedMethods {
  // Fisher–Yates: for n from the count down to 2, k uniform in [0, n), n − 1 and k swap.
  template <class List>
  static void Shuffle(List& list) {
    int n = static_cast<int>(list.size());
    while (n > 1) {
      const int k = engine::Random::Range(0, n);
      --n;
      using std::swap;
      swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(n)]);
    }
  }

  // An element at a uniform index; nothing (with a log line) for an empty list.
  template <class List>
  static auto GetRandomItem(const List& list) -> std::optional<std::decay_t<decltype(list[0])>> {
    if (list.size() == 0) {
      LogEmptyList();
      return std::nullopt;
    }
    return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
  }

 private:
  static void LogEmptyList();
};
