#pragma once
// Hand hints: an animated hand that taps a thing, shows a swipe, or carries a thing to its place.
// Layout of a hint in the scene:
//
//   Container            moved by the hint (the parent of the hint's object)
//     Hint               the hint component (TapHandHint, ...), usually with the Animator
//       Hand             the hand picture, animated inside the container by the clips
//
// The shipped controllers (assets/anim/tap_hand.json, swipe_hand.json, drag_hand.json) animate the
// child named "Hand" (its scale, alpha and, for the swipe, position) and raise the events below.
//
// The hint picks the animator's states and triggers, moves the container with value animations,
// and reacts to the events the clips raise by name ("Appeared", "Finished", ...). Users call Init
// then Play, test IsAnimating before playing again, and Stop when the child acts. Hints never
// repeat themselves. Disabling the component stops it; Stop does not hide the hand (the clips'
// idle state does).
#include <string>

#include <glm/glm.hpp>

#include "engine/anim/animation_event_listener.h"
#include "engine/component.h"
#include "engine/handle.h"

namespace engine {
class Animator;
class SceneObject;
}  // namespace engine

class HandHintBase : public engine::Component, public engine::AnimationEventListener {
 public:
  const char* TypeName() const override { return "HandHintBase"; }

  // The hand's clip player; found on creation below the container when not set.
  engine::Handle<engine::Animator> HandAnimator;
  // When set, the hand starts at this object's world position (read again by Play).
  engine::Handle<engine::SceneObject> InitObject;
  glm::vec2 InitPosition{0.0f};
  // Positions are local positions in the container's parent instead of world positions.
  bool IsLocalPosition = false;

  // From Play until the clip event that ends the hint, or Stop.
  bool IsAnimating() const { return _isAnimating; }

  // Starts the hint over (also while it runs).
  virtual void Play() = 0;
  virtual void Stop() = 0;

  // Clip events arrive here by name and go to the hint's handler of that name.
  void OnAnimationEvent(const std::string& name, int argument) override;

 protected:
  void OnCreate() override;
  void OnUpdate() override;
  void OnDisable() override;

  // A clip event of this hint's kind; unknown names are ignored.
  virtual void OnClipEvent(const std::string& name) = 0;

  void UpdateInitPosition();
  // Reads the world position (x, y) of source into position and remembers source in last.
  static void ReadObjectPosition(const engine::Handle<engine::SceneObject>& source,
                                 engine::Handle<engine::SceneObject>& last, glm::vec2& position);
  // Whether source is set and was not the one last read.
  static bool ObjectChanged(const engine::Handle<engine::SceneObject>& source,
                            const engine::Handle<engine::SceneObject>& last);

  // What the hint moves: the parent of its object (its own object when it has no container).
  engine::SceneObject* Container() const;
  // Sets the position (p.x, p.y, 0), local or world as IsLocalPosition says.
  void Place(engine::SceneObject* target, glm::vec2 p) const;
  void PlayState(const std::string& state);
  void SetTrigger(const std::string& trigger);
  void ResetTrigger(const std::string& trigger);

  engine::Handle<engine::SceneObject> _initObject;
  bool _isAnimating = false;
};
