/*
 * Builds a part that starts out not installed, moving its strings in.
 */
#include "rewards/common/reward_part.h"

#include <utility>

RewardPart::RewardPart(std::string id, std::string imageName, int depth, glm::vec2 position)
    : _id(std::move(id)), _imageName(std::move(imageName)), _depth(depth), _position(position) {}
