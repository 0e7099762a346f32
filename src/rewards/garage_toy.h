#pragma once
// One toy spot in the garage: shown once the toy with its Id is finished, presented with a fade
// and a pulse when it has just been finished.
#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"

namespace engine {
class TypeRegistry;
class Widget;
}  // namespace engine

class GarageToy : public engine::Component {
 public:
  static constexpr float FadeSeconds = 0.3f;
  static constexpr float PulseSeconds = 0.4f;
  static constexpr float PulseScale = 1.25f;
  static constexpr const char* AppearingSound = "rewards/Garage_Toy_appearing";

  const char* TypeName() const override { return "GarageToy"; }

  // The toy's Id in the catalogue.
  std::string Id;

  // Fades in from nothing with a sound, pulses once, then onComplete (when given).
  void PresentAsNew(std::function<void()> onComplete);
  // Fades out, then onComplete (when given).
  void DisappearAnimating(std::function<void()> onComplete);

  // The spot with that id among spots, or null (logged) for an empty id or no such spot.
  static GarageToy* FindById(const std::vector<engine::Handle<GarageToy>>& spots, const std::string& id);

  static void RegisterType(engine::TypeRegistry& registry);

 protected:
  void OnCreate() override;
  // Stops its animations and leaves the toy as a finished toy looks (full alpha, normal size), so
  // that a presentation cut short never leaves it invisible.
  void OnDisable() override;

 private:
  void Fade(float from, float to, std::function<void()> onComplete);
  void Pulse(std::function<void()> onComplete);

  engine::Handle<engine::Widget> _widget;
};
