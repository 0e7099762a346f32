/*
 * Lets a finger drag a part and decides when it counts as fitted. While the part is the one being
 * dragged, each update measures its distance to the destination and snaps it in once it is close;
 * otherwise the release makes the decision with a wider radius or sends the part gliding home.
 * Both paths go through AttachToDestination, and _attached keeps the release from repeating what
 * the update already did. The destination is a world position, but home is a local one, so the two
 * must not be mixed.
 */
#include "rewards/drag_and_drop_object.h"

#include <memory>

#include "app/entry_point_base.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/serialize/type_registry.h"
#include "engine/ui/touch_box.h"
#include "engine/ui/ui_texture.h"
#include "resources/graphic_coefficient.h"
#include "resources/resources_loader_base.h"
#include "timing/storyboard.h"
#include "timing/vector3_animation.h"

void DragAndDropObject::OnCreate() {
  DraggableClass::OnCreate();
  _cashedTransform = engine::Handle<engine::SceneObject>(Owner());
  EnableDrag = true;
  // Let go away from its place, a part glides back where it came from: left lying anywhere it
  // could hide on the fitted twin of itself.
  AnimateToInitialPositionWhenRelease = true;
  AttachToDestinationPoint = true;
  AttachWhenHoverDestination = true;
}

float DragAndDropObject::DistanceToDestination() const {
  // Depth is left out, so parts drawn at different z values are measured alike.
  return glm::distance(glm::vec2(Owner()->Position()), DestinationPointPosition);
}

void DragAndDropObject::OnUpdate() {
  DraggableClass::OnUpdate();
  if (!AttachWhenHoverDestination || !AttachToDestinationPoint || _attached) return;
  // Only a finger's drag fits the part: the hint's hand carries it over its place and back.
  if (DraggingObject() != this) return;
  // With the destination at (1, 1), a part at (1.1, 1.1) is about 0.14 away and snaps now; at
  // (1.2, 1.1) it is about 0.22 away and fits only on release.
  if (DistanceToDestination() < HoverAttachDistance) {
    // Listeners of AttachedToDestination run inside this call, while Attached() still returns
    // false.
    AttachToDestination();
    _attached = true;
    ClearDraggingObject();
  }
}

void DragAndDropObject::OnDrag(glm::vec2 delta) {
  if (!EnableDrag) return;
  DraggableClass::OnDrag(delta);
  if (TryClaimDrag()) Owner()->SetPosition(CorrectedPositionWithBorderControl(delta));
}

void DragAndDropObject::OnPress(bool isDown) {
  DraggableClass::OnPress(isDown);
  if (isDown) {
    // A new press starts a fresh attempt, so both distance checks work again.
    _attached = false;
    return;
  }
  if (!_attached) {
    if (AttachToDestinationPoint) {
      if (DistanceToDestination() < ReleaseAttachDistance) {
        AttachToDestination();
        _attached = true;
      } else if (AnimateToInitialPositionWhenRelease) {
        AnimateToPlace(nullptr);
      }
    } else if (AnimateToInitialPositionWhenRelease) {
      AnimateToPlace(nullptr);
    }
  }
  ReleaseDrag();
}

void DragAndDropObject::InitWithImage(const engine::TexturePtr& image, float scaleCoeff, glm::vec2 destinationPoint) {
  auto* widget = Owner()->GetComponent<engine::UiTexture>();
  if (!widget) {
    engine::LogError("DragAndDropObject: InitWithImage without a texture widget on its object");
  } else {
    if (widget->GetTexture() && EntryPointBase::ResourcesLoader)
      EntryPointBase::ResourcesLoader->Unload(Asset(widget->GetTexture()));
    widget->SetTexture(image);
    // A null image still replaces the texture but leaves the widget's size as it was.
    if (image) {
      const float k = GraphicCoefficient::GetCoefficient();
      // The cast drops the fraction: 301 pixels at a coefficient of 2 give 150.
      widget->SetSize(static_cast<int>(static_cast<float>(image->Width()) / k),
                      static_cast<int>(static_cast<float>(image->Height()) / k));
    }
  }
  Owner()->SetActive(true);
  DestinationPointPosition = destinationPoint;
  ScaleCoeff = scaleCoeff;
  // z stays 1: a flat transform would give the touch box no depth to hit.
  Owner()->SetLocalScale({0.5f, 0.5f, 1.0f});
  SetToInitPlace();
}

void DragAndDropObject::SetToInitPlace() { Owner()->SetLocalPosition({InitialPosition, 0.0f}); }

void DragAndDropObject::AnimateToPlace(std::function<void()> onComplete) {
  auto* board = Owner()->AddComponent<Storyboard>();
  board->Children.push_back(Vector3Animation::MoveLocalPosition(Owner(), glm::vec3(InitialPosition, 0.0f),
                                                                TimeSpan::FromSeconds(AnimateToPlaceSeconds)));
  // The closure holds a handle because the part may be gone when the glide ends; onComplete still
  // runs then.
  engine::Handle<DragAndDropObject> self(this);
  board->Completed += [self, onComplete = std::move(onComplete)](engine::Component*) {
    if (DragAndDropObject* d = self.Get()) d->SetToInitPlace();
    if (onComplete) onComplete();
  };
  board->Begin();
}

void DragAndDropObject::SetTouchBoxEnabled(bool enabled) {
  if (auto* box = Owner()->GetComponent<engine::TouchBox>()) box->SetEnabled(enabled);
}

void DragAndDropObject::AttachToDestination() {
  // Turned off before the move and the event, so listeners find a part that no longer takes
  // touches.
  SetTouchBoxEnabled(false);
  Owner()->SetPosition({DestinationPointPosition, 0.0f});
  OnAttachedToDestination();
}

void DragAndDropObject::OnAttachedToDestination() { AttachedToDestination.Raise(); }

void DragAndDropObject::RegisterType(engine::TypeRegistry& registry) {
  registry.RegisterComponent<DragAndDropObject, DraggableObject>("DragAndDropObject")
      // The four switches are set on creation, so they are no scene values.
      .Field("InitialPosition", &DragAndDropObject::InitialPosition);
}
