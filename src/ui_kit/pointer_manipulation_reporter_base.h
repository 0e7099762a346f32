#pragma once
// Turns this frame's touches inside the reporter (or, without touches, the left mouse button)
// into one list of pointers and reports it; after the last pointer goes, one empty report.
#include <vector>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/event.h"
#include "ui_kit/layout_enums.h"

struct Pointer {
  int Id = 0;  // the finger id, -1 for the mouse
  PointerActionEnum Action = PointerActionEnum::Down;
  glm::vec3 Position{0.0f};  // screen pixels, z 0
  glm::vec2 Delta{0.0f};     // since the last report, screen pixels
};

class PointerManipulationReporterBase : public engine::Component {
 public:
  using ManipulatedEventHandler = engine::Event<engine::Component*, const std::vector<Pointer>&>;
  const char* TypeName() const override { return "PointerManipulationReporterBase"; }

  // Sender: this reporter.
  ManipulatedEventHandler Manipulated;

  // Whether a screen point belongs to this reporter.
  virtual bool IsPointInner(glm::vec3 point) const = 0;

 protected:
  void OnEnable() override;
  void OnUpdate() override;
  virtual void OnManipulated(const std::vector<Pointer>& pointers) { Manipulated.Raise(this, pointers); }

  bool _wasLMBDown = false;
  bool _pointsCountEqualZero = true;
  glm::vec3 _lastMousePosition{0.0f};

 private:
  void CollectMouse(std::vector<Pointer>& out);
};
