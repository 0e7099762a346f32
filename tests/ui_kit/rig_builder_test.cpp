/*
 * Checks that a character rig is built correctly from a JSON description and that animations drive
 * it as intended. The first tests feed small descriptions to RigBuilder and look at nesting,
 * depths and the handling of broken parts. The fixture tests load the built mascot, compare its
 * parts with its description and atlas, then step the scene in fixed frames while its animator
 * plays. The last test needs no content: it runs AnimatorCues against a tiny controller and notes
 * the frames at which cues are given.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/animation_event_listener.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/log.h"
#include "engine/render/atlas.h"
#include "engine/render/render_device.h"
#include "engine/render/texture_cache.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "ui_kit/animator_cues.h"
#include "ui_kit/rig_builder.h"
#include "ui_kit/rig_sprite.h"

using engine::SceneObject;
using nlohmann::json;

namespace {

// Frames of 1/16 s (exact in binary).
constexpr float RigFrame = 0.0625f;

std::string RigResourcesDir() {
  // getenv returns null for an unset variable, and a std::string must not be made from null, so
  // that case becomes an empty path, on which the fixture skips.
  const char* dir = std::getenv("GAME_RESOURCES_DIR");
  return dir ? dir : "";
}

// ---- building from a description (no pictures needed)

TEST(RigBuilder, NestsPartsUnderTheirParentsWhateverTheListOrder) {
  // Paint order lists the shell (behind the body) before the body it hangs from.
  const json rig = json::parse(R"({"parts": [
    {"name": "Shell", "parent": "Body", "sprite": "shell", "position": [0, 95], "depth": 1},
    {"name": "Leg", "parent": "", "sprite": "leg", "position": [-47.5, 92.5], "depth": 2},
    {"name": "Body", "parent": "", "sprite": "body", "position": [0, 87.5], "depth": 4},
    {"name": "Head", "parent": "Body", "sprite": "head", "position": [0, 187.5], "depth": 7},
    {"name": "Eyes", "parent": "Head", "sprite": "eyes", "position": [0, 115], "depth": 8}
  ]})");
  engine::Scene scene;
  SceneObject* root = scene.CreateObject("Mascot");
  auto* builder = root->AddComponent<RigBuilder>();
  // The base is added to each part's own depth, so the body's 4 becomes 14 and the shell's 1
  // becomes 11.
  builder->BaseDepth = 10;
  ASSERT_TRUE(builder->Build(rig, nullptr));

  // Paths are given from the rig's root, while positions are relative to the parent, exactly as
  // the description states them.
  struct Expect {
    const char* path;
    glm::vec2 position;
    int depth;
  } cases[] = {{"Body", {0, 87.5f}, 14}, {"Body/Shell", {0, 95}, 11}, {"Leg", {-47.5f, 92.5f}, 12},
               {"Body/Head", {0, 187.5f}, 17}, {"Body/Head/Eyes", {0, 115}, 18}};
  for (const Expect& e : cases) {
    SCOPED_TRACE(e.path);
    SceneObject* o = root->Find(e.path);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(glm::vec2(o->LocalPosition()), e.position);
    ASSERT_NE(o->GetComponent<RigSprite>(), nullptr);
    EXPECT_EQ(o->GetComponent<RigSprite>()->Depth(), e.depth);
    // PartPath goes the other way, from a part's plain name to its full path below the root.
    EXPECT_EQ(builder->PartPath(o->Name()), e.path);
  }
  // Siblings keep the list's order: the leg was listed before the body.
  EXPECT_EQ(root->Child(0)->Name(), "Leg");
  EXPECT_EQ(root->Child(1)->Name(), "Body");
  EXPECT_EQ(root->Find("Body")->Child(0)->Name(), "Shell");

  // Eyes 115 above the head's joint, the head 187.5 above the body's, the body 87.5 above ground.
  EXPECT_NEAR(root->Find("Body/Head/Eyes")->Position().y, 87.5f + 187.5f + 115.0f, 1e-3f);
}

TEST(RigBuilder, LeavesOutBrokenPartsWithALogLineAndRebuildsInPlace) {
  // Hat names a parent that is not listed, Body appears twice, and A and B are each other's
  // parent, so neither can be reached from the root. Only the first Body and its Arm can be built.
  const json rig = json::parse(R"({"parts": [
    {"name": "Body", "position": [0, 10]},
    {"name": "Hat", "parent": "Head", "position": [0, 5]},
    {"name": "Body", "position": [5, 5]},
    {"name": "A", "parent": "B"}, {"name": "B", "parent": "A"},
    {"name": "Arm", "parent": "Body", "position": [3, 4]}
  ]})");
  engine::LogCapture log;
  engine::Scene scene;
  SceneObject* root = scene.CreateObject("Mascot");
  auto* builder = root->AddComponent<RigBuilder>();
  // Broken parts are left out one by one; they do not make the whole build fail.
  ASSERT_TRUE(builder->Build(rig, nullptr));
  EXPECT_TRUE(log.Contains("'Hat' has no reachable parent 'Head'"));
  EXPECT_TRUE(log.Contains("names the part 'Body' twice"));
  EXPECT_TRUE(log.Contains("'A' has no reachable parent 'B'"));
  EXPECT_TRUE(log.Contains("'B' has no reachable parent 'A'"));
  ASSERT_EQ(root->ChildCount(), 1u);
  EXPECT_EQ(glm::vec2(root->Find("Body")->LocalPosition()), glm::vec2(0, 10));  // the first Body
  ASSERT_NE(root->Find("Body/Arm"), nullptr);

  // A rebuild replaces the parts; an unreadable description keeps them.
  builder->Build(rig, nullptr);
  // A count of 1 shows that the old parts were replaced; a build that merely added would leave two
  // bodies.
  EXPECT_EQ(root->ChildCount(), 1u);
  EXPECT_EQ(root->Find("Body")->ChildCount(), 1u);
  // Cleared so that the count below covers just the three failing builds: a part without a name, a
  // position with one number, and a description without parts. Each must log exactly one line.
  log.Clear();
  EXPECT_FALSE(builder->Build(json::parse(R"({"parts": [{"position": [0, 0]}]})"), nullptr));
  EXPECT_FALSE(builder->Build(json::parse(R"({"parts": [{"name": "X", "position": [0]}]})"), nullptr));
  EXPECT_FALSE(builder->Build(json::parse(R"({"bones": []})"), nullptr));
  EXPECT_EQ(log.Lines().size(), 3u);
  EXPECT_NE(root->Find("Body/Arm"), nullptr);

  // Build without arguments reads the description named by Rig, so here the file itself is what
  // fails.
  builder->Rig = "Rigs/NoSuchRig";
  EXPECT_FALSE(builder->Build());
  EXPECT_TRUE(log.Contains("cannot read the rig 'Rigs/NoSuchRig'"));
}

// ---- the shipped mascot: rig, atlas and controller together

class ShippedMascot : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping returns from SetUp at once and the test body does not run, so the members below may
    // stay unset.
    if (RigResourcesDir().empty() || !std::filesystem::exists(RigResourcesDir() + "/Rigs/Gusto.json"))
      GTEST_SKIP() << "the built content (GAME_RESOURCES_DIR) is needed";
    device = engine::RenderDevice::CreateHeadless(64, 64);
    ASSERT_TRUE(device);
    // The root has to be set before ReadText below, which finds the rig relative to it. The device
    // is given the same root separately for its own loading.
    engine::Resources::SetRoot(RigResourcesDir());
    device->SetResourcesRoot(RigResourcesDir());
    rigJson = json::parse(*engine::Resources::ReadText("Rigs/Gusto"));
  }
  // The mascot as the garage holds it: a placed object, the rig and its animator below.
  SceneObject* Build(engine::Scene& scene) {
    SceneObject* holder = scene.CreateObject("Gusto");
    SceneObject* rig = holder->CreateChild("Rig");
    builder = rig->AddComponent<RigBuilder>();
    builder->Rig = "Rigs/Gusto";
    EXPECT_TRUE(builder->Build());
    // The animator is added to the rig object itself once the parts exist below it, so the
    // controller's tracks have parts to find.
    animator = rig->AddComponent<engine::Animator>();
    EXPECT_TRUE(animator->LoadController(RigResourcesDir() + "/Anim/gusto.json"));
    return rig;
  }
  std::unique_ptr<engine::RenderDevice> device;
  json rigJson;
  // Build sets these two, and they point into the scene passed to it, so they are valid only while
  // that scene lives.
  RigBuilder* builder = nullptr;
  engine::Animator* animator = nullptr;
};

TEST_F(ShippedMascot, EveryPartHangsFromItsParentAndEverySpriteItMayShowIsInTheAtlas) {
  engine::LogCapture log;
  engine::Scene scene;
  SceneObject* rig = Build(scene);
  // The streamed text is evaluated only when the check fails, so an empty log is never indexed.
  EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0];
  auto atlas = device->Textures().LoadAtlas(rigJson["atlas"].get<std::string>());
  ASSERT_TRUE(atlas);

  // Equal sizes rule out a part left out in building; the loop below then checks each one by name.
  ASSERT_EQ(builder->Parts().size(), rigJson["parts"].size());
  for (const json& p : rigJson["parts"]) {
    const std::string name = p["name"];
    SCOPED_TRACE(name);
    SceneObject* o = builder->PartObject(name);
    ASSERT_NE(o, nullptr);
    const std::string parent = p["parent"];
    // An empty parent means that the part hangs directly from the rig object.
    EXPECT_EQ(o->Parent(), parent.empty() ? rig : builder->PartObject(parent));
    auto* sprite = o->GetComponent<RigSprite>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->SpriteName(), p["sprite"].get<std::string>());
    ASSERT_NE(sprite->GetSprite(), nullptr);
    // The picture's own size, its joint on the object's origin.
    const json& info = rigJson["sprites"][sprite->SpriteName()];
    EXPECT_EQ(sprite->Width(), info["size"][0].get<int>());
    EXPECT_EQ(sprite->Height(), info["size"][1].get<int>());
    const glm::vec4 r = sprite->PivotRect();
    // The rectangle holds its corner relative to the joint, then its size, so -x / width is the
    // joint's place across the picture. With a corner at -20 and a width of 80 the joint lies at
    // 0.25.
    EXPECT_NEAR(-r.x / r.z, info["pivot"][0].get<float>(), 1e-3f);
    EXPECT_NEAR(-r.y / r.w, info["pivot"][1].get<float>(), 1e-3f);
    // These are the pictures the part may change to, so each must be in the atlas and not just the
    // one shown first.
    for (const json& s : p["sprites"]) EXPECT_NE(atlas->Find(s.get<std::string>()), nullptr) << s;
  }

  // Mirrored, the arm still hangs from its shoulder: the joint mirrors across the picture.
  auto* arm = builder->PartObject("ArmLeft")->GetComponent<RigSprite>();
  const glm::vec4 before = arm->PivotRect();
  arm->SetFlip(true, false);
  const glm::vec4 after = arm->PivotRect();
  // Mirroring turns the span from x to x + width into the span from -(x + width) to -x. A corner
  // at -20 with a width of 80 moves to -60, while y is untouched.
  EXPECT_NEAR(after.x, -(before.x + before.z), 1e-3f);
  EXPECT_EQ(after.y, before.y);
}

// The garage's way: play "GustoIn", set a gesture's trigger, then wait for him to settle.
struct EventLog : engine::Component, engine::AnimationEventListener {
  // Counts events by name and ignores their number, so an event fired twice shows up as 2.
  std::map<std::string, int> counts;
  void OnAnimationEvent(const std::string& name, int) override { ++counts[name]; }
};

TEST_F(ShippedMascot, EachGestureWalksInPlaysOnceAndReturnsToIdle) {
  engine::LogCapture log;
  engine::Scene scene;
  SceneObject* rig = Build(scene);
  auto* events = rig->AddComponent<EventLog>();
  scene.Tick(RigFrame);
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
  // Blinking runs on a second layer, alongside whatever state the first one is in.
  EXPECT_EQ(animator->CurrentStateName(1), "Blink");

  // Plays the walk once just to read its clip length; each round below starts it again from the
  // beginning.
  const float gustoInLength = [&] {
    animator->Play("GustoIn");
    return animator->CurrentClipLength();
  }();
  EXPECT_GT(gustoInLength, 0.5f);
  for (const char* gesture : {"Wave", "ThumbsUp", "2ThumbsUp"}) {
    SCOPED_TRACE(gesture);
    // Cleared each round so that the counts checked further down belong to one gesture.
    events->counts.clear();
    animator->Play("GustoIn");
    // The trigger is set while the walk is still playing and has to stay pending until the walk
    // lets the gesture start.
    animator->SetTrigger(gesture);
    std::vector<std::pair<std::string, float>> entered;  // state, seconds after the call
    std::string armAt2s;
    // Runs 96 frames, 6 s. A frame of 1/16 s adds up without rounding, so t + RigFrame is exactly
    // the time reached by the tick.
    for (float t = 0; t < 6.0f; t += RigFrame) {
      scene.Tick(RigFrame);
      const std::string& s = animator->CurrentStateName();
      // Records a state only when it changes, so the list is the path taken through the states and
      // when each was entered.
      if (entered.empty() || entered.back().first != s) entered.emplace_back(s, t + RigFrame);
      // Hit once per round, on the 32nd frame, where the time reached is exactly 2 s.
      if (std::abs(t + RigFrame - 2.0f) < 1e-4f) armAt2s = builder->PartObject("ArmRight")->GetComponent<RigSprite>()->SpriteName();
    }
    // Has to stop the test on failure, because the entries are indexed below. Exactly three also
    // means that the gesture played once.
    ASSERT_EQ(entered.size(), 3u);
    EXPECT_EQ(entered[0].first, "GustoIn");
    EXPECT_EQ(entered[1].first, gesture);
    EXPECT_EQ(entered[2].first, "Idle");
    // The gesture waits for him to stop (taken on the frame after the walk's end) and lasts no
    // longer than the garage's 2 s wait.
    EXPECT_NEAR(entered[1].second, gustoInLength, 2 * RigFrame);
    EXPECT_LE(entered[2].second - entered[1].second, 2.0f + RigFrame);
    // When the garage's 2 s timer ends, the thumbs are up.
    if (std::string(gesture) != "Wave") { EXPECT_EQ(armAt2s, "arm_right_thumb"); }
    EXPECT_EQ(events->counts["Arrived"], 1);
    EXPECT_EQ(events->counts["GestureDone"], 1);
    // Settled on the spot the garage placed him at, standing on his default pictures.
    EXPECT_NEAR(rig->LocalPosition().x, 0.0f, 1e-3f);
    EXPECT_EQ(builder->PartObject("ArmRight")->GetComponent<RigSprite>()->SpriteName(), "arm_right_down");
    // A gesture may swap pictures while it plays, so this checks that the swap was undone at the
    // end.
    EXPECT_EQ(builder->PartObject("Mouth")->GetComponent<RigSprite>()->SpriteName(), "mouth_smile");
  }
  // Every track found its part and every sprite it names exists.
  EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0];
}

TEST_F(ShippedMascot, WalksInFromOffStageAndBlinksWhileIdle) {
  engine::Scene scene;
  SceneObject* rig = Build(scene);
  scene.Tick(RigFrame);
  animator->Play("GustoIn");
  scene.Tick(RigFrame);
  // The walk must place him far to the left within its first frame, or he would be seen standing
  // at his spot first.
  EXPECT_LT(rig->LocalPosition().x, -900.0f);
  auto* eyes = builder->PartObject("Eyes")->GetComponent<RigSprite>();
  std::set<std::string> eyeSprites;
  // Starts above any real scale, so the first sample replaces it.
  float lowestBody = 1e9f;
  for (float t = 0; t < 6.0f; t += RigFrame) {
    scene.Tick(RigFrame);
    eyeSprites.insert(eyes->SpriteName());
    lowestBody = std::min(lowestBody, builder->PartObject("Body")->LocalScale().y);
  }
  // Comparing the whole set asks for both pictures to have been seen and for no third one.
  EXPECT_EQ(eyeSprites, (std::set<std::string>{"eyes_open", "eyes_closed"}));
  EXPECT_LT(lowestBody, 0.95f);  // squashes when he stops
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
}

// ---- the showcase driver

TEST(AnimatorCues, PlaysTheEntryStateAndTheNextTriggerOnItsTimetable) {
  // No transition uses A or B, so a trigger stays set once given and can still be read after the
  // tick. State In returns to Idle by itself when its 0.25 s clip, four frames, has ended.
  const char* const controller = R"({
    "parameters": [{"name": "A", "type": "trigger"}, {"name": "B", "type": "trigger"}],
    "clips": {"idle": {"length": 1, "loop": true}, "in": {"length": 0.25}},
    "layers": [{"default": "Idle", "states": [{"name": "Idle", "clip": "idle"}, {"name": "In", "clip": "in"}],
                "transitions": [{"from": "In", "to": "Idle", "exitTime": 1}]}]})";
  std::string error;
  auto c = engine::AnimatorController::FromJson(json::parse(controller), "cues.json", "", &error);
  ASSERT_TRUE(c) << error;
  engine::Scene scene;
  SceneObject* o = scene.CreateObject("Actor");
  auto* animator = o->AddComponent<engine::Animator>();
  animator->SetController(c);
  auto* cues = o->AddComponent<AnimatorCues>();
  cues->EnterState = "In";
  cues->Triggers = {"A", "B"};
  cues->StartDelaySeconds = 0.5f;
  cues->IntervalSeconds = 1.0f;
  cues->Loop = false;
  std::vector<int> givenAt;  // frame numbers at which a cue was given
  // 64 frames are 4 s. A third cue would fall due around frame 41, so the run is long enough to
  // show that none comes.
  for (int frame = 1; frame <= 64; ++frame) {
    // A cue is given inside Tick, so comparing the counter before and after tells which frame gave
    // it.
    const int before = cues->CuesGiven();
    scene.Tick(RigFrame);
    if (cues->CuesGiven() != before) {
      givenAt.push_back(frame);
      // Read within the frame of the cue, well before the four-frame clip can fall back to Idle.
      EXPECT_EQ(animator->CurrentStateName(), "In");
      EXPECT_TRUE(animator->IsTriggerSet(cues->CuesGiven() == 1 ? "A" : "B"));
    }
  }
  // 0.5 s is 8 frames, 1 s 16; without Loop it stops after the last trigger.
  ASSERT_EQ(givenAt.size(), 2u);
  // The interval must be exact to the frame, while the first cue may come one frame either side of
  // the ninth.
  EXPECT_EQ(givenAt[1] - givenAt[0], 16);
  EXPECT_NEAR(givenAt[0], 9, 1);
}

}  // namespace
