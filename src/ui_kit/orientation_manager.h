#pragma once
// Raises orientationChangedEvent when the screen turns.
#include "engine/component.h"
#include "engine/event.h"
#include "engine/input/input.h"

class OrientationManager : public engine::Component {
 public:
  const char* TypeName() const override { return "OrientationManager"; }

  static inline engine::Event<engine::ScreenOrientation> orientationChangedEvent;
  bool _debugMode = false;

  // The input's orientation, or landscape / portrait from the screen's size without input.
  static engine::ScreenOrientation CurrentOrientation();

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  engine::ScreenOrientation _orientation = engine::ScreenOrientation::LandscapeLeft;
};
