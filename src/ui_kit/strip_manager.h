#pragma once
// A horizontally scrolling strip of items dragged with a finger. The strip follows the finger,
// slows down as an end item nears the screen's edge, is pulled back by a spring when let go beyond
// an end, and otherwise glides (quartic ease-out) to a resting place that puts one item at a fixed
// point. Its body is kinematic while the manager moves it and dynamic while a spring pulls it.
//
// Scene set-up: Strip carries a Rigidbody2D (no gravity, fixed rotation) and has the items as
// children; LeftSpring and RightSpring are SpringJoint2Ds on objects beside the strip, connected
// to the strip's body, at the places where the first and the last item rest at the ends.
#include <deque>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/physics/spring_joint_2d.h"
#include "engine/scene_object.h"
#include "timing/storyboard.h"
#include "ui_kit/strip_item_base.h"

namespace engine {
class Camera;  // its header and the touch dispatch's each define engine::Ray
}

class StripManager : public engine::Component {
 public:
  const char* TypeName() const override { return "StripManager"; }

  static constexpr int QueueCapacity = 50;

  engine::Handle<engine::SceneObject> Strip;
  // After a release, bring the nearest suitable item to AutoCorrectingPoint.
  bool AutoCorrectPosition = true;
  // End springs and the slowing near the ends.
  bool BorderControl = true;
  engine::Handle<engine::SpringJoint2D> LeftSpring;
  engine::Handle<engine::SpringJoint2D> RightSpring;
  engine::Handle<engine::SceneObject> AutoCorrectingPoint;
  // Screen pixels of finger movement per local unit of strip movement; 0 or less: the strip
  // follows the finger exactly (derived from the strip's parent's transform).
  float ScaleCoeffForDrag = 0.0f;
  // Release factors are in screen pixels per drag step (one step a frame).
  float DragFactorForOnePosition = 100.0f;
  float MinimumOneSwipeDragFactor = 5.0f;
  float MaximumOneSwipeDragFactor = 60.0f;
  // World units of glide per unit of release factor.
  float SenseCoefficient = 0.02f;
  float AnimationTimeInSeconds = 0.4f;
  // Every swipe moves exactly one item; the item comes to rest at the world origin.
  bool OneItemStep = false;
  // The screen size the factors were tuned for.
  glm::vec2 InitScreenSize{1920.0f, 1200.0f};
  bool IsManipulationsEnabled = true;
  // Redraw places the right spring from the items' widths.
  bool AutoLayoutRightSpring = false;
  // In strip order.
  std::vector<engine::Handle<StripItemBase>> Items;
  // Null: the world camera (orthographic size 1 at the origin).
  engine::Handle<engine::Camera> StripCamera;

  // Lays the items out side by side, item 0 at the strip's origin, and connects their events
  // (each exactly once). Call after adding items and whenever the strip is shown again.
  void Redraw();
  // Appends to Items (the strip's children at creation are already there).
  void AddNewItem(StripItemBase* item);
  // Destroys every child of Strip and empties Items.
  void RemoveAllItems();
  // The right spring's farthest allowed local position (a limit for AutoLayoutRightSpring).
  void SetRightSpringLocalPosition(glm::vec2 position) { _rightSpringLocalPosition = position; }

  // ---- state, for pages and tests
  float BorderSlowCoefficient() const { return _borderSlowCoefficient; }
  float ScreenCoeff() const { return _screenCoeff; }
  float DragCoeff() const { return _dragCoeff; }
  bool IsGliding() const;
  // The release factor the queued drag steps give now (before the screen factor is applied,
  // it is one of 0, ±DragFactorForOnePosition or the average step).
  float ReleaseFactor() const;
  // The item whose world position is closest to AutoCorrectingPoint (the first of equals).
  StripItemBase* NearestItem() const;

 protected:
  void OnCreate() override;
  void OnFixedUpdate() override;
  void OnDestroy() override;

 private:
  void OnItemDrag(const StripItemBase::DragEventArgs& args);
  void OnItemPress(const StripItemBase::PressEventArgs& args);
  void BorderCheck();
  // While `spring` is on: true, and at rest it is switched off with the end item put exactly at
  // its point. False when it is off.
  bool PullsUntilRest(engine::SpringJoint2D* spring, float itemX);
  void MoveStrip(float releaseFactor);
  glm::vec3 OneItemStepTarget(const glm::vec3& offset) const;
  glm::vec3 AutoCorrection(const glm::vec3& offset) const;
  void GlideTo(const glm::vec3& worldTarget);
  void StopGlide();
  bool HasActualTouches() const;
  float DragPixelsPerUnit() const;
  glm::vec3 CorrectingPoint() const;
  void SetBodyType(engine::BodyType2D type);
  void PruneItems();
  void DisconnectAll();

  // World units, and world units a second: a spring's end item this close and this slow rests.
  static constexpr float RestGap = 0.002f;
  static constexpr float RestSpeed = 0.02f;

  float _screenCoeff = 1.0f;
  float _dragCoeff = 1.0f;
  engine::Handle<StripItemBase> _startManipulationItem;
  float _worldRightPosition = 1.0f;
  std::optional<glm::vec2> _rightSpringLocalPosition;
  engine::Handle<Storyboard> _animatingStoryboard;
  engine::Handle<engine::Rigidbody2D> _cashedBody;
  std::deque<float> _deltaPositions;
  float _borderSlowCoefficient = 1.0f;
  bool _held = false;  // a finger went down on an item and has not let go
  // The items' drags and presses, made anew at each redraw.
  std::vector<engine::Connection> _connections;
};
