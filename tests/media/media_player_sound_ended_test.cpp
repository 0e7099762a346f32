// `co_await player->SoundEnded(name)` on the simulated clock: a voice's own end, its delayed
// start, whatever silences it early, and a routine whose owner leaves first.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "media_fixture.h"

using namespace media_test;

namespace {

// Checks when a routine waiting on a voice is resumed. Await starts a coroutine on the host
// component, and that coroutine suspends in SoundEnded and then writes the simulated time into
// resumedAt, so an empty resumedAt means it is still waiting. The tests step the clock to just
// before and just after the expected end and compare that time with it. Silenced, muted and never
// played voices share one parameterised test, and the last test takes the host away in the middle
// of the wait.
class SoundEndedHost : public engine::Component {};

class SoundEndedTest : public MediaPlayerFixture {
 protected:
  engine::SceneObject* hostObject = scene.CreateObject("page");
  SoundEndedHost* host = hostObject->AddComponent<SoundEndedHost>();
  std::optional<double> resumedAt;

  void Await(const std::string& name) {
    // The lambda captures nothing because a capture would live in the temporary lambda, gone once
    // this statement ends, while parameters are copied into the coroutine frame and survive the
    // suspension.
    host->StartRoutine([](SoundEndedTest* t, std::string n) -> engine::Routine {
      co_await t->Player().SoundEnded(n);
      t->resumedAt = t->Now();
    }(this, name));
  }
};

TEST_F(SoundEndedTest, ResumesWhenThePlayedVoiceEnds) {
  Player().PlaySound(kOne);
  Await(kOne);
  RunUntil(0.9);
  EXPECT_FALSE(resumedAt);
  RunUntil(1.1);
  ASSERT_TRUE(resumedAt);
  EXPECT_NEAR(*resumedAt, 1.0, 2 * kFrame);
}

TEST_F(SoundEndedTest, ADelayedVoiceEndsAfterItsDelayAndItsLength) {
  Player().DeferredSoundPlay(kOne, 500);
  Await(kOne);
  RunUntil(0.6);
  EXPECT_FALSE(resumedAt) << "waiting for its start is not ended";
  EXPECT_TRUE(Playing(kOne));
  RunUntil(1.4);
  EXPECT_FALSE(resumedAt);
  RunUntil(1.6);
  ASSERT_TRUE(resumedAt);
  // The 500 ms delay plus the clip's 1.0 s gives 1.5 s.
  EXPECT_NEAR(*resumedAt, 1.5, 2 * kFrame);
}

struct EarlyEnd {
  const char* name;
  // Done 0.3 s into a play of kTwo (or instead of it, for what never plays).
  std::function<void(MediaPlayer&)> act;
  bool play;
};

class SoundEndedEarly : public SoundEndedTest, public ::testing::WithParamInterface<EarlyEnd> {};

TEST_P(SoundEndedEarly, ResumesTheFrameAfterTheVoiceIsSilenced) {
  if (GetParam().play) Player().PlaySound(kTwo);
  Await(kTwo);
  RunUntil(0.3);
  // A played voice must still be holding the routine here; with nothing playing, the routine may
  // already have resumed.
  EXPECT_FALSE(resumedAt && GetParam().play);
  const double at = Now();
  GetParam().act(Player());
  Frames(2);
  ASSERT_TRUE(resumedAt);
  EXPECT_LE(*resumedAt, at + 2 * kFrame + 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Silenced, SoundEndedEarly,
    ::testing::Values(EarlyEnd{"StopSound", [](MediaPlayer& p) { p.StopSound(kTwo); }, true},
                      EarlyEnd{"StopAllSounds", [](MediaPlayer& p) { p.StopAllSounds(); }, true},
                      EarlyEnd{"AnotherVoiceStoppingAll", [](MediaPlayer& p) { p.PlaySound(kOne); }, true},
                      EarlyEnd{"MutedPlayer", [](MediaPlayer& p) { p.SetIsMuted(true); }, true},
                      EarlyEnd{"ClearDestroysTheSource", [](MediaPlayer& p) { p.Clear(); }, true},
                      EarlyEnd{"NeverPlayed", [](MediaPlayer&) {}, false},
                      EarlyEnd{"PlayedWhileMuted",
                               [](MediaPlayer& p) {
                                 // Muting comes first, so the play that follows leaves no voice to
                                 // wait for.
                                 p.SetIsMuted(true);
                                 p.PlaySound(kTwo);
                               },
                               false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(SoundEndedTest, StopsWithItsOwnerAndNeverResumes) {
  Player().PlaySound(kOne);
  Await(kOne);
  RunUntil(0.5);
  // The owner goes inactive at 0.5 s, before the clip ends at 1.0 s. Activating it again must not
  // revive the routine.
  hostObject->SetActive(false);
  RunUntil(1.5);
  hostObject->SetActive(true);
  Frames(3);
  EXPECT_FALSE(resumedAt);
  EXPECT_EQ(scene.Routines().Count(), 0u);
}

}  // namespace
