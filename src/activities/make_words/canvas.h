#pragma once
// The paper sheet with the thing's picture. A flip uncovers the next picture: the picture in front
// (ThingPicture, in ThingPanel) is clipped away from the bottom up while the next one
// (ThingPictureAssistant) waits underneath. The sheet's clip ("StartFlip") drives FlipCoefficient
// and raises PlaySound and OnFlippingFinished.
#include <string>

#include "engine/anim/animation_event_listener.h"
#include "engine/component.h"
#include "engine/handle.h"

namespace engine {
class Animator;
class SceneObject;
class TypeRegistry;
class UiTexture;
class WidgetPanel;
class Widget;
}  // namespace engine

class Canvas : public engine::Component, public engine::AnimationEventListener {
 public:
  static constexpr const char* StartFlipParameter = "StartFlip";

  const char* TypeName() const override { return "Canvas"; }

  // ---- scene settings
  engine::Handle<engine::SceneObject> Sheet;
  // Written by the flip clip: 0 at rest, 2 when the front picture is clipped away.
  float FlipCoefficient = 0.0f;
  engine::Handle<engine::WidgetPanel> ThingPanel;
  engine::Handle<engine::WidgetPanel> ThingPanelAssistant;
  engine::Handle<engine::UiTexture> ThingPicture;
  engine::Handle<engine::UiTexture> ThingPictureAssistant;

  // Loads the picture underneath (dropping the one it showed); firstTime shows it in front too.
  void SetTexture(const std::string& textureName, bool firstTime);
  void StartFlipping();
  bool IsFlipping() const;
  // Clip events.
  void OnFlippingFinished();
  void PlaySound();
  // Ends a flip at once: the next picture in front, the sheet at rest.
  void Settle();
  void SetTouchDetection(bool value);
  void Unload();

  void OnAnimationEvent(const std::string& name, int argument) override;

  static void RegisterType(engine::TypeRegistry& registry);

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  engine::Handle<engine::Animator> _animator;
  engine::Handle<engine::Widget> _widget;
};
