#include "activities/try_reading/try_reading_activity.h"

#include "activities/common/activity_registry.h"

// Not built yet: a coming-soon page stands for it in the game menu (its Activity names this page
// type), and gives its part.
void RegisterTryReadingActivity(ActivityRegistry& activities) {
  ActivityContent content;
  content.Effects = {"act2/skateboard"};  // the animal riding in and away
  activities.Add({.PageType = "TryReadingPage", .RewardParts = {"2"}, .Content = std::move(content)});
}
