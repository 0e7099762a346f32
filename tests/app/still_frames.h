#pragma once
// Frames drawn and frames asked for, by second of game time, for tests of a page at rest: a still
// span neither draws nor asks for a frame, and a touch after it draws again.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/render/render_system.h"
#include "engine/scene.h"

namespace gametest {

struct StillFrames {
  std::map<int, int> drawn, busy;

  // Call once per frame, after it ran.
  void Record(const engine::Scene& scene) {
    const auto second = static_cast<int>(scene.Time().time);
    if (auto* render = engine::RenderSystem::Of(&scene); render && render->DrewLastFrame()) ++drawn[second];
    if (scene.NextFrameDue() <= 0.0) ++busy[second];
  }
  static int Sum(const std::map<int, int>& bySecond, int from, int to) {
    int n = 0;
    for (int s = from; s < to; ++s) n += bySecond.count(s) ? bySecond.at(s) : 0;
    return n;
  }
  std::string Timeline(int from, int to) const {
    std::string line;
    for (int s = from; s < to; ++s)
      line += std::to_string(s) + ":" + std::to_string(Sum(drawn, s, s + 1)) + "/" + std::to_string(Sum(busy, s, s + 1)) + " ";
    return line;
  }
  // [from, to) is still; the three seconds after `to` (where a touch came) draw again.
  void ExpectStillThenDrawn(int from, int to, int timelineFrom, int timelineTo) const {
    const std::string timeline = Timeline(timelineFrom, timelineTo);
    EXPECT_EQ(Sum(drawn, from, to), 0) << "drawn/busy frames by second: " << timeline;
    EXPECT_EQ(Sum(busy, from, to), 0) << "drawn/busy frames by second: " << timeline;
    EXPECT_GT(Sum(drawn, to, to + 3), 0) << "the tap presents again: " << timeline;
  }
};

}  // namespace gametest
