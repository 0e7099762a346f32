#pragma once
// The batter's arms with the bat. The clips of the arms' animator call the operations below by
// name: LayoutHitBase(n) puts the bat's collider where the drawn bat is at step n of the swing,
// EnableCollider/DisableCollider switch it, and HalfOfHit/HitCompleted run what the batter asked
// for the hit under way (the ball it meets flies or falls at the half; touches come back at the
// end).
#include <array>
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/anim/animation_event_listener.h"
#include "engine/component.h"
#include "engine/handle.h"

namespace engine {
class BoxCollider2D;
class SceneObject;
class TypeRegistry;
class Widget;
}  // namespace engine

class BaseballGustoArms : public engine::Component, public engine::AnimationEventListener {
 public:
  // x and y as fractions of the arms widget's width and height, z the rotation in degrees.
  static constexpr std::array<glm::vec3, 5> AnimationPositionsForBoxCollider{
      glm::vec3(0.3298969f, -0.085324235f, 17.75f), glm::vec3(0.30927834f, -0.023412969f, 15.22f),
      glm::vec3(0.30927834f, 0.03890785f, 20.82f), glm::vec3(0.29209623f, 0.09897611f, 26.6f),
      glm::vec3(0.17039473f, 0.099565215f, 33.5f)};

  const char* TypeName() const override { return "BaseballGustoArms"; }

  // ---- scene settings: the object carrying the bat's collider
  engine::Handle<engine::SceneObject> ColliderForHit;

  std::function<void()> OnHalfOfHit;
  std::function<void()> OnHitCompleted;

  engine::BoxCollider2D* BatCollider() const;

  // ---- clip events
  // Positions 1 to 5; any other is logged and ignored.
  void LayoutHitBase(int positionNumber);
  void EnableCollider();
  void DisableCollider();
  void HalfOfHit();
  void HitCompleted();
  // Forgets the actions of a hit that will not end (the page is being left).
  void ClearHitActions();

  void OnAnimationEvent(const std::string& name, int argument) override;

  static void RegisterType(engine::TypeRegistry& registry);

 protected:
  void OnCreate() override;

 private:
  engine::Handle<engine::Widget> _widget;
};
