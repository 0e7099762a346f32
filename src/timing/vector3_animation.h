#pragma once
#include <glm/glm.hpp>

#include <memory>

#include "engine/handle.h"
#include "engine/scene_object.h"
#include "timing/simple_animation_base.h"

class Vector3Animation final : public LinearValueAnimation<glm::vec3> {
 public:
  Vector3Animation() : LinearValueAnimation(glm::vec3(0.0f)) {}

  // Moves the object's local position from where it is now to `to`; an object destroyed on the
  // way is left alone. Put it in a storyboard to run it.
  static std::shared_ptr<Vector3Animation> MoveLocalPosition(engine::SceneObject* object, glm::vec3 to,
                                                             TimeSpan duration) {
    auto animation = std::make_shared<Vector3Animation>();
    animation->From = object->LocalPosition();
    animation->To = to;
    animation->Duration = duration;
    animation->Tick += [h = engine::Handle<engine::SceneObject>(object)](const glm::vec3& p) {
      if (engine::SceneObject* o = h.Get()) o->SetLocalPosition(p);
    };
    return animation;
  }
};
