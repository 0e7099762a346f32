// The mascot's showcase scene through the game executable's path: his rig is built from the shipped
// content and the cues run him through the walk-in and his gestures without a complaint.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "game_root.h"
#include "engine/anim/animator.h"
#include "engine/host/app_host.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_object.h"

namespace {

std::string GustoResourcesDir() {
  const char* dir = std::getenv("GAME_RESOURCES_DIR");
  return dir ? dir : "";
}

// Collects the name of the animator's current state after each frame for 15 s, then checks the set
// of names and the log.
TEST(GustoDemoScene, BuildsTheRigAndRunsThroughEveryGesture) {
  if (GustoResourcesDir().empty() || !std::filesystem::exists(GustoResourcesDir() + "/Scenes/gusto_demo.json"))
    GTEST_SKIP() << "the built content (GAME_RESOURCES_DIR) is needed";
  std::vector<std::string> args = {"--headless", "--size", "1280x800", "--seed", "7", "--scene", "gusto_demo",
                                   "--resources", GustoResourcesDir(), "--seconds", "15"};
  std::string error;
  auto options = engine::ParseHostOptions(args, &error);
  ASSERT_TRUE(options) << error;
  // Made before the host, so that messages from building the scene and the rig are caught as well
  // as those from running it.
  engine::LogCapture log;
  engine::AppHost host(*options);
  std::set<std::string> states;
  bool eyesFound = false;
  host.SetAfterFrame([&](engine::Scene& scene) {
    engine::SceneObject* rig = scene.Find("UI Root/Gusto/Rig");
    // Frames without a rig are passed over; if it never appears, eyesFound stays false and the
    // test fails.
    if (!rig) return;
    eyesFound |= rig->Find("Body/Head/Eyes") != nullptr;
    if (auto* animator = rig->GetComponent<engine::Animator>()) states.insert(animator->CurrentStateName());
  });
  EXPECT_EQ(host.Run(BuildGameScene), 0);
  EXPECT_TRUE(eyesFound);
  // The sets must be equal: a gesture that never played fails the test, and so does a state
  // outside these five. Order and repeats are not checked.
  EXPECT_EQ(states, (std::set<std::string>{"Idle", "GustoIn", "Wave", "ThumbsUp", "2ThumbsUp"}));
  for (const std::string& line : log.Lines())
    for (const char* who : {"RigBuilder", "RigSprite", "UiSprite", "Animator", "AnimatorCues"})
      EXPECT_EQ(line.find(who), std::string::npos) << line;
}

}  // namespace
