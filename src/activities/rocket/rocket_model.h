#pragma once
// One rocket: its base, its three stages and where the engine flame sits. The id is also the
// suffix of the folder of its pictures.
#include <string>
#include <utility>
#include <vector>

#include "activities/rocket/rocket_part_model.h"

class RocketModel {
 public:
  RocketModel() = default;
  RocketModel(std::string id, float ignitionPosition) : _id(std::move(id)), _ignitionPositionY(ignitionPosition) {}

  const std::string& Id() const { return _id; }
  // Height of the engine flame as a fraction of the base's height.
  float IgnitionPositionY() const { return _ignitionPositionY; }
  // The stages, in file order.
  const std::vector<RocketPartModel>& PiecesWithoutBase() const { return _piecesWithoutBase; }
  const RocketPartModel& Base() const { return _base; }

  void AddPartInfo(int16_t sequenceId, std::string imageName, glm::vec2 size, float positionInRocket,
                   float labelRelativePosition);
  // The base is always stage 0 at offset 0.
  void AddBase(std::string imageName, glm::vec2 size, float labelRelativePosition);

  // A new list of the stages by picture height, lowest first.
  std::vector<RocketPartModel> GetSortedByHeightPieces() const;

 private:
  std::string _id;
  float _ignitionPositionY = 0.0f;
  std::vector<RocketPartModel> _piecesWithoutBase;
  RocketPartModel _base;
};
