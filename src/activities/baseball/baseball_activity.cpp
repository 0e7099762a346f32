#include "activities/baseball/baseball_activity.h"

#include "activities/common/activity_registry.h"

// Not built yet: a coming-soon page stands for it in the game menu (its Activity names this page
// type), and gives its part.
void RegisterBaseballActivity(ActivityRegistry& activities) {
  activities.Add({.PageType = "BaseballPage", .RewardParts = {"4"}});
}
