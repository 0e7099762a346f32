#pragma once
// Sizes an object relative to the screen (optionally its safe area) or to a container widget.
// With a widget on the object its width/height change; otherwise its local scale does. Runs in
// late update.
//
// size = container size x relativeSize - borderPadding, by style:
//   Horizontal / Vertical / Both: those axes follow the container;
//   BasedOnHeight: both axes from the container's height (x uses relativeSize.x);
//   FillKeepingRatio / FitInternalKeepingRatio: initialSize scaled uniformly to cover / fit.
#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/handle.h"

namespace engine {

class SceneObject;

enum class StretchStyle { None, Horizontal, Vertical, Both, BasedOnHeight, FillKeepingRatio, FitInternalKeepingRatio };

class Stretch : public Component {
 public:
  const char* TypeName() const override { return "Stretch"; }

  StretchStyle Style() const { return _style; }
  void SetStyle(StretchStyle s) { _style = s; }
  // Null: the screen.
  void SetContainer(SceneObject* container) { _container = container; }
  SceneObject* Container() const { return _container.Get(); }
  glm::vec2 RelativeSize() const { return _relativeSize; }
  void SetRelativeSize(glm::vec2 s) { _relativeSize = s; }
  glm::vec2 InitialSize() const { return _initialSize; }
  void SetInitialSize(glm::vec2 s) { _initialSize = s; }
  glm::vec2 BorderPadding() const { return _borderPadding; }
  void SetBorderPadding(glm::vec2 p) { _borderPadding = p; }
  bool UseSafeArea() const { return _safeArea; }
  void SetUseSafeArea(bool on) { _safeArea = on; }

  // The container's size in this object's local units (its parent's units divided by its scale).
  glm::vec2 ContainerSize() const;
  void Apply();

 protected:
  void OnLateUpdate() override;

 private:
  StretchStyle _style = StretchStyle::Both;
  Handle<SceneObject> _container;
  glm::vec2 _relativeSize{1.0f};
  glm::vec2 _initialSize{1.0f};
  glm::vec2 _borderPadding{0.0f};
  bool _safeArea = false;
};

}  // namespace engine
