#pragma once
// A letter tile of the rocket's panel, carrying a word beginning. It follows the finger at once;
// on release the page tests where it landed (TouchEnded) and either takes it or sends it back.
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "activities/common/draggable_class.h"
#include "engine/handle.h"
#include "engine/ui/ui_label.h"
#include "timing/storyboard.h"

namespace engine {
class TypeRegistry;
}

class DraggableLetter : public DraggableClass<DraggableLetter> {
 public:
  static constexpr int DragDepth = 30;
  static constexpr float SlideBackSeconds = 0.5f;

  const char* TypeName() const override { return "DraggableLetter"; }

  static bool EnableTouches() { return TouchesEnabled(); }
  static void SetEnableTouches(bool enabled) { SetTouchesEnabled(enabled); }

  // The background's scale; drag deltas are divided by it for drag detection.
  float ScaleCoeff = 1.0f;

  const std::string& Text() const { return _text; }
  // Also shows it on the label.
  void SetText(const std::string& text);

  // Back to the panel place (animated: 0.5 s), depth restored, then onComplete.
  void ReturnToInitialPosition(bool needAnimate, std::function<void()> onComplete = {});
  void BringDepthDrag();
  void BringDepthNormal();
  bool IsSlidingBack() const { return static_cast<bool>(_slideStoryboard); }

  static void RegisterType(engine::TypeRegistry& registry);

 protected:
  void OnCreate() override;
  void OnPress(bool pressed) override;
  void OnDrag(glm::vec2 delta) override;

 private:
  void StopSlide();

  std::string _text;
  engine::Handle<engine::UiLabel> _label;
  glm::vec2 _initialPosititon{0.0f};
  int _usualDepth = 0;
  engine::Handle<Storyboard> _slideStoryboard;
};
