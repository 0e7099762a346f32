#pragma once
// A part the child drags onto its place on a toy. It snaps there while a finger still drags it
// within HoverAttachDistance of the destination, or on release within ReleaseAttachDistance; a
// release farther away glides it back to where it came from (AnimateToInitialPositionWhenRelease,
// on by default).
//
// One object of the class moves at a time (the class-wide claim of DraggableClass): a second
// finger dragging another part while one is dragged moves nothing.
//
// Needs a TouchBox and a UiTexture on the same object.
#include <functional>

#include <glm/glm.hpp>

#include "activities/common/draggable_class.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "engine/render/texture.h"

namespace engine {
class SceneObject;
class TypeRegistry;
}  // namespace engine

class DragAndDropObject : public DraggableClass<DragAndDropObject> {
 public:
  static constexpr float HoverAttachDistance = 0.15f;    // world units
  static constexpr float ReleaseAttachDistance = 0.25f;  // world units
  static constexpr float AnimateToPlaceSeconds = 0.5f;

  const char* TypeName() const override { return "DragAndDropObject"; }

  bool EnableDrag = true;
  bool AnimateToInitialPositionWhenRelease = false;
  bool AttachToDestinationPoint = true;
  bool AttachWhenHoverDestination = true;
  // World position (x, y) where the object belongs.
  glm::vec2 DestinationPointPosition{0.0f};
  // Home position, local.
  glm::vec2 InitialPosition{0.0f};
  float ScaleCoeff = 1.0f;
  // Snapped into place.
  engine::Event<> AttachedToDestination;

  bool Attached() const { return _attached; }
  // The part being dragged now, or null.
  static DragAndDropObject* DraggingObjectNow() { return DraggingObject(); }

  // Shows image on this object's texture widget (releasing the previous texture through the
  // resource loader), sized to the texture divided by the graphic coefficient; activates the
  // object at half scale at its home position.
  void InitWithImage(const engine::TexturePtr& image, float scaleCoeff, glm::vec2 destinationPoint);
  void SetToInitPlace();
  // Glides home in AnimateToPlaceSeconds, then onComplete (when given).
  virtual void AnimateToPlace(std::function<void()> onComplete);
  // Touch box off, to the destination in world space, then OnAttachedToDestination.
  virtual void AttachToDestination();

  static void RegisterType(engine::TypeRegistry& registry);

 protected:
  virtual void OnAttachedToDestination();

  void OnCreate() override;
  void OnUpdate() override;
  void OnPress(bool isDown) override;
  void OnDrag(glm::vec2 delta) override;

 private:
  float DistanceToDestination() const;
  void SetTouchBoxEnabled(bool enabled);

  engine::Handle<engine::SceneObject> _cashedTransform;
  bool _attached = false;
};
