/*
 * Registers the game's types, loads a small JSON scene and checks that the rocket's components
 * arrive with their configured field values. Registration has to come first, because the scene
 * names its components by type string.
 */
#include "game_root.h"

#include <gtest/gtest.h>

#include "activities/rocket/ignition.h"
#include "activities/rocket/time_bar.h"
#include "engine/scene.h"
#include "engine/serialize/scene_loader.h"
#include "engine/serialize/type_registry.h"

namespace {

// The registry is a process-wide singleton, and the static's initialiser runs on the first call
// only, so repeated calls do not register the types twice.
void RegisterOnce() {
  static const bool registered = [] {
    RegisterGameTypes(engine::TypeRegistry::Instance());
    return true;
  }();
  (void)registered;
}

TEST(RocketTypesTest, ASceneConfiguresTheCountdownBarAndTheFlame) {
  RegisterOnce();
  EXPECT_TRUE(engine::TypeRegistry::Instance().Check().empty());
  engine::Scene scene;
  const auto result = engine::SceneLoader::LoadFromString(scene, R"({
    "objects": [
      { "name": "TimeBar", "components": [
          { "type": "TimeBar", "fields": { "TimerStopSound": "timer_stop", "ProgressBar": null, "BarSprite": null } } ] },
      { "name": "Flame", "components": [ { "type": "Ignition" } ] }
    ] })", "rocket.json");
  // Asserted rather than expected, because the lines below dereference objects that a failed load
  // would not have created.
  ASSERT_TRUE(result.errors.empty()) << ::testing::PrintToString(result.errors);
  auto* bar = scene.Find("TimeBar")->GetComponent<TimeBar>();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->TimerStopSound, "timer_stop");
  EXPECT_NE(scene.Find("Flame")->GetComponent<Ignition>(), nullptr);
  EXPECT_EQ(engine::EnumFromName<TimerState>("Orange"), TimerState::Orange);
}

}  // namespace
