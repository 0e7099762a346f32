#pragma once
// Moves objects towards other positions on very wide screens: positions as authored up to
// DefaultScreenRatio, MaxLocalPosition from MaxScreenRatio on, linearly between.
#include <vector>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/scene_object.h"

class ScreenRatioManager : public engine::Component {
 public:
  struct MoveRule {
    glm::vec3 DefaultLocalPosition{0.0f};  // taken from the object before the first frame
    glm::vec3 MaxLocalPosition{0.0f};
    engine::Handle<engine::SceneObject> ObjectToMove;
  };
  const char* TypeName() const override { return "ScreenRatioManager"; }

  float DefaultScreenRatio = 2.05f;
  float MaxScreenRatio = 2.165f;
  std::vector<MoveRule> MoveRules;

  void UpdatePositions();
  // 0 at DefaultScreenRatio and below, 1 at MaxScreenRatio and above.
  float Progress() const;

 protected:
  void OnStart() override;
};
