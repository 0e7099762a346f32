#pragma once
// The mascot in the garage: waves on arrival, gives one or two thumbs up for a new toy. Its rig
// and clips come from the scene: GustoAnimator must have the state "GustoIn" and the triggers
// "Wave", "ThumbsUp" and "2ThumbsUp". It scales with the widget the page layout sizes.
#include <functional>

#include "engine/component.h"
#include "engine/handle.h"

namespace engine {
class Animator;
class TypeRegistry;
class Widget;
}  // namespace engine

class DispatcherTimer;

class GarageGusto : public engine::Component {
 public:
  static constexpr float ReferenceWidth = 465.0f;
  static constexpr float ScaleFactor = 1.5f;
  static constexpr float ThumbsUpSeconds = 2.0f;

  const char* TypeName() const override { return "GarageGusto"; }

  engine::Handle<engine::Animator> GustoAnimator;

  void Wave();
  // countThumbs 1 or 2 plays that gesture; any count calls onComplete (when given) after
  // ThumbsUpSeconds unless the mascot is disabled first.
  void ThumbsUp(int countThumbs, std::function<void()> onComplete);

  static void RegisterType(engine::TypeRegistry& registry);

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  void Play(const char* trigger, const char* sound);

  engine::Handle<engine::Widget> _widget;
};
