#pragma once
// One stage of the rocket, lying beside it: first it waits for its beginning letters (the page
// drops tiles on it, ContainsPoint), then, once all three stages have theirs, the child drags it
// onto the rocket. The Rocket attaches it when it comes close to its place; released anywhere
// else it slides back.
//
// Parts, the places on the rocket and the base share one parent (the rocket's object): places and
// snapping are measured in that parent's local units.
#include <string>

#include <glm/glm.hpp>

#include "activities/common/draggable_class.h"
#include "activities/rocket/rocket_part_status.h"
#include "engine/handle.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_texture.h"
#include "timing/storyboard.h"

namespace engine {
class TypeRegistry;
}

class RocketPart : public DraggableClass<RocketPart> {
 public:
  static constexpr int DragDepth = 30;
  // Closer than this to its starting place a part jumps home instead of sliding.
  static constexpr float JumpHomeDistance = 30.0f;
  static constexpr float SlideBackSeconds = 0.4f;

  const char* TypeName() const override { return "RocketPart"; }

  static bool EnableTouches() { return TouchesEnabled(); }
  static void SetEnableTouches(bool enabled) { SetTouchesEnabled(enabled); }

  // Shows "_" + suffix, later the whole word.
  engine::Handle<engine::UiLabel> WordLabel;
  // The suffix, later the whole word.
  std::string Word;
  RocketPartStatus Status = RocketPartStatus::ReadyToAttachPrefix;
  // How far around the part a dropped letter still counts, as a fraction of its size on each side.
  float ExtensionForGrabLetters = 0.2f;
  // The background's scale; drag deltas are divided by it for drag detection.
  float ScaleCoeff = 1.0f;

  // The part's picture: the texture widget of its own object.
  engine::UiTexture* Texture() const { return _texture.Get(); }
  int8_t SequenceId() const { return _sequenceId; }
  void SetSequenceId(int8_t id) { _sequenceId = id; }
  glm::vec2 InitialPosition() const { return _initialPosition; }

  // Home at once when asked so, or when already close; else a 0.4 s slide during which the part is
  // IsAnimating and keeps its status for the end.
  void ReturnToInitialPosition(bool needAnimate);
  // Installed, moved to destinationPoint (local), normal depth.
  void AttachToPlace(glm::vec3 destinationPoint);
  void MakeReadyForAttachPrefix() { Status = RocketPartStatus::ReadyToAttachPrefix; }
  void MakeReadyForDragToPlace() { Status = RocketPartStatus::ReadyToDrag; }
  // The widget's world rectangle grown by ExtensionForGrabLetters on every side holds point.
  bool ContainsPoint(glm::vec3 point) const;
  void BringDepthDrag();
  void BringDepthNormal();
  // Gives up the class's drag and ends the press in progress.
  void Release();
  bool IsSlidingBack() const { return static_cast<bool>(_slideStoryboard); }

  static void RegisterType(engine::TypeRegistry& registry);

 protected:
  void OnCreate() override;
  void OnPress(bool pressed) override;
  void OnDrag(glm::vec2 delta) override;

 private:
  void StopSlide();

  glm::vec2 _initialPosition{0.0f};
  engine::Handle<engine::UiTexture> _texture;
  engine::Handle<engine::Widget> _widget;
  int8_t _sequenceId = 0;
  int _normalDepth = 0;
  bool _dragBegan = false;
  engine::Handle<Storyboard> _slideStoryboard;
};
