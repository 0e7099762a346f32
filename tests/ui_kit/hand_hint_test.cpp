/*
 * Plays the tap, swipe and drag hand hints in a small scene with a fixed time step and checks
 * which events, states and callbacks come in which frame. HintFixture builds the object tree,
 * gives an animator a short controller written as JSON and runs one settling tick; a test then
 * calls Init, Play and Frames. Play and Frames feed a shared trace that tests compare as a whole
 * or clear midway. The last tests run the hints on the shipped controllers and create them through
 * the factory. Expected frame numbers rest on the settling tick and the clip lengths, so changing
 * either shifts them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/serialize/scene_loader.h"
#include "engine/serialize/type_registry.h"
#include "engine/ui/widget.h"
#include "timing/storyboard.h"
#include "ui_kit/drag_hand_hint.h"
#include "ui_kit/hand_hint_factory.h"
#include "ui_kit/swipe_hand_hint.h"
#include "ui_kit/tap_hand_hint.h"
#include "ui_kit/ui_kit_types.h"

using engine::SceneObject;

namespace {

// Frames of 1/16 s (exact in binary); clip lengths and move times below are whole frames.
constexpr float HintFrame = 0.0625f;

// The hints' controllers with short clips of known lengths (the shipped ones are checked below).
const char* const TapController = R"({
  "clips": {
    "idle": {"length": 0.5, "loop": true, "tracks": [{"path": "Hand", "property": "alpha", "keys": [{"t": 0, "v": 0}]}]},
    "appears": {"length": 0.25, "events": [{"t": 0.25, "name": "Appeared"}]},
    "taps": {"length": 0.5, "events": [{"t": 0.5, "name": "Finished"}]}
  },
  "layers": [{"default": "hand_Idle",
    "states": [{"name": "hand_Idle", "clip": "idle"}, {"name": "hand_Appears", "clip": "appears"},
               {"name": "hand_Taps", "clip": "taps"}],
    "transitions": [{"from": "hand_Taps", "to": "hand_Idle", "exitTime": 1}]}]
})";
// The swipe lasts eight frames. Finished comes at the very end of the clip and the exit to Idle
// one frame later, which the swipe trace expects as frames 9 and 10.
const char* const SwipeController = R"({
  "clips": {"idle": {"length": 0.5, "loop": true}, "swipe": {"length": 0.5, "events": [{"t": 0.5, "name": "Finished"}]}},
  "layers": [{"default": "Idle",
    "states": [{"name": "Idle", "clip": "idle"}, {"name": "hand_swipe", "clip": "swipe"}],
    "transitions": [{"from": "hand_swipe", "to": "Idle", "exitTime": 1}]}]
})";
// Pressed has no exit time, so the hand stays in it after its 0.25 s clip until Unpress is set,
// which leaves room for a carry of any length. Taken comes at 0.1875 s, three frames in and one
// before the clip ends. Press leads from every state, Pressed included.
const char* const DragController = R"({
  "parameters": [{"name": "Press", "type": "trigger"}, {"name": "Unpress", "type": "trigger"}],
  "clips": {
    "idle": {"length": 0.5, "loop": true},
    "press": {"length": 0.25, "events": [{"t": 0.1875, "name": "Taken"}]},
    "release": {"length": 0.375, "events": [{"t": 0.125, "name": "VisualUnpressed"}, {"t": 0.375, "name": "UnpressFinished"}]}
  },
  "layers": [{"default": "Idle",
    "states": [{"name": "Idle", "clip": "idle"}, {"name": "Pressed", "clip": "press"}, {"name": "Released", "clip": "release"}],
    "transitions": [
      {"from": "*", "to": "Pressed", "conditions": [{"trigger": "Press"}], "canTransitionToSelf": true},
      {"from": "Pressed", "to": "Released", "conditions": [{"trigger": "Unpress"}]},
      {"from": "Released", "to": "Idle", "exitTime": 1}]}]
})";

// Malformed text makes the JSON parser throw, while a controller the engine rejects is reported
// through error. The check is an EXPECT because gtest's fatal ASSERT can't be used in a function
// that returns a value, so after a failure the null pointer still goes back to the caller.
std::shared_ptr<const engine::AnimatorController> Controller(const std::string& json) {
  std::string error;
  auto c = engine::AnimatorController::FromJson(nlohmann::json::parse(json), "hand.json", "", &error);
  EXPECT_TRUE(c) << error;
  return c;
}

// What happened in which frame: clip events, state entries, IsAnimating changes, callbacks.
struct Happening {
  // The scene's frame count when the entry was noted, not the number of frames since Play.
  uint64_t frame;
  std::string what;
  // Member-wise equality lets EXPECT_EQ compare whole traces, so an extra, missing or reordered
  // entry fails the test.
  bool operator==(const Happening&) const = default;
};
// Lets gtest print a failing trace as readable entries instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Happening& h) { return os << "{" << h.frame << ", " << h.what << "}"; }
using Trace = std::vector<Happening>;

// page / Container (moved by the hint) / Hint (hint + animator) / Hand (a plain widget)
template <class Hint>
struct HintFixture : ::testing::Test {
  // Before the scene: its teardown stops the hints, whose callbacks still note into the trace.
  Trace trace;
  engine::Scene scene;
  SceneObject* page = scene.CreateObject("Page");
  SceneObject* container = page->CreateChild("Container");
  SceneObject* hintObject = container->CreateChild("Hint");
  // The name has to match the track path "Hand" in the tap controller's idle clip, which drives
  // this widget's alpha.
  SceneObject* hand = hintObject->CreateChild("Hand");
  // Null until Build runs, as is the hint below. Both belong to the object tree, so they can't be
  // used once the page has been destroyed.
  engine::Animator* animator = nullptr;
  Hint* hint = nullptr;
  std::string lastState;
  bool lastAnimating = false;

  // Has to run before Play, Frames or Observe, which all go through the animator and the hint.
  void Build(const std::string& controller) {
    hand->AddComponent<engine::Widget>()->SetColor(glm::vec4(1.0f, 0.8f, 0.6f, 1.0f));
    animator = hintObject->AddComponent<engine::Animator>();
    animator->SetController(Controller(controller));
    hint = hintObject->AddComponent<Hint>();
    // Subscribed after the hint has been added. The drag trace expects the hint's own callback,
    // such as pressed, ahead of the name of the event that caused it.
    animator->ClipEventRaised += [this](const std::string& name, int) { Note(name); };
    scene.Tick(HintFrame);  // settle: every component started, frame 1
    // Takes the default state as the baseline, so the trace doesn't open with an entry for it.
    lastState = animator->CurrentStateName();
  }
  // Something raised inside a tick gets that tick's number and so lines up with what Observe notes
  // right after the tick.
  void Note(const std::string& what) { trace.push_back({scene.Time().frameCount, what}); }
  // Notes only differences from the last look, so a state entered and left within a single tick
  // goes unseen. The expected traces depend on the order here: within one frame the events raised
  // during the tick come first, then the state, then the change of IsAnimating.
  void Observe() {
    if (animator->CurrentStateName() != lastState) {
      lastState = animator->CurrentStateName();
      Note("state " + lastState);
    }
    if (hint->IsAnimating() != lastAnimating) {
      lastAnimating = hint->IsAnimating();
      Note(lastAnimating ? "animating" : "not animating");
    }
  }
  // Noted with the frame it follows.
  void Play() {
    // Noted before the call, so whatever the hint does at once comes after it in the trace.
    Note("play");
    hint->Play();
    Observe();
  }
  // Observes after each tick rather than once at the end, otherwise a change would be stamped with
  // a later frame than the one it happened in.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      scene.Tick(HintFrame);
      Observe();
    }
  }
  glm::vec2 World(const SceneObject* o) const { return glm::vec2(o->Position()); }
  // Tests expect one while a hand is moving and none once the hint has ended or been stopped, so a
  // move must not leave its component behind.
  size_t Storyboards() const { return hintObject->GetComponents<Storyboard>().size(); }
};

// Meant for interpolated points, where rounding may creep in. Tests compare a move's end point
// exactly, because it has to land on the target itself.
void ExpectNear(glm::vec2 actual, glm::vec2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

// ---- tap

using TapHandHintTest = HintFixture<TapHandHint>;

// The run takes 16 frames: four to appear (2 to 5), four to move (6 to 9) and eight to tap (10 to
// 17). path[i] holds the position after frame i + 2.
TEST_F(TapHandHintTest, AppearsMovesThenTapsAndFinishes) {
  Build(TapController);
  const glm::vec2 from(1.0f, 2.0f), to(3.0f, 6.0f);
  // The first call uses a start that is 0.15 lower on both axes, so a value kept from it would
  // fail the placement check right after Play.
  hint->Init(from - glm::vec2(0.15f), to, TimeSpan::FromMilliseconds(250), false);
  hint->Init(from, to, TimeSpan::FromMilliseconds(250), false);  // Init again replaces the values
  EXPECT_FLOAT_EQ(hint->MovingTimeSeconds, 0.25f);
  std::vector<glm::vec2> path;
  Play();
  ExpectNear(World(container), from, "placed at the start at once");
  for (int i = 0; i < 16; ++i) {
    Frames(1);
    path.push_back(World(container));
  }
  // Played after the settling frame 1: the clip runs from frame 2.
  EXPECT_EQ(trace, (Trace{{1, "play"},
                          {1, "state hand_Appears"},
                          {1, "animating"},
                          {5, "Appeared"},        // end of the 0.25 s appearance
                          {10, "state hand_Taps"},  // the frame after the move's last value
                          {17, "Finished"},
                          {17, "not animating"}}));
  // Still at the start while appearing; then a linear move of 0.25 s, exactly onto the target.
  ExpectNear(path[3], from, "frame 5");
  // One frame of the move is 0.0625 of 0.25 s, a quarter of the way: (1, 2) + 0.25 * (2, 4) =
  // (1.5, 3).
  ExpectNear(path[4], from + 0.25f * (to - from), "frame 6");
  ExpectNear(path[5], from + 0.5f * (to - from), "frame 7");
  // Index 7 is frame 9, the fourth and last step of the move. Index 15 is frame 17, which shows
  // that tapping doesn't shift the container.
  EXPECT_EQ(path[7], to);
  EXPECT_EQ(path[15], to);
  EXPECT_EQ(Storyboards(), 0u);
}

TEST_F(TapHandHintTest, StopDuringTheMoveLeavesTheHandAndNeverTaps) {
  Build(TapController);
  hint->Init({0, 0}, {4, 0}, TimeSpan::FromMilliseconds(250), false);
  Play();
  Frames(5);  // appeared at frame 5, first move value at frame 6
  ASSERT_EQ(Storyboards(), 1u);
  const glm::vec2 stoppedAt = World(container);
  EXPECT_GT(stoppedAt.x, 0.0f);
  hint->Stop();
  Observe();
  // Long enough for the rest of the move and the whole tap clip, so a move that survived Stop
  // would show up in the checks below.
  Frames(20);
  EXPECT_EQ(World(container), stoppedAt);
  EXPECT_EQ(animator->CurrentStateName(), "hand_Idle");
  EXPECT_FALSE(hint->IsAnimating());
  for (const Happening& h : trace) EXPECT_NE(h.what, "state hand_Taps");
  EXPECT_EQ(Storyboards(), 0u);
}

TEST_F(TapHandHintTest, PlayingAgainDuringTheMoveStartsOver) {
  Build(TapController);
  hint->Init({0, 0}, {4, 0}, TimeSpan::FromMilliseconds(250), false);
  Play();
  // This is frame 7, with two of the four move steps done and the container at x 2.
  Frames(6);  // mid-move
  Play();
  // This is frame 10. The first run would have reached its target at frame 9 and entered hand_Taps
  // at 10, while the second, played at frame 7, is still appearing until frame 11.
  Frames(3);  // the old move would have ended and tapped by now
  EXPECT_EQ(World(container), glm::vec2(0, 0));
  EXPECT_EQ(animator->CurrentStateName(), "hand_Appears");
  // Ends at frame 24, one past the second run: appearing 8 to 11, moving 12 to 15, tapping 16 to
  // 23.
  Frames(14);
  EXPECT_EQ(World(container), glm::vec2(4, 0));
  EXPECT_FALSE(hint->IsAnimating());
}

TEST_F(TapHandHintTest, ObjectsAreReadWhenPlayed) {
  Build(TapController);
  SceneObject* start = scene.CreateObject("Start");
  SceneObject* target = scene.CreateObject("Target");
  start->SetPosition({-1, -1, 0});
  target->SetPosition({5, 5, 0});
  // The points (9, 9) have to give way to the objects set next. 125 ms makes a move of two frames.
  hint->Init({9, 9}, {9, 9}, TimeSpan::FromMilliseconds(125), false);
  hint->InitObject = start;
  hint->TargetObject = target;
  Frames(1);  // the every-frame step reads newly set objects
  EXPECT_EQ(hint->InitPosition, glm::vec2(-1, -1));
  EXPECT_EQ(hint->TargetPosition, glm::vec2(5, 5));
  Play();
  Frames(2);
  // Play came at frame 2 and this is frame 4, before the hand has finished appearing at frame 6.
  // The old target is still the one reached, so it is fixed by Play and not when the move begins.
  target->SetPosition({7, 7, 0});  // not followed frame by frame
  Frames(12);
  EXPECT_EQ(World(container), glm::vec2(5, 5));
  Play();  // read again
  Frames(12);
  EXPECT_EQ(World(container), glm::vec2(7, 7));
}

// Local positions are in the container's parent's space; with an object the object's world
// coordinates are applied as they are.
TEST_F(TapHandHintTest, LocalOrWorldPositions) {
  Build(TapController);
  // Offset and scale make the two spaces differ. World (1, 2) is local ((1 - 10) / 2, 2 / 2) =
  // (-4.5, 1), and local (1, 2) is world (10 + 2 * 1, 2 * 2) = (12, 4).
  page->SetPosition({10, 0, 0});
  page->SetLocalScale({2, 2, 1});
  SceneObject* start = scene.CreateObject("Start");
  start->SetPosition({1, 1, 0});
  struct Case {
    bool local;
    bool useObject;
    glm::vec2 expectedLocal;
    glm::vec2 expectedWorld;
  };
  const Case cases[] = {
      {false, false, {-4.5f, 1.0f}, {1, 2}},
      {true, false, {1, 2}, {12, 4}},
      {true, true, {1, 1}, {12, 2}},
  };
  for (const Case& c : cases) {
    hint->Init({1, 2}, {1, 2}, TimeSpan::FromMilliseconds(125), c.local);
    hint->InitObject = c.useObject ? start : nullptr;
    // No frame is run between Play and the checks, because the placement has to happen within the
    // call.
    hint->Play();
    ExpectNear(glm::vec2(container->LocalPosition()), c.expectedLocal, "local");
    ExpectNear(World(container), c.expectedWorld, "world");
    EXPECT_EQ(container->Position().z, page->Position().z + 0.0f);
    hint->Stop();
  }
}

// The results are read without another tick: disabling has to end the hint, return the animator to
// idle and remove the running move within the call itself.
TEST_F(TapHandHintTest, DisablingTheHintStopsIt) {
  Build(TapController);
  hint->Init({0, 0}, {1, 0}, TimeSpan::FromMilliseconds(250), false);
  Play();
  Frames(6);
  hint->SetEnabled(false);
  EXPECT_FALSE(hint->IsAnimating());
  EXPECT_EQ(animator->CurrentStateName(), "hand_Idle");
  EXPECT_EQ(Storyboards(), 0u);
  // Leaving the page (its object deactivated) too.
  hint->SetEnabled(true);
  Play();
  // The hint sits two levels below the page, so this checks that deactivating an ancestor reaches
  // it as well.
  page->SetActive(false);
  EXPECT_FALSE(hint->IsAnimating());
}

// ---- swipe

using SwipeHandHintTest = HintFixture<SwipeHandHint>;

// The hint is over at the Finished event, while the animator leaves the swipe state one frame
// later, so "not animating" precedes "state Idle".
TEST_F(SwipeHandHintTest, SwipesAndFinishes) {
  Build(SwipeController);
  hint->Init({2, 3}, SwipeDirection::LeftToRight, false);
  Play();
  EXPECT_EQ(World(container), glm::vec2(2, 3));
  Frames(10);
  EXPECT_EQ(trace, (Trace{{1, "play"},
                          {1, "state hand_swipe"},
                          {1, "animating"},
                          {9, "Finished"},  // the 0.5 s clip, from frame 2
                          {9, "not animating"},
                          {10, "state Idle"}}));
  Play();
  // The second run started at frame 11 and would finish at 19, so stopping at 13 falls in the
  // middle of the swipe.
  Frames(2);
  hint->Stop();
  EXPECT_FALSE(hint->IsAnimating());
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
}

// Each Play starts from rotation 0 and scale 1, so directions never add up.
TEST_F(SwipeHandHintTest, DirectionsTurnOrMirrorTheHint) {
  Build(SwipeController);
  // Leftover rotation and scale that the first Play has to overwrite.
  hintObject->SetLocalEulerAngles({0, 0, 45});
  hintObject->SetLocalScale({3, 3, 3});
  struct Case {
    SwipeDirection direction;
    float rotationZ;
    glm::vec3 scale;
  };
  // Right to left is mirrored through an x scale of -1 instead of being turned by 180 degrees. The
  // last two rows repeat earlier directions after a different one, so a turn or mirror that was
  // not reset would show.
  const Case cases[] = {
      {SwipeDirection::LeftToRight, 0.0f, {1, 1, 1}},   {SwipeDirection::BottomToTop, 90.0f, {1, 1, 1}},
      {SwipeDirection::RightToLeft, 0.0f, {-1, 1, 1}},  {SwipeDirection::TopToBottom, -90.0f, {1, 1, 1}},
      {SwipeDirection::RightToLeft, 0.0f, {-1, 1, 1}},  {SwipeDirection::BottomToTop, 90.0f, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    hint->Init({0, 0}, c.direction, true);
    hint->Play();
    EXPECT_FLOAT_EQ(hintObject->LocalEulerAngles().z, c.rotationZ) << static_cast<int>(c.direction);
    EXPECT_EQ(hintObject->LocalScale(), c.scale) << static_cast<int>(c.direction);
    Frames(1);
  }
}

// ---- drag

struct DragHandHintTest : HintFixture<DragHandHint> {
  SceneObject* thing = nullptr;
  void BuildDrag() {
    Build(DragController);
    thing = scene.CreateObject("Thing");
    // These callbacks are assigned, not added with += like ClipEventRaised. Their notes differ
    // from the clip event names, so the trace can show both and their order.
    hint->Onpressed = [this] { Note("pressed"); };
    hint->Unpressed = [this] { Note("unpressed"); };
    hint->Stopped = [this] { Note("stopped"); };
  }
};

// Pressed is entered through a trigger, so the state changes in frame 2 and not within Play as
// with the tap and swipe hints. Both paths hold frame i + 2 at index i.
TEST_F(DragHandHintTest, PressCarryReleaseAndMoveBack) {
  BuildDrag();
  const glm::vec2 from(0, 0), to(8, 4), offset(0.5f, -0.5f);
  hint->Init(from, to, TimeSpan::FromMilliseconds(250), thing, true, TimeSpan::FromMilliseconds(250), offset, false);
  std::vector<glm::vec2> handPath, thingPath;
  Play();
  EXPECT_EQ(World(container), from + offset);
  EXPECT_EQ(World(thing), from);
  for (int i = 0; i < 14; ++i) {
    Frames(1);
    handPath.push_back(World(container));
    thingPath.push_back(World(thing));
  }
  // A clip event's handler runs before the event is noted, so each callback comes first.
  EXPECT_EQ(trace, (Trace{{1, "play"},
                          {1, "animating"},
                          {2, "state Pressed"},
                          {4, "pressed"},  // Taken, 0.1875 s into the press
                          {4, "Taken"},
                          {9, "state Released"},  // the frame after the carry's last value
                          {10, "unpressed"},
                          {10, "VisualUnpressed"},
                          {14, "UnpressFinished"},
                          {14, "not animating"},
                          {15, "state Idle"}}));
  // Carried over frames 5 to 8, the hand holding it at the offset.
  ExpectNear(thingPath[3], from + 0.25f * (to - from), "frame 5");
  // With these numbers the thing is at (2, 1) and the hand at (2.5, 0.5).
  ExpectNear(handPath[3], from + 0.25f * (to - from) + offset, "frame 5");
  EXPECT_EQ(thingPath[6], to);
  EXPECT_EQ(handPath[6], to + offset);
  // Then the thing slides back over frames 10 to 13 while the hand stays where it let go.
  ExpectNear(thingPath[8], to + 0.25f * (from - to), "frame 10");
  // Index 11 is frame 13, so the slide back is over one frame before UnpressFinished ends the
  // hint.
  EXPECT_EQ(thingPath[11], from);
  EXPECT_EQ(handPath[13], to + offset);
  EXPECT_EQ(Storyboards(), 0u);
}

TEST_F(DragHandHintTest, WithoutMoveBackTheThingStaysAtTheTarget) {
  BuildDrag();
  struct Case {
    const char* name;
    bool withThing;
    bool moveBack;
  };
  // The second case asks for a move back but passes no thing, so the hand has to make the trip
  // alone and still finish.
  for (const Case& c : {Case{"no move back", true, false}, Case{"nothing carried", false, true}}) {
    SCOPED_TRACE(c.name);
    // Undoes the previous case. In the second case the thing must stay at the origin, so any
    // movement would be noticed.
    thing->SetPosition({0, 0, 0});
    hint->Init({1, 1}, {5, 1}, TimeSpan::FromMilliseconds(250), c.withThing ? thing : nullptr, c.moveBack,
               TimeSpan::FromMilliseconds(250), false);
    Play();
    Frames(20);
    EXPECT_FALSE(hint->IsAnimating());
    EXPECT_EQ(World(container), glm::vec2(5, 1));
    EXPECT_EQ(World(thing), c.withThing ? glm::vec2(5, 1) : glm::vec2(0, 0));
    EXPECT_EQ(Storyboards(), 0u);
  }
}

TEST_F(DragHandHintTest, StopDuringTheCarryRaisesOnlyStopped) {
  BuildDrag();
  hint->Init({0, 0}, {8, 0}, TimeSpan::FromMilliseconds(250), thing, true, TimeSpan::FromMilliseconds(250), false);
  Play();
  Frames(5);  // taken at frame 4, first carry value at frame 5
  // Two of the four carry steps are done at frame 6, so the thing is at x 4.
  const glm::vec2 stoppedAt = World(thing);
  ASSERT_GT(stoppedAt.x, 0.0f);
  trace.clear();
  hint->Stop();
  Observe();
  Frames(20);
  // The callback runs inside Stop and so comes first; Observe then finds the other two changes.
  // Nothing may follow in the next 20 frames, not even "unpressed".
  EXPECT_EQ(trace, (Trace{{6, "stopped"}, {6, "state Idle"}, {6, "not animating"}}));
  EXPECT_EQ(World(thing), stoppedAt);
  // A Press left set would send the hand back into Pressed, since that transition leaves from
  // every state.
  EXPECT_FALSE(animator->IsTriggerSet("Press"));
  EXPECT_FALSE(animator->IsTriggerSet("Unpress"));
  EXPECT_EQ(Storyboards(), 0u);
}

TEST_F(DragHandHintTest, ShortInitFormsDefaultTheRest) {
  BuildDrag();
  hint->Init({1, 2}, {3, 4}, TimeSpan::FromMilliseconds(500), thing, true, TimeSpan::FromMilliseconds(750), {1, 1},
             true);
  EXPECT_EQ(hint->AttachPointOffset, glm::vec2(1, 1));
  EXPECT_FLOAT_EQ(hint->MovingBackTimeSeconds, 0.75f);
  // Without an offset argument the (1, 1) of the previous call must be cleared, not kept.
  hint->Init({1, 2}, {3, 4}, TimeSpan::FromMilliseconds(500), thing, true, TimeSpan::FromMilliseconds(750), false);
  EXPECT_EQ(hint->AttachPointOffset, glm::vec2(0, 0));
  EXPECT_TRUE(hint->NeedMoveObjectBack);
  EXPECT_FALSE(hint->IsLocalPosition);
  // In this five-argument form the last true is the local-position flag, not the move-back flag.
  // The move back and its time return to false and 0 although the call before set them.
  hint->Init({1, 2}, {3, 4}, TimeSpan::FromMilliseconds(500), thing, true);
  EXPECT_FALSE(hint->NeedMoveObjectBack);
  EXPECT_FLOAT_EQ(hint->MovingBackTimeSeconds, 0.0f);
  EXPECT_FLOAT_EQ(hint->MovingTimeSeconds, 0.5f);
  EXPECT_TRUE(hint->IsLocalPosition);
  EXPECT_EQ(hint->ObjectToMove.Get(), thing);
}

TEST_F(DragHandHintTest, DestroyingTheCarriedThingMidCarryIsHarmless) {
  BuildDrag();
  hint->Init({0, 0}, {8, 0}, TimeSpan::FromMilliseconds(250), thing, true, TimeSpan::FromMilliseconds(250), false);
  Play();
  Frames(5);
  // The thing goes away at frame 6, halfway through the carry. The hand must still reach the
  // target and finish its release.
  scene.Destroy(thing);
  Frames(20);
  EXPECT_FALSE(hint->IsAnimating());
  EXPECT_EQ(World(container), glm::vec2(8, 0));
}

TEST_F(DragHandHintTest, TakingThePageDownMidCarryStopsOnce) {
  BuildDrag();
  hint->Init({0, 0}, {8, 0}, TimeSpan::FromMilliseconds(250), thing, true, TimeSpan::FromMilliseconds(250), false);
  Play();
  Frames(5);
  trace.clear();
  // The entry expected below carries frame 6, so the hint is stopped before the next tick counts
  // up, and the two ticks after it must not raise the callback again.
  scene.Destroy(page);
  // Ticks the scene directly, because Frames would call Observe, which reads the animator and the
  // hint that went with the page.
  scene.Tick(HintFrame);
  scene.Tick(HintFrame);
  EXPECT_EQ(trace, (Trace{{6, "stopped"}}));
}

// ---- the shipped controllers

std::string AnimAsset(const std::string& name) { return std::string(TEST_SOURCE_DIR) + "/../assets/anim/" + name; }

// Every state, trigger and clip event the hints rely on, and a hint running on each to its end.
TEST(HandHintControllers, ShippedControllersDriveEachHintToItsEnd) {
  struct Case {
    const char* file;
    std::vector<std::string> states;
    std::vector<std::string> triggers;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {"tap_hand.json", {"hand_Appears", "hand_Taps", "hand_Idle"}, {}, {"Appeared", "Finished"}},
      {"swipe_hand.json", {"hand_swipe", "Idle"}, {}, {"Finished"}},
      {"drag_hand.json", {"Idle"}, {"Press", "Unpress"}, {"Taken", "VisualUnpressed", "UnpressFinished"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string error;
    auto controller = engine::AnimatorController::LoadFile(AnimAsset(c.file), &error);
    ASSERT_TRUE(controller) << error;
    // Only the first layer is searched, so a state or event found on another layer would not
    // count.
    const engine::AnimatorLayer& layer = controller->Layers()[0];
    for (const std::string& s : c.states) EXPECT_GE(layer.FindState(s), 0) << s;
    for (const std::string& t : c.triggers) EXPECT_GE(controller->FindParameter(t), 0) << t;
    // Collected from the clips that the layer's states use, skipping states without one. An event
    // in a clip that no state plays is therefore reported as absent.
    std::vector<std::string> events;
    for (const auto& state : layer.states)
      if (state.clip)
        for (const auto& e : state.clip->Events()) events.push_back(e.name);
    for (const std::string& e : c.events) EXPECT_NE(std::find(events.begin(), events.end(), e), events.end()) << e;
  }

  engine::LogCapture log;
  engine::Scene scene;
  // The tag is a null pointer that only carries the hint's type into the lambda and is not
  // dereferenced. Returns the hint and the picture whose alpha is checked at the end.
  auto build = [&](auto* tag, const char* file) {
    using Hint = std::remove_pointer_t<decltype(tag)>;
    SceneObject* container = scene.CreateObject("Container");
    SceneObject* object = container->CreateChild("Hint");
    engine::Widget* picture = object->CreateChild("Hand")->AddComponent<engine::Widget>();
    EXPECT_TRUE(object->AddComponent<engine::Animator>()->LoadController(AnimAsset(file)));
    return std::make_pair(object->AddComponent<Hint>(), picture);
  };
  auto [tap, tapHand] = build(static_cast<TapHandHint*>(nullptr), "tap_hand.json");
  auto [swipe, swipeHand] = build(static_cast<SwipeHandHint*>(nullptr), "swipe_hand.json");
  auto [drag, dragHand] = build(static_cast<DragHandHint*>(nullptr), "drag_hand.json");
  bool pressed = false, unpressed = false;
  drag->Onpressed = [&] { pressed = true; };
  drag->Unpressed = [&] { unpressed = true; };
  scene.Tick(HintFrame);
  // 300 ms is 4.8 frames, so unlike the moves above this one ends between two ticks.
  tap->Init({0, 0}, {1, 1}, TimeSpan::FromMilliseconds(300), false);
  swipe->Init({0, 0}, SwipeDirection::TopToBottom, false);
  drag->Init({0, 0}, {1, 1}, TimeSpan::FromMilliseconds(500), nullptr, false);
  tap->Play();
  swipe->Play();
  drag->Play();
  // 80 frames are 5 s. The bound keeps a hint that doesn't finish from hanging the test, and the
  // checks after the loop tell whether each one ended.
  for (int i = 0; i < 80 && (tap->IsAnimating() || swipe->IsAnimating() || drag->IsAnimating()); ++i) scene.Tick(HintFrame);
  EXPECT_FALSE(tap->IsAnimating());
  EXPECT_FALSE(swipe->IsAnimating());
  EXPECT_FALSE(drag->IsAnimating());
  EXPECT_TRUE(pressed && unpressed);
  scene.Tick(HintFrame);
  // Each hand is hidden once its hint is over.
  EXPECT_EQ(tapHand->Alpha(), 0.0f);
  EXPECT_EQ(swipeHand->Alpha(), 0.0f);
  EXPECT_EQ(dragHand->Alpha(), 0.0f);
  EXPECT_FALSE(log.Contains("error"));
}

// ---- factory

TEST(HandHintFactoryTest, BuildsTheFirstTemplateOfTheAskedType) {
  // The JSON names its components by type, so the types have to be registered before the scene is
  // loaded.
  RegisterUiKitTypes(engine::TypeRegistry::Instance());
  engine::LogCapture log;
  engine::Scene scene;
  auto result = engine::SceneLoader::LoadFromString(scene, R"({
    "objects": [{"name": "Hints", "components": [{"type": "HandHintFactory",
                 "fields": {"HintTemplates": ["#swipe", "#tap", "#tap2"]}}]}],
    "templates": {
      "swipe": {"name": "SwipeContainer", "children": [{"name": "Swipe", "components": [{"type": "SwipeHandHint"}]}]},
      "tap": {"name": "TapContainer", "children": [{"name": "Tap", "components": [
               {"type": "TapHandHint", "fields": {"MovingTimeSeconds": 0.5}}]}]},
      "tap2": {"name": "OtherTap", "children": [{"name": "Tap", "components": [{"type": "TapHandHint"}]}]}
    }
  })", "hints.json");
  ASSERT_TRUE(result.Ok()) << result.errors.front();
  SceneObject* root = result.objects[0];
  // With a scaled parent, the checks below show that the copy keeps a local scale of 1 and does
  // not make up for the parent's 2.
  root->SetLocalScale({2, 2, 2});
  auto* factory = root->GetComponent<HandHintFactory>();
  TapHandHint* tap = factory->CreateHint<TapHandHint>();
  ASSERT_NE(tap, nullptr);
  // Only the first of the two tap templates sets 0.5, so the value tells which one was used.
  EXPECT_FLOAT_EQ(tap->MovingTimeSeconds, 0.5f);
  // The hint sits on the template's child, so its parent is the root of the copy.
  SceneObject* copy = tap->Owner()->Parent();
  EXPECT_EQ(copy->Name(), "TapContainer");
  EXPECT_EQ(copy->Parent(), root);
  EXPECT_EQ(copy->LocalScale(), glm::vec3(1.0f));
  EXPECT_EQ(copy->LocalPosition(), glm::vec3(0.0f));
  EXPECT_EQ(root->ChildCount(), 1u);  // the swipe built on the way was taken down again
  // With no matching template the result is null, a message is logged and nothing stays behind
  // under the root.
  EXPECT_EQ(factory->CreateHint<DragHandHint>(), nullptr);
  EXPECT_TRUE(log.Contains("HandHintFactory: no template holds a DragHandHint"));
  EXPECT_EQ(root->ChildCount(), 1u);
}

}  // namespace
