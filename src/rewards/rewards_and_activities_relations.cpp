/*
 * Looks up the piece ids that belong to an activity, given the type name of its page, in a fixed
 * table built on first use; "BaseballPage" gives the one id "4".
 */
#include "rewards/rewards_and_activities_relations.h"

#include <map>

#include "engine/log.h"

namespace {

const std::map<std::string, std::vector<std::string>, std::less<>>& Relations() {
  static const std::map<std::string, std::vector<std::string>, std::less<>> relations = {
      {"LearnToBlendPage", {"1"}}, {"TryReadingPage", {"2"}},  {"MakeWordsPage", {"3"}},
      {"BaseballPage", {"4"}},     {"MagicForestPage", {"5"}}, {"RocketPage", {"6"}},
  };
  return relations;
}

}  // namespace

std::optional<std::vector<std::string>> RewardsAndActivitiesRelations::GetPieceIdByActivity(
    const std::string& activityType) {
  auto it = Relations().find(activityType);
  // Names must match exactly, including case. An unknown one is logged and gives nullopt.
  if (it == Relations().end()) {
    engine::LogError("RewardsWorkshopPage - GetPieceIdByActivity: Unknown type " + activityType);
    return std::nullopt;
  }
  return it->second;
}
