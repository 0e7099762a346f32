#pragma once
// The engine demo's button: each tap shows the next caption, makes the frog hop and says a word.
// It stands in for the start page until the game's pages exist.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/ui/touch_listener.h"

namespace engine {
class Animator;
class AudioSource;
class UiLabel;
class TypeRegistry;
}  // namespace engine

class DemoButton : public engine::Component, public engine::TouchListener {
 public:
  const char* TypeName() const override { return "DemoButton"; }

  engine::Handle<engine::UiLabel> Caption;
  engine::Handle<engine::Animator> Hopper;
  engine::Handle<engine::AudioSource> Voice;
  std::vector<std::string> Captions;
  int Taps = 0;

  void OnClick() override;
  void OnPress(bool pressed) override;

  static void RegisterType(engine::TypeRegistry& registry);
};
