#pragma once
// The base of every popup: a component on the popup's own scene object, which is a child of the
// page that opened it (the page keeps it in its PopUps list). This is the part the navigation
// needs; the popups themselves (looks, buttons, open and close animations) derive from it.
#include <functional>

#include "engine/component.h"

class PopUpBase : public engine::Component {
 public:
  const char* TypeName() const override { return "PopUpBase"; }

  // Starts closing; onComplete runs when the popup is closed (at once when nothing animates).
  // The caller's onComplete removes the popup's object.
  virtual void Close(std::function<void()> onComplete) {
    if (onComplete) onComplete();
  }
};
