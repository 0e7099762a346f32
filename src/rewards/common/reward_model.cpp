/*
 * Keeps a toy's parts and answers which are installed. Lookups go by part id through FindPart, a
 * linear search where the first match wins, and the totals are counted afresh on each call.
 */
#include "rewards/common/reward_model.h"

#include <utility>

#include "engine/log.h"

RewardModel::RewardModel(std::string id, std::string name, glm::vec2 contourSize)
    : ContourSize(contourSize), _id(std::move(id)), _name(std::move(name)) {}

void RewardModel::AddPartInfo(std::string id, std::string imageName, int depth, glm::vec2 position) {
  // Growing the vector can move the parts, so a reference taken from Parts() earlier may no longer
  // hold.
  _parts.emplace_back(std::move(id), std::move(imageName), depth, position);
}

void RewardModel::InstallPartWithId(const std::string& id) {
  if (RewardPart* part = FindPart(id)) part->Install();
}

// With no parts the test is 0 >= 0, which is true.
bool RewardModel::Assembled() const { return InstalledPartsCount() >= static_cast<int>(_parts.size()); }

int RewardModel::InstalledPartsCount() const {
  int count = 0;
  for (const RewardPart& part : _parts)
    if (part.IsInstalled()) ++count;
  return count;
}

bool RewardModel::PartAlreadyInstalled(const std::string& id) const {
  if (const RewardPart* part = FindPart(id)) return part->IsInstalled();
  engine::LogError("IsInstalledPartWithId : I can not find the part with Id " + id + " in rewardModel with id=" + _id);
  return true;
}

void RewardModel::RemoveAllInstalledParts() {
  for (RewardPart& part : _parts) part.Deinstall();
}

RewardPart* RewardModel::FindPart(const std::string& id) {
  for (RewardPart& part : _parts)
    if (part.Id() == id) return &part;
  return nullptr;
}

const RewardPart* RewardModel::FindPart(const std::string& id) const {
  // The shared search only reads the parts, and the result becomes const again on return.
  return const_cast<RewardModel*>(this)->FindPart(id);
}
