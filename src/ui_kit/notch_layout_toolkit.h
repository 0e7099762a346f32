#pragma once
// Moves a widget sideways into the screen's safe area (notches, rounded corners), plus Offset
// pixels further in.
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/ui/widget.h"

namespace engine {
class Camera;
}

class NotchLayoutToolkit : public engine::Component {
 public:
  const char* TypeName() const override { return "NotchLayoutToolkit"; }

  // Null: the standard view of the UI (the orthographic camera at the origin).
  engine::Handle<engine::Camera> MainCamera;
  engine::Handle<engine::Widget> Widget;
  // Screen pixels.
  float Offset = 0.0f;

  void UpdatePosition();

 protected:
  void OnStart() override;
};
