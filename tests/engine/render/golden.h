#pragma once
// Golden-image comparison: a frame drawn by the software renderer against a PNG in
// tests/engine/golden/. Set UPDATE_GOLDENS=1 to (re)write the goldens from the current output.
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

namespace engine::test {

struct GoldenTolerance {
  int channel = 16;              // a pixel differs when any channel differs by more
  double differingFraction = 0.002;  // share of differing pixels that still passes
};

// On a mismatch the frame is written next to the test binary as <name>.actual.png.
::testing::AssertionResult MatchesGolden(SDL_Surface* frame, const std::string& name, GoldenTolerance tolerance = {});

}  // namespace engine::test
