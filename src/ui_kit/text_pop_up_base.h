#pragma once
// A popup with a title, a message and up to three buttons (OK, later, cancel) plus a cross. The
// buttons are objects of the template carrying UIButtonSimple or UIButtonLockable components;
// callers attach to their Click. PopUpLayout is what slides in and out.
#include <string>

#include "engine/handle.h"
#include "engine/scene_object.h"
#include "ui_kit/pop_up_base.h"

class TextPopUpBase : public PopUpBase {
 public:
  const char* TypeName() const override { return "TextPopUpBase"; }

  engine::Handle<engine::SceneObject> CancelButton;
  engine::Handle<engine::SceneObject> LaterButton;
  engine::Handle<engine::SceneObject> OkButton;
  engine::Handle<engine::SceneObject> CrossCancel;
  engine::Handle<engine::SceneObject> PopUpLayout;

  virtual int Depth() const { return _depth; }
  virtual void SetDepth(int value) { _depth = value; }
  virtual void OnTick(float value) = 0;
  // Shows one, two or three buttons; okButtonLeft false puts OK left of centre.
  virtual void SetButtonsCount(int count, bool okButtonLeft) {}
  virtual void SetTitle(const std::string& text) {}
  virtual void SetMessage(const std::string& text) {}
  virtual void SetOkButtonLable(const std::string& text) {}
  virtual void SetCancelButtonLable(const std::string& text) {}
  // OK is the answer that cannot be undone: it fires only after a grown-up's hold (the child lock
  // and its balloon), and cancel takes the inviting look in its place.
  virtual void SetOkNeedsHold() {}

 protected:
  engine::SceneObject* ObjectForOpenCloseAnimation() const override { return PopUpLayout.Get(); }
  // Listens to its own progress, then opens.
  void OnCreate() override;

 private:
  int _depth = 0;
};
