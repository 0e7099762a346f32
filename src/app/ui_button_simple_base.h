#pragma once
// The root of every button: raises Click when the user's action is complete.
#include "engine/component.h"
#include "engine/event.h"

class UIButtonSimpleBase : public engine::Component {
 public:
  const char* TypeName() const override { return "UIButtonSimpleBase"; }

  // Sender: this button.
  engine::Event<engine::Component*> Click;

  virtual void HandleUsersAction() { OnClickRaised(); }

 protected:
  void OnClickRaised() { Click.Raise(this); }
  void OnDisable() override { Component::OnDisable(); }
};
