#pragma once
// One part of a toy: a picture placed on the toy's outline, installed or not.
#include <string>

#include <glm/glm.hpp>

class RewardPart {
 public:
  RewardPart(std::string id, std::string imageName, int depth, glm::vec2 position);

  // Identifier within its toy; the activities give parts "1" to "6".
  const std::string& Id() const { return _id; }
  // File name of the picture inside the toy's picture folder.
  const std::string& ImageName() const { return _imageName; }
  // Drawing order among the toy's parts; higher is in front.
  int Depth() const { return _depth; }
  // Place on the toy in the units of the toy's ContourSize: x from the outline's left edge, y from
  // its pivot line.
  glm::vec2 Position() const { return _position; }
  bool IsInstalled() const { return _isInstalled; }

  void Install() { _isInstalled = true; }
  void Deinstall() { _isInstalled = false; }

 private:
  std::string _id;
  std::string _imageName;
  int _depth = 0;
  glm::vec2 _position{0.0f};
  bool _isInstalled = false;
};
