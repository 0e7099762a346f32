// The waits on engine components, on the simulated clock: each resumes a frame after its
// condition holds, resumes once its component is gone, and dies with a routine whose owner leaves.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "anim/anim_test_util.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/recording_backend.h"
#include "engine/routine_waits.h"
#include "engine/scene.h"

using namespace engine;

namespace {

// Both states play the same looping clip, so nothing but the trigger moves the animator from Idle
// to Walk.
constexpr const char* kTwoStates = R"({
  "parameters": [{"name": "Go", "type": "trigger"}],
  "clips": {"loop": {"length": 0.5, "loop": true}},
  "layers": [{"default": "Idle",
    "states": [{"name": "Idle", "clip": "loop"}, {"name": "Walk", "clip": "loop"}],
    "transitions": [{"from": "Idle", "to": "Walk", "conditions": [{"trigger": "Go"}]}]}]})";

class WaitsHost : public Component {};

struct WaitsFixture : ::testing::Test {
  Scene scene;
  std::shared_ptr<RecordingBackend> rec = std::make_shared<RecordingBackend>();
  // The routine's host sits on an object of its own, so a test can remove the host or the awaited
  // component without touching the other.
  SceneObject* hostObject = scene.CreateObject("host");
  WaitsHost* host = hostObject->AddComponent<WaitsHost>();
  Animator* animator = nullptr;
  AudioSource* source = nullptr;
  // The frame the routine went on after its wait, and whether its target was still there.
  std::optional<uint64_t> resumedAt;
  // Means something only once resumedAt is set; the routine writes both together.
  bool targetAlive = false;

  WaitsFixture() {
    // Registered before the source asks for it by this name below. Its length of 0.5 s is what the
    // timing of the sound tests rests on.
    rec->AddClip("voice/hello", 0.5);
    auto* audio = scene.AddSystem<AudioSystem>(scene, rec);
    animator = scene.CreateObject("rig")->AddComponent<Animator>();
    animator->SetController(anim_test::MakeController(kTwoStates));
    source = scene.CreateObject("voice")->AddComponent<AudioSource>();
    source->SetClip(audio->LoadClip("voice/hello"));
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Tick(0.1f);
  }
  uint64_t Frame() const { return scene.Time().frameCount; }
  // The routine takes everything as arguments, so its frame owns the wait and the handle. A handle
  // is used instead of the plain pointer because it turns empty when the component is destroyed,
  // which is what targetAlive records. With a null target it stays false.
  void Await(Until wait, Component* target) {
    host->StartRoutine([](WaitsFixture* f, Until w, Handle<Component> t) -> Routine {
      co_await w;
      f->resumedAt = f->Frame();
      f->targetAlive = static_cast<bool>(t);
    }(this, std::move(wait), target));
  }
};

struct WaitCase {
  const char* name;
  // Starts what is waited for and gives the wait and the component it watches.
  std::function<std::pair<Until, Component*>(WaitsFixture&)> begin;
  // Makes the condition hold.
  std::function<void(WaitsFixture&)> fulfil;
};

// Runs each test below once for every WaitCase in the list further down.
class ComponentWaits : public WaitsFixture, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(ComponentWaits, ResumesAFrameAfterTheConditionNotBefore) {
  auto [wait, target] = GetParam().begin(*this);
  Await(std::move(wait), target);
  Frames(5);
  EXPECT_FALSE(resumedAt) << "the condition does not hold yet";
  const uint64_t fulfilled = Frame();
  GetParam().fulfil(*this);
  Frames(3);
  ASSERT_TRUE(resumedAt);
  EXPECT_GT(*resumedAt, fulfilled);
  // Fulfilling happens between two frames, so the earliest resume is the next one. The second
  // frame of room is for a condition that takes a tick to show, such as a state change after a
  // trigger.
  EXPECT_LE(*resumedAt, fulfilled + 2);
  EXPECT_TRUE(targetAlive);
}

TEST_P(ComponentWaits, ResumesOnceItsComponentIsDestroyed) {
  auto [wait, target] = GetParam().begin(*this);
  Await(std::move(wait), target);
  Frames(2);
  // Destroys the whole object the component sits on, not just the component, and the condition
  // itself is never fulfilled.
  scene.Destroy(target->Owner());
  const uint64_t destroyed = Frame();
  Frames(2);
  ASSERT_TRUE(resumedAt) << "a sequence never hangs on a destroyed object";
  EXPECT_EQ(*resumedAt, destroyed + 1);
  EXPECT_FALSE(targetAlive);
}

TEST_P(ComponentWaits, StopsWithItsOwnerAndNeverResumes) {
  auto [wait, target] = GetParam().begin(*this);
  Await(std::move(wait), target);
  Frames(2);
  hostObject->SetActive(false);
  // The condition comes true while the host is inactive. Reactivating the host must not bring the
  // routine back: it was dropped, not paused, as the count of 0 confirms.
  GetParam().fulfil(*this);
  Frames(3);
  hostObject->SetActive(true);
  Frames(3);
  EXPECT_FALSE(resumedAt);
  EXPECT_EQ(scene.Routines().Count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Waits, ComponentWaits,
    ::testing::Values(
        WaitCase{"StateReached",
                 [](WaitsFixture& f) { return std::pair<Until, Component*>(StateReached(f.animator, "Walk"), f.animator); },
                 [](WaitsFixture& f) { f.animator->SetTrigger("Go"); }},
        WaitCase{"SoundEndedStopped",
                 [](WaitsFixture& f) {
                   // The clip would end by itself after 0.5 s, which is just the five frames the
                   // first test runs before fulfilling. Looping leaves Stop() as the only way to
                   // end it.
                   f.source->SetLoop(true);
                   f.source->Play();
                   return std::pair<Until, Component*>(SoundEnded(f.source), f.source);
                 },
                 [](WaitsFixture& f) { f.source->Stop(); }},
        WaitCase{"SoundEndedAfterADelayedStart",
                 [](WaitsFixture& f) {
                   // Waiting for a start counts as not ended; the loop keeps it playing until told.
                   f.source->SetLoop(true);
                   // The delay runs out within the five frames of the first test, so there a
                   // playing sound is stopped. The other two tests act after two frames, at 0.2 s,
                   // while the source is still waiting to start.
                   f.source->PlayDelayed(0.3);
                   return std::pair<Until, Component*>(SoundEnded(f.source), f.source);
                 },
                 [](WaitsFixture& f) { f.source->Stop(); }}),
    [](const auto& param) { return std::string(param.param.name); });

using SoundEndedTest = WaitsFixture;

TEST_F(SoundEndedTest, ADelayedSoundEndsAfterItsDelayAndItsLength) {
  source->PlayDelayed(0.3);  // starts at 0.3 s, 0.5 s long
  Await(SoundEnded(source), source);
  Frames(7);
  EXPECT_FALSE(resumedAt) << "still playing at 0.7 s";
  // The sound ends at 0.3 + 0.5 = 0.8 s. Running on to 1.0 s leaves room for the frame in which
  // the wait notices it.
  Frames(3);
  ASSERT_TRUE(resumedAt);
  EXPECT_GE(scene.Time().time, 0.8 - 1e-6);
}

TEST_F(SoundEndedTest, ANullOrSilentSourceResumesOnTheNextFrame) {
  Await(SoundEnded(nullptr), nullptr);
  Await(SoundEnded(source), source);  // never started
  Frames(1);
  EXPECT_EQ(resumedAt, std::optional<uint64_t>(1));
  // Both routines write the same resumedAt, so only the count shows that neither is still waiting.
  EXPECT_EQ(scene.Routines().Count(), 0u);
}

using SignalTest = WaitsFixture;

TEST_F(SignalTest, ResumesTheFrameAfterItsCallbackAndACallbackAfterAStopIsHarmless) {
  Signal done;
  std::function<void()> callback = done.Callback();
  Await(done.Wait(), nullptr);
  Frames(3);
  EXPECT_FALSE(resumedAt);
  callback();
  EXPECT_TRUE(done.Fired());
  Frames(1);
  // The callback comes after frame 3, so the wait sees it in frame 4. Firing does not run the
  // routine from inside the callback.
  EXPECT_EQ(resumedAt, std::optional<uint64_t>(4));

  // The routine and its Signal are gone before the callback runs.
  resumedAt.reset();
  std::function<void()> late;
  {
    // Dies at the end of this block while the callback and the wait made from it live on, so
    // neither may depend on the Signal object itself.
    Signal never;
    late = never.Callback();
    Await(never.Wait(), nullptr);
  }
  // Ends the waiting routine with its owner, so the callback below has nothing left to resume.
  scene.Destroy(host);
  Frames(1);
  late();
  Frames(2);
  EXPECT_FALSE(resumedAt);
  EXPECT_EQ(scene.Routines().Count(), 0u);
}

}  // namespace
