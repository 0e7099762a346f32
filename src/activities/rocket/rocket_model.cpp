/*
 * Fills a rocket's base and stages and hands out its stages sorted by height.
 */
#include "activities/rocket/rocket_model.h"

#include <algorithm>

void RocketModel::AddPartInfo(int16_t sequenceId, std::string imageName, glm::vec2 size, float positionInRocket,
                              float labelRelativePosition) {
  _piecesWithoutBase.emplace_back(sequenceId, std::move(imageName), size, positionInRocket, labelRelativePosition);
}

void RocketModel::AddBase(std::string imageName, glm::vec2 size, float labelRelativePosition) {
  _base = RocketPartModel(0, std::move(imageName), size, 0.0f, labelRelativePosition);
}

std::vector<RocketPartModel> RocketModel::GetSortedByHeightPieces() const {
  std::vector<RocketPartModel> sorted = _piecesWithoutBase;
  // A stable sort keeps stages of equal height in the order they were added, and sorting a copy
  // leaves PiecesWithoutBase in file order.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const RocketPartModel& a, const RocketPartModel& b) { return a.Size().y < b.Size().y; });
  return sorted;
}
