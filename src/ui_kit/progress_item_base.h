#pragma once
// One star of a progress row.
#include "engine/component.h"

class ProgressItemBase : public engine::Component {
 public:
  const char* TypeName() const override { return "ProgressItemBase"; }

  virtual void SetFill() = 0;
  // Lit with its zoom and sound.
  virtual void AnimateFill() = 0;
  virtual void SetEmpty() = 0;
  virtual int GetWidth() const = 0;
  virtual int GetHeight() const = 0;
  virtual void IsFirst(bool value) { _isFirst = value; }
  virtual void IsLast(bool value) { _isLast = value; }

  bool First() const { return _isFirst; }
  bool Last() const { return _isLast; }

 protected:
  bool _isFirst = false;
  bool _isLast = false;
};
