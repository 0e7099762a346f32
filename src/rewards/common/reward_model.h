#pragma once
// One toy of the catalogue: its outline size and its parts, in the order of the data file.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "rewards/common/reward_part.h"

class RewardModel {
 public:
  RewardModel(std::string id, std::string name, glm::vec2 contourSize);

  // Also names the toy's picture folder.
  const std::string& Id() const { return _id; }
  const std::string& Name() const { return _name; }
  // Size of the outline picture in the units of the parts' Position.
  glm::vec2 ContourSize{0.0f};
  const std::vector<RewardPart>& Parts() const { return _parts; }

  // Appends a part, not installed.
  void AddPartInfo(std::string id, std::string imageName, int depth, glm::vec2 position);
  // The first part with that id becomes installed; nothing when there is none.
  void InstallPartWithId(const std::string& id);
  // Every part is installed (a toy without parts counts as assembled).
  bool Assembled() const;
  int InstalledPartsCount() const;
  // Whether the first part with that id is installed. A toy without such a part logs and answers
  // true, so that an activity whose part the toy lacks has nothing to give.
  bool PartAlreadyInstalled(const std::string& id) const;
  void RemoveAllInstalledParts();

 private:
  RewardPart* FindPart(const std::string& id);
  const RewardPart* FindPart(const std::string& id) const;

  std::string _id;
  std::string _name;
  std::vector<RewardPart> _parts;
};
