#pragma once
// Which reward parts each activity gives, keyed by the activity page's registered type name
// ("LearnToBlendPage", ...), as each activity registered them. Each entry is a list so that an
// activity could give several parts in turn: the activity gives the first one the current toy
// does not have yet.
#include <optional>
#include <string>
#include <vector>

struct RewardsAndActivitiesRelations {
  // The part identifiers of that activity; nothing (with a logged error) for an unknown type.
  static std::optional<std::vector<std::string>> GetPieceIdByActivity(const std::string& activityType);
};
