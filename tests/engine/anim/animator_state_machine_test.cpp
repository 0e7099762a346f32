// Transitions, parameters and controller swaps of the animation player.
#include <gtest/gtest.h>

#include <string>

#include "anim_test_util.h"
#include "engine/log.h"

using namespace engine;
using anim_test::AnimatorFixture;

namespace {

// Both clips last 0.5 s, so a default frame of 0.25 s is half a pass and an exit time of 1 is
// reached after two frames. "Hit" and "Ready" each name a state as well as a parameter, and the
// two kinds of name do not clash. "AfterShort" and "Looped" have no clip and no transitions of
// their own, so only "*" leads out of them.
constexpr const char* kMachine = R"({
  "parameters": [{"name": "Press", "type": "trigger"}, {"name": "Hit", "type": "trigger"},
                 {"name": "Ready", "type": "bool"}, {"name": "Sleepy", "type": "bool", "default": true}],
  "clips": {
    "short": {"length": 0.5, "events": [{"t": 0.5, "name": "ShortEnd"}]},
    "loop": {"length": 0.5, "loop": true}
  },
  "layers": [{
    "default": "Idle",
    "states": [{"name": "Idle", "clip": "loop"}, {"name": "A", "clip": "loop"}, {"name": "B", "clip": "loop"},
               {"name": "Ready", "clip": "loop"}, {"name": "Short", "clip": "short"}, {"name": "AfterShort"},
               {"name": "Hit", "clip": "loop"}, {"name": "Looped"}],
    "transitions": [
      {"from": "*", "to": "Hit", "conditions": [{"trigger": "Hit"}]},
      {"from": "Idle", "to": "A", "conditions": [{"trigger": "Press"}]},
      {"from": "A", "to": "B", "conditions": [{"trigger": "Press"}]},
      {"from": "Idle", "to": "Ready", "conditions": [{"bool": "Ready"}, {"bool": "Sleepy", "equals": false}]},
      {"from": "Ready", "to": "Idle", "conditions": [{"bool": "Ready", "equals": false}]},
      {"from": "Short", "to": "AfterShort", "exitTime": 1},
      {"from": "B", "to": "Looped", "exitTime": 2},
      {"from": "Hit", "to": "Idle", "exitTime": 1, "conditions": [{"bool": "Ready"}]}
    ]}]})";

using StateMachine = AnimatorFixture;

// Two transitions in a row, Idle to A and A to B, wait for the same trigger. If taking the first
// did not clear it, one press would run through both.
TEST_F(StateMachine, ATriggerIsConsumedByOneTransition) {
  Use(kMachine);
  anim->SetTrigger("Press");
  Frames(1);
  EXPECT_EQ(anim->CurrentStateName(), "A");
  EXPECT_FALSE(anim->IsTriggerSet("Press"));
  Frames(3);  // A -> B tests the same trigger: it is gone
  EXPECT_EQ(anim->CurrentStateName(), "A");

  anim->SetTrigger("Press");
  Frames(1);
  EXPECT_EQ(anim->CurrentStateName(), "B");
}

TEST_F(StateMachine, AResetTriggerTakesNoTransitionAndAnUnusedOneWaits) {
  Use(kMachine);
  anim->SetTrigger("Press");
  // Transitions are tested when a frame runs, not inside `SetTrigger`, so a trigger taken back
  // before the next frame has no effect.
  anim->ResetTrigger("Press");
  Frames(2);
  EXPECT_EQ(anim->CurrentStateName(), "Idle");

  // In a state without a transition on it, a trigger stays set until one tests it.
  anim->Play("B");
  anim->SetTrigger("Press");
  // Two frames are one pass of B, short of the exit time of 2 that would lead on to "Looped", so
  // the state holds and nothing uses up the trigger.
  Frames(2);
  EXPECT_TRUE(anim->IsTriggerSet("Press"));
  // `Play` changes the state but leaves the parameters alone, so the waiting trigger moves Idle on
  // to A in the next frame.
  anim->Play("Idle");
  Frames(1);
  EXPECT_EQ(anim->CurrentStateName(), "A");
}

TEST_F(StateMachine, ATriggerSetInOnUpdateActsInTheSameFrame) {
  // Sets the trigger from inside the frame whose number is in `frame`. The test holds only if the
  // animator tests its transitions after the components' `OnUpdate` of the same frame.
  struct Presser : Component {
    Animator* anim = nullptr;
    uint64_t frame = 0;
    void OnUpdate() override {
      Component::OnUpdate();
      if (GetScene()->Time().frameCount == frame) anim->SetTrigger("Press");
    }
  };
  Use(kMachine);
  auto* p = obj->AddComponent<Presser>();
  p->anim = anim;
  p->frame = 3;
  // The first tick counts as frame 1, so after two frames the press at frame 3 is still to come.
  Frames(2);
  EXPECT_EQ(anim->CurrentStateName(), "Idle");
  Frames(1);
  EXPECT_EQ(anim->CurrentStateName(), "A");
}

TEST_F(StateMachine, BoolsPersistUntilChanged) {
  Use(kMachine);
  EXPECT_TRUE(anim->GetBool("Sleepy"));  // the controller's default
  anim->SetBool("Ready", true);
  Frames(2);
  EXPECT_EQ(anim->CurrentStateName(), "Idle");  // both conditions must hold
  // Idle to Ready asks for "Ready" true and "Sleepy" false; this supplies the second half.
  anim->SetBool("Sleepy", false);
  Frames(1);
  EXPECT_EQ(anim->CurrentStateName(), "Ready");
  Frames(4);  // a bool is not consumed by the transition that tested it
  EXPECT_TRUE(anim->GetBool("Ready"));
  EXPECT_EQ(anim->CurrentStateName(), "Ready");
  // The way back tests the same bool for false, which is why the state held for as long as it was
  // true.
  anim->SetBool("Ready", false);
  Frames(1);
  EXPECT_EQ(anim->CurrentStateName(), "Idle");
}

TEST_F(StateMachine, ExitTimeTransitionsWaitForTheirNormalizedTime) {
  Use(kMachine);
  anim->Play("Short");
  Frames(2);  // 0.5 s: the clip's end, its last event has fired
  EXPECT_EQ(anim->CurrentStateName(), "Short");
  EXPECT_EQ(CountOf("ShortEnd"), 1u);
  // Exit times are tested before the frame's time is added. The frame that reaches the end
  // therefore still belongs to "Short" and can fire its last event, and the next one leaves.
  Frames(1);
  EXPECT_EQ(anim->CurrentStateName(), "AfterShort");

  anim->Play("B");  // a looping clip: exit time 2 means after two passes
  // Three frames are 0.75 s, or normalized time 1.5 in a clip of 0.5 s. The fourth brings it to
  // exactly 2, and the fifth takes the transition.
  Frames(3);
  EXPECT_EQ(anim->CurrentStateName(), "B");
  Frames(1);
  EXPECT_FLOAT_EQ(anim->NormalizedTime(), 2.0f);
  Frames(1);
  EXPECT_EQ(anim->CurrentStateName(), "Looped");
}

TEST_F(StateMachine, ExitTimeAndConditionsMustBothHold) {
  Use(kMachine);
  anim->SetTrigger("Hit");
  // The first frame enters Hit and already advances it, so four frames bring normalized time to 2,
  // well past the exit time of 1.
  Frames(4);  // Hit -> Idle needs "Ready" as well as a full pass
  EXPECT_EQ(anim->CurrentStateName(), "Hit");
  // An exit time is a threshold and not a single moment: the condition comes true a whole pass
  // late and the transition is still taken.
  anim->SetBool("Ready", true);
  Frames(1);
  EXPECT_EQ(anim->CurrentStateName(), "Idle");
}

TEST_F(StateMachine, AnyStateTransitionsLeaveEveryStateButDoNotRestartTheirTarget) {
  Use(kMachine);
  for (const char* from : {"Idle", "A", "Short", "AfterShort"}) {
    // Each round starts from a state other than Hit and uses up its own trigger, so none is left
    // over for the next.
    anim->Play(from);
    anim->SetTrigger("Hit");
    Frames(1);
    EXPECT_EQ(anim->CurrentStateName(), "Hit") << "from " << from;
  }
  anim->SetTrigger("Hit");  // already in Hit: no restart, the trigger waits
  Frames(1);
  // Hit has had two frames, the one that entered it and this one: 0.5 s of a 0.5 s clip. A restart
  // would show 0.5 here.
  EXPECT_FLOAT_EQ(anim->NormalizedTime(), 1.0f);
  EXPECT_TRUE(anim->IsTriggerSet("Hit"));
}

TEST_F(StateMachine, AnyStateTransitionsComeBeforeTheStatesOwn) {
  Use(kMachine);
  // Idle has a transition of its own on "Press", so both it and the one from "*" could be taken in
  // this frame.
  anim->SetTrigger("Press");
  anim->SetTrigger("Hit");
  Frames(1);
  EXPECT_EQ(anim->CurrentStateName(), "Hit");
  EXPECT_TRUE(anim->IsTriggerSet("Press"));  // the untaken transition consumed nothing
}

TEST_F(StateMachine, WrongParametersAreLoggedAndIgnored) {
  Use(kMachine);
  LogCapture log;
  // "Press" exists but is a trigger. The setters match the kind of a parameter as well as its
  // name.
  anim->SetBool("Press", true);
  anim->SetTrigger("Ready");
  anim->SetBool("Nope", true);
  // Reading a parameter that does not exist logs too, and gives false.
  EXPECT_FALSE(anim->GetBool("Nope"));
  EXPECT_TRUE(log.Contains("Animator::SetBool: 'player' has no bool parameter 'Press'"));
  EXPECT_TRUE(log.Contains("Animator::SetTrigger: 'player' has no trigger parameter 'Ready'"));
  EXPECT_TRUE(log.Contains("Animator::GetBool: 'player' has no bool parameter 'Nope'"));
  // The rejected `SetBool` must not have set the trigger of that name, nor the rejected
  // `SetTrigger` the bool.
  EXPECT_FALSE(anim->IsTriggerSet("Press"));
  EXPECT_FALSE(anim->GetBool("Ready"));
}

TEST_F(StateMachine, SwappingTheControllerResetsStatesAndParameters) {
  Use(kMachine);
  // Both bools are moved off their defaults, so values carried over the swap would be noticed.
  anim->SetBool("Ready", true);
  anim->SetBool("Sleepy", false);
  anim->Play("Short");
  Frames(1);  // 0.25 s into "Short": its end event is pending

  // "Ready" exists in both controllers, which shows that a value is not kept by name. "Spin" is
  // listed second, so starting in it comes from "default" and not from the order.
  Use(R"({"parameters": [{"name": "Ready", "type": "bool"}],
          "clips": {"spin": {"length": 1, "loop": true, "events": [{"t": 0, "name": "Spin"}]}},
          "layers": [{"default": "Spin", "states": [{"name": "Still"}, {"name": "Spin", "clip": "spin"}]}]})");
  EXPECT_EQ(anim->CurrentStateName(), "Spin");
  // The swap itself enters the default state, before a frame has run.
  EXPECT_FLOAT_EQ(anim->NormalizedTime(), 0.0f);
  EXPECT_FALSE(anim->GetBool("Ready"));  // the new controller's default
  EXPECT_FALSE(anim->HasParameter("Sleepy"));
  Frames(4);
  // Four frames are one pass, so "Spin" fires at 0 and again at 1 s where the next pass starts.
  // "ShortEnd" is absent: the pending event went with the old controller.
  EXPECT_EQ(rec->events, (std::vector<std::string>{"Spin", "Spin"}));

  // Swapping back to the first starts it over in its default state.
  Use(kMachine);
  EXPECT_EQ(anim->CurrentStateName(), "Idle");
  EXPECT_TRUE(anim->GetBool("Sleepy"));
}

TEST_F(StateMachine, SwappingTheControllerFromAnEventHandler) {
  Use(kMachine);
  auto second = anim_test::MakeController(
      R"({"clips": {"c": {"length": 1, "tracks": [{"property": "position.y", "keys": [{"t": 0, "v": 3}]}]}},
          "layers": [{"states": [{"name": "Other", "clip": "c"}]}]})");
  // A controller that failed to parse ends the test here, before the handler could pass on an
  // empty one.
  ASSERT_TRUE(second);
  // The swap happens while the animator is raising an event of the controller being replaced, so
  // the step must not go on with the old clip or state after the handler returns.
  rec->onEvent = [&](const std::string&) { anim->SetController(second); };
  anim->Play("Short");
  // One step of 1 s jumps over the end of "Short" at 0.5 s and so raises "ShortEnd".
  Frames(1, 1.0f);
  EXPECT_EQ(rec->events, (std::vector<std::string>{"ShortEnd"}));
  EXPECT_EQ(anim->CurrentStateName(), "Other");
  Frames(1);
  EXPECT_FLOAT_EQ(obj->LocalPosition().y, 3.0f);
}

TEST_F(StateMachine, LayersRunIndependentlyAndLaterLayersWriteLast) {
  // Each layer has its own states and transitions, while the parameters are shared. "Body"
  // switches between two values of x, and "Face" starts in a state without a clip, which writes
  // nothing.
  Use(R"({"parameters": [{"name": "Go", "type": "trigger"}],
    "clips": {"left": {"length": 1, "tracks": [{"property": "position.x", "keys": [{"t": 0, "v": -1}]}]},
              "right": {"length": 1, "tracks": [{"property": "position.x", "keys": [{"t": 0, "v": 1}]},
                                                {"property": "position.y", "keys": [{"t": 0, "v": 5}]}]},
              "up": {"length": 1, "tracks": [{"property": "position.z", "keys": [{"t": 0, "v": 2}]}]}},
    "layers": [
      {"name": "Body", "states": [{"name": "Left", "clip": "left"}, {"name": "Right", "clip": "right"}],
       "transitions": [{"from": "Left", "to": "Right", "conditions": [{"trigger": "Go"}]}]},
      {"name": "Face", "states": [{"name": "Rest"}, {"name": "Up", "clip": "up"}]}]})");
  EXPECT_EQ(anim->LayerCount(), 2);
  // The state is looked up in the given layer only; "Up" does not exist in layer 0.
  anim->Play("Up", 1);
  Frames(1);
  // x comes from "Left" in the first layer and z from "Up" in the second; no clip playing yet has
  // a track for y, so it stays 0.
  EXPECT_EQ(obj->LocalPosition(), glm::vec3(-1, 0, 2));
  EXPECT_EQ(anim->CurrentStateName(1), "Up");
  anim->SetTrigger("Go");
  // Only "Body" has a transition on "Go". It moves to "Right", which brings x 1 and y 5, while
  // "Face" stays in "Up" and keeps z at 2.
  Frames(1);
  EXPECT_EQ(obj->LocalPosition(), glm::vec3(1, 5, 2));
}

}  // namespace
