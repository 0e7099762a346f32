// The game's activities are registered for every game test, as the game registers them at start:
// pages built in code then find their reward parts, as the game's own pages do.
#include <gtest/gtest.h>

#include "activities/common/activity_registry.h"
#include "game_root.h"

namespace {
class GameActivities : public ::testing::Environment {
 public:
  void SetUp() override {
    if (ActivityRegistry::Instance().All().empty()) RegisterActivities(ActivityRegistry::Instance());
  }
};
const auto* const environment = ::testing::AddGlobalTestEnvironment(new GameActivities);
}  // namespace
