#pragma once
// A button of the popup demo scene: a tap (or OpenAfterSeconds of game time, when not negative)
// opens a text popup with ButtonsCount buttons on the page the button is on. Each popup button
// closes it with a back step, as the game's popups do.
#include <string>

#include "engine/component.h"
#include "engine/ui/touch_listener.h"

namespace engine {
class TypeRegistry;
}

class PopUpDemoButton : public engine::Component, public engine::TouchListener {
 public:
  const char* TypeName() const override { return "PopUpDemoButton"; }

  int ButtonsCount = 2;
  std::string Message = "Are you sure you want to reset your rewards?";
  float OpenAfterSeconds = -1.0f;

  void OnClick() override { Open(); }
  void Open();

  static void RegisterType(engine::TypeRegistry& registry);

 protected:
  void OnStart() override;

 private:
  engine::Routine OpenLater();
};
