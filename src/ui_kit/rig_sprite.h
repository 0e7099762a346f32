#pragma once
// An atlas sprite placed by the sprite's own pivot (a joint inside the picture) rather than by the
// widget's nine-point pivot: the object's origin is the joint, so rotating or scaling the object
// turns the picture about it. The widget takes the sprite's pixel size whenever the sprite changes,
// so a part that switches pictures (an arm pose, closed eyes) keeps its joint in place.
// Drawing only: the widget's layout rectangle (touch boxes, anchors) still follows Widget's pivot.
#include <string>

#include "engine/ui/ui_sprite.h"

class RigSprite : public engine::UiSprite {
 public:
  const char* TypeName() const override { return "RigSprite"; }

  // Shows the named sprite at its pixel size.
  void ShowSprite(const std::string& name);
  void SetAnimatedSpriteName(const std::string& name) override { ShowSprite(name); }

  // The drawn rectangle in local units (x, y of bottom-left, width, height): the widget's size
  // placed so that the sprite's pivot (mirrored with a flipped picture) lies at the origin.
  glm::vec4 PivotRect() const;

  void BuildDrawQuads(std::vector<engine::DrawQuad>& out, engine::RenderDevice& device) override;
};
