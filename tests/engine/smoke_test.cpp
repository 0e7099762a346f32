/*
 * Checks that one tick of an empty scene counts one frame.
 */
#include <gtest/gtest.h>
#include "engine/scene.h"
TEST(Smoke, SceneTicks) { engine::Scene s; s.Tick(0.016f); EXPECT_EQ(s.Time().frameCount, 1u); }
