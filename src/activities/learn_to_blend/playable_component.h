#pragma once
// The base of the bridge's touchable objects (the letter tiles, Gusto and the plane): the touch
// box of their own object, their local place and scale, and their storyboards.
#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/ui/touch_box.h"
#include "engine/ui/touch_listener.h"

namespace engine {
class TypeRegistry;
}

class PlayableComponent : public engine::Component, public engine::TouchListener {
 public:
  const char* TypeName() const override { return "PlayableComponent"; }

  // Whether the object's touch box answers; false when it has none.
  bool IsUserInteractionEnabled() const;
  void SetIsUserInteractionEnabled(bool enabled);
  engine::TouchBox* TouchBox() const { return _touchBox.Get(); }

  glm::vec3 Scale() const;
  void SetScale(const glm::vec3& scale);
  glm::vec3 Position() const;
  void SetPosition(const glm::vec3& position);

  // Destroys every storyboard on the object (a running move stops where it is).
  void StopAllAnimations();

  static void RegisterType(engine::TypeRegistry& registry);

 protected:
  void OnCreate() override;

 private:
  engine::Handle<engine::TouchBox> _touchBox;
};
