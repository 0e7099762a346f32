#pragma once
// Shared helpers of the animation tests: controllers from inline JSON, an event recorder, and a
// fixture with one animated object stepped on the simulated clock.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/animation_event_listener.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/scene.h"
#include "engine/scene_object.h"

namespace anim_test {

inline std::shared_ptr<const engine::AnimatorController> MakeController(const std::string& json,
                                                                        std::string* error = nullptr) {
  std::string err;
  auto c = engine::AnimatorController::FromJson(nlohmann::json::parse(json), "test.json", "", &err);
  if (error) *error = err;
  return c;
}

// Records every clip event it receives as "name" or "name:arg"; `onEvent` may act on it.
class Recorder : public engine::Component, public engine::AnimationEventListener {
 public:
  const char* TypeName() const override { return "Recorder"; }
  void OnAnimationEvent(const std::string& name, int argument) override {
    events.push_back(argument ? name + ":" + std::to_string(argument) : name);
    if (onEvent) onEvent(name);
  }
  std::vector<std::string> events;
  std::function<void(const std::string&)> onEvent;
};

struct AnimatorFixture : ::testing::Test {
  engine::Scene scene;
  engine::SceneObject* obj = scene.CreateObject("player");
  engine::Animator* anim = obj->AddComponent<engine::Animator>();
  Recorder* rec = obj->AddComponent<Recorder>();

  void Use(const std::string& json) {
    std::string err;
    auto c = MakeController(json, &err);
    ASSERT_TRUE(c) << err;
    anim->SetController(c);
  }
  void Frames(int n, float dt = 0.25f) {
    for (int i = 0; i < n; ++i) scene.Tick(dt);
  }
  size_t CountOf(const std::string& name) const {
    return static_cast<size_t>(std::count(rec->events.begin(), rec->events.end(), name));
  }
};

}  // namespace anim_test
