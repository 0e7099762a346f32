#pragma once
// A banner shown beside a held lockable button.
#include "engine/component.h"

class UIButtonLockableBase;

class UIChildLockBannerBase : public engine::Component {
 public:
  const char* TypeName() const override { return "UIChildLockBannerBase"; }

  // First shown for a button.
  virtual void Show(UIButtonLockableBase* button) = 0;
  // Moved over from another button.
  virtual void Reattach(UIButtonLockableBase* button) = 0;
  // Pressed again while still fading out.
  virtual void Restart(UIButtonLockableBase* button) = 0;
  // The hold ended without unlocking.
  virtual void Finish() = 0;
};
