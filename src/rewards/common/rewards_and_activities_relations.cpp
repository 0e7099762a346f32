/*
 * Finds an activity's registration by type name and returns a copy of its part list. An empty list
 * means a known activity without parts, unlike nullopt.
 */
#include "rewards/common/rewards_and_activities_relations.h"

#include "activities/common/activity_registry.h"
#include "engine/log.h"

std::optional<std::vector<std::string>> RewardsAndActivitiesRelations::GetPieceIdByActivity(
    const std::string& activityType) {
  const ActivityRegistration* activity = ActivityRegistry::Instance().Find(activityType);
  if (!activity) {
    engine::LogError("RewardsWorkshopPage - GetPieceIdByActivity: Unknown type " + activityType);
    return std::nullopt;
  }
  return activity->RewardParts;
}
