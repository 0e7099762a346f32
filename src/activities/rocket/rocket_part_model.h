#pragma once
// One piece of a rocket model: its picture and where it goes.
#include <cstdint>
#include <string>
#include <utility>

#include <glm/glm.hpp>

class RocketPartModel {
 public:
  RocketPartModel() = default;
  RocketPartModel(int16_t sequenceId, std::string imageName, glm::vec2 size, float positionInRocket,
                  float labelRelativePosition)
      : _sequenceId(sequenceId),
        _imageName(std::move(imageName)),
        _size(size),
        _positionInRocket(positionInRocket),
        _labelRelativePosition(labelRelativePosition) {}

  // Place in the build order, 0 for the first stage (and for the base).
  int16_t SequenceId() const { return _sequenceId; }
  // Texture name inside the model's folder.
  const std::string& ImageName() const { return _imageName; }
  // Width and height of the texture widget, in widget units.
  glm::vec2 Size() const { return _size; }
  // Vertical offset of the piece's place from the base's position.
  float PositionInRocket() const { return _positionInRocket; }
  // Vertical position of the word label, as a fraction of the piece's height.
  float LabelRelativePosition() const { return _labelRelativePosition; }

 private:
  int16_t _sequenceId = 0;
  std::string _imageName;
  glm::vec2 _size{0.0f};
  float _positionInRocket = 0.0f;
  float _labelRelativePosition = 0.0f;
};
