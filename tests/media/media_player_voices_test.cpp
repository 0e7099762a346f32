// Voices, effects, sound lines and completion callbacks of the media player, on the simulated clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/random.h"
#include "media_fixture.h"
#include "timing/dispatcher_timer.h"

using namespace media_test;

namespace {

// Drives the media player through its public calls and compares what the recording audio backend
// saw with planned times on the simulated clock. Calls such as a play or a stop are followed by at
// least one stepped frame before the playing state is read, since the records show them taking
// effect on a step. Parameterised suites run the same check over many call forms: interruption,
// sound lines, callbacks and loop resets. Tolerances follow from this: planned times must match
// within kEps, while observed starts may be up to a frame late and callbacks up to two.
constexpr double kEps = 1e-6;

// ---- who interrupts whom

struct InterruptCase {
  const char* name;
  // The call under test; the audio system is passed as well, for the forms that take a loaded clip
  // instead of a name.
  std::function<void(MediaPlayer&, engine::AudioSystem&)> act;
  bool stopsVoices;
  const char* starts;  // the sound the call starts (null: a random one)
  // Seconds from the call to the expected start, 1.0 for a play deferred by 1000 ms.
  double startDelay;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of its raw bytes.
void PrintTo(const InterruptCase& c, std::ostream* os) { *os << c.name; }

class InterruptTest : public MediaPlayerFixture, public ::testing::WithParamInterface<InterruptCase> {};

TEST_P(InterruptTest, VoicesStopOnlyWhenAskedAndEffectsAndMusicPlayOn) {
  const InterruptCase& c = GetParam();
  MediaPlayer& p = Player();
  // A voice, a looped effect and the music all run before the call, so one setup shows which of
  // the three the call touches.
  p.PlaySound(kTwo);
  p.PlaySoundEffect(kEngine, false, true);
  p.PlayBackgroundMusicIfEnabled();
  Frames(1);
  ASSERT_TRUE(Playing(kTwo));
  // Taken after the setup has begun playing, so the expected start is measured from the call
  // itself.
  const double t0 = Now();

  c.act(p, *audio);
  Frames(1);
  EXPECT_EQ(Playing(kTwo), !c.stopsVoices) << "the running voice";
  EXPECT_TRUE(Playing(kEngine)) << "a voice play never stops an effect";
  EXPECT_TRUE(p.IsBackgroundMusicPlaying());
  // A randomly chosen clip has no name to look up, so those cases check the interruption alone.
  if (!c.starts) return;

  RunUntil(t0 + c.startDelay + 2 * kFrame);
  // The setup plays neither kOne nor kClick, so the single record found here must come from the
  // call under test.
  const auto starts = TimesOf(Kind::Play, c.starts);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_GE(starts[0], t0 + c.startDelay - kEps);
  EXPECT_LE(starts[0], t0 + c.startDelay + kFrame + kEps);
  // kTwo lasts 2.0 s and has been running for little more than 1.0 s even in the delayed cases, so
  // a voice that was left alone cannot have ended by itself yet.
  EXPECT_EQ(Playing(kTwo), !c.stopsVoices) << "a delayed voice stops the others at the call, not at its start";
}

INSTANTIATE_TEST_SUITE_P(
    PlayForms, InterruptTest,
    ::testing::Values(
        InterruptCase{"PlaySoundName", [](MediaPlayer& p, engine::AudioSystem&) { p.PlaySound(kOne); }, true, kOne, 0},
        InterruptCase{"PlaySoundNameKeepOthers",
                      [](MediaPlayer& p, engine::AudioSystem&) { p.PlaySound(kOne, false); }, false, kOne, 0},
        InterruptCase{"PlaySoundClip",
                      [](MediaPlayer& p, engine::AudioSystem& a) { p.PlaySound(a.LoadClip("Sounds/test/one")); },
                      true, kOne, 0},
        InterruptCase{"PlaySoundWithCallback",
                      [](MediaPlayer& p, engine::AudioSystem&) { p.PlaySound(kOne, [] {}); }, true, kOne, 0},
        InterruptCase{"DeferredSoundPlay",
                      [](MediaPlayer& p, engine::AudioSystem&) { p.DeferredSoundPlay(kOne, 1000); }, true, kOne, 1.0},
        InterruptCase{"DeferredSoundPlayKeepOthers",
                      [](MediaPlayer& p, engine::AudioSystem&) { p.DeferredSoundPlay(kOne, 1000, false); }, false,
                      kOne, 1.0},
        InterruptCase{"PlaySoundEffect", [](MediaPlayer& p, engine::AudioSystem&) { p.PlaySoundEffect(kClick); },
                      true, kClick, 0},
        InterruptCase{"PlaySoundEffectKeepVoices",
                      [](MediaPlayer& p, engine::AudioSystem&) { p.PlaySoundEffect(kClick, false); }, false, kClick,
                      0},
        InterruptCase{"PlaySoundEffectClip",
                      [](MediaPlayer& p, engine::AudioSystem& a) {
                        p.PlaySoundEffect(a.LoadClip("Sounds/SoundEffects/click1"));
                      },
                      true, kClick, 0},
        InterruptCase{"SoundsLine", [](MediaPlayer& p, engine::AudioSystem&) { p.PlaySoundsLine({kOne}); }, false,
                      kOne, 0},
        InterruptCase{"PlayIncorrectSound", [](MediaPlayer& p, engine::AudioSystem&) { p.PlayIncorrectSound(); },
                      true, nullptr, 0},
        InterruptCase{"PlaySoundRandomly",
                      [](MediaPlayer& p, engine::AudioSystem&) { p.PlaySoundRandomly("Complements/correct", 3); },
                      true, nullptr, 0}),
    [](const ::testing::TestParamInfo<InterruptCase>& param_info) { return std::string(param_info.param.name); });

using MediaPlayerTest = MediaPlayerFixture;

TEST_F(MediaPlayerTest, ReplayingAVoiceRestartsItsOneSource) {
  MediaPlayer& p = Player();
  p.PlaySound(kTwo);
  RunUntil(0.5);
  // The false keeps other voices, yet this voice still starts over: a name has one source, so its
  // second play cannot overlap the first.
  p.PlaySound(kTwo, false);
  Frames(1);
  EXPECT_EQ(SourcesOnRoot(), 1u);
  const auto plays = TimesOf(Kind::Play, kTwo);
  ASSERT_EQ(plays.size(), 2u);
  // A play issued at 0.5 s is recorded on the following step, at 0.52 s.
  EXPECT_NEAR(plays[1], 0.52, 1e-4);
  // The first play would have ended at 2.0 s and the restarted one ends near 2.52 s, so 2.3 s
  // tells a restart from a play that merely ran on.
  RunUntil(2.3);
  EXPECT_TRUE(Playing(kTwo)) << "the restart plays the whole clip again";
}

TEST_F(MediaPlayerTest, StoppingVoicesAndStoppingEffectsAreSeparate) {
  MediaPlayer& p = Player();
  p.PlaySound(kTwo);
  p.PlaySoundEffect(kEngine, false);
  p.PlayBackgroundMusicIfEnabled();
  Frames(1);

  p.StopAllSounds();
  Frames(1);
  EXPECT_FALSE(Playing(kTwo));
  EXPECT_TRUE(Playing(kEngine));
  EXPECT_TRUE(p.IsBackgroundMusicPlaying());

  // The voice was stopped above and has to run again, or the effect stop below would have no voice
  // to spare.
  p.PlaySound(kTwo);
  Frames(1);
  p.StopAllSoundEffects();
  Frames(1);
  EXPECT_TRUE(Playing(kTwo));
  EXPECT_FALSE(Playing(kEngine));
  EXPECT_TRUE(p.IsBackgroundMusicPlaying());

  // A name is a voice or an effect by the call, each with its own cache.
  p.PlaySoundEffect(kEngine, false);
  Frames(1);
  // kEngine is playing as an effect here, so this voice lookup must leave it alone.
  p.StopSound(kEngine);
  Frames(1);
  EXPECT_TRUE(Playing(kEngine)) << "StopSound looks only at voices";
  p.StopSoundEffect(kEngine);
  p.StopSound(kTwo);
  Frames(1);
  EXPECT_TRUE(rec->PlayingClips().empty());
}

TEST_F(MediaPlayerTest, MutingSilencesVoicesButNotEffects) {
  MediaPlayer& p = Player();
  p.PlaySound(kTwo);
  Frames(1);
  p.SetIsMuted(true);
  Frames(1);
  EXPECT_FALSE(Playing(kTwo)) << "muting stops the voices";

  // Drops the plays recorded before muting, so the counts below cover the muted period alone.
  rec->ClearRecords();
  p.PlaySound(kOne);
  p.DeferredSoundPlay(kOne, 100);
  p.PlaySoundsLine({kOneHalf});
  p.PlaySoundEffect(kClick);
  // Half a second passes the deferred play's start at 100 ms, so its zero count means it was
  // suppressed and not merely still waiting.
  RunUntil(Now() + 0.5);
  EXPECT_EQ(rec->Count(Kind::Play, "one"), 0u);
  EXPECT_EQ(rec->Count(Kind::Play, "one_half"), 0u);
  EXPECT_EQ(rec->Count(Kind::Play, "click1"), 1u);

  p.SetIsMuted(false);
  p.PlaySound(kOne);
  Frames(1);
  EXPECT_TRUE(Playing(kOne));
}

// ---- sound lines

struct LineCase {
  const char* name;
  std::vector<std::string> sounds;
  // Shifts the whole line: an offset of 250 turns starts of 0.0, 1.5 and 4.0 into 0.25, 1.75 and
  // 4.25.
  int startOffsetMs;
  std::vector<double> starts;  // planned start of each sound
  double callback;             // when the completion callback is due
};
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class SoundsLineTest : public MediaPlayerFixture, public ::testing::WithParamInterface<LineCase> {};

TEST_P(SoundsLineTest, VoicesStartOnePauseApartAndTheCallbackFollowsTheLastOne) {
  const LineCase& c = GetParam();
  MediaPlayer& p = Player();
  double calledAt = -1.0;
  int calls = 0;
  // The callback stores its time and a count, since a second call would otherwise just overwrite
  // the first unnoticed.
  p.PlaySoundsLine(TimeSpan::FromMilliseconds(c.startOffsetMs), [&] { calledAt = Now(), ++calls; }, c.sounds);

  for (size_t i = 0; i < c.sounds.size(); ++i) {
    SCOPED_TRACE(c.sounds[i]);
    // Read before the clock is stepped: the call itself must schedule the whole line, so planned
    // times are compared exactly, without a frame of slack.
    const auto planned = TimesOf(Kind::Schedule, c.sounds[i]);
    ASSERT_EQ(planned.size(), 1u);
    EXPECT_NEAR(planned[0], c.starts[i], kEps);
  }
  // The extra frames leave room for a callback that is due at this time but ticks a little late.
  RunUntil(c.callback + 4 * kFrame);
  for (size_t i = 0; i < c.sounds.size(); ++i) {
    SCOPED_TRACE(c.sounds[i]);
    const auto plays = TimesOf(Kind::Play, c.sounds[i]);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_GE(plays[0], c.starts[i] - kEps);
    // A start lands on a frame step, so it may trail its planned time by up to one frame but must
    // not come before it.
    EXPECT_LE(plays[0], c.starts[i] + kFrame + kEps);
  }
  EXPECT_EQ(calls, 1);
  // The timer ticks once its count falls below zero: at most one fixed step late, never early.
  EXPECT_GE(calledAt, c.callback - kEps);
  EXPECT_LE(calledAt, c.callback + 2 * kFrame + kEps);
  EXPECT_TRUE(rec->PlayingClips().empty()) << "the callback comes after the last voice ended";
  EXPECT_EQ(p.PendingCallbackCount(), 0u);
}

// Consecutive voices are 0.5 s apart, with no pause after the last: one (1.0 s) starts at 0, two
// (2.0 s) at 1.0 + 0.5 = 1.5, one_half (1.5 s) at 1.5 + 2.0 + 0.5 = 4.0, and the callback is due
// at 5.5. A missing clip has zero length but keeps its pause, so two follows it at 1.5 + 0.5 =
// 2.0. An empty line still has one pause taken off: an offset of 1.0 s gives 0.5, and no offset
// gives a time already past, hence the first step.
INSTANTIATE_TEST_SUITE_P(
    Lines, SoundsLineTest,
    ::testing::Values(LineCase{"ThreeVoices", {kOne, kTwo, kOneHalf}, 0, {0.0, 1.5, 4.0}, 5.5},
                      LineCase{"StartOffset", {kOne, kTwo, kOneHalf}, 250, {0.25, 1.75, 4.25}, 5.75},
                      LineCase{"MissingVoiceTakesNoTime", {kOne, kMissing, kTwo}, 0, {0.0, 1.5, 2.0}, 4.0},
                      LineCase{"EmptyLineAtTheFirstStep", {}, 0, {}, 0.0},
                      LineCase{"EmptyLineWithOffset", {}, 1000, {}, 0.5}),
    [](const ::testing::TestParamInfo<LineCase>& param_info) { return std::string(param_info.param.name); });

TEST_F(MediaPlayerTest, StoppingALineStopsOnlyItsVoicesAndForgottenLinesStayForgotten) {
  MediaPlayer& p = Player();
  auto first = p.PlaySoundsLine({kOne, kTwo});
  // Starts at 0.5 s, after the first line is stopped, so its voice proves that the stop was
  // confined to one line.
  auto second = p.PlaySoundsLine(TimeSpan::FromMilliseconds(500), {kOneHalf});
  Frames(1);
  ASSERT_TRUE(Playing(kOne));

  p.StopSoundsLine(first);
  // Passes 1.5 s, where the first line's second voice was planned, so a schedule that was not
  // cancelled would show up as a play.
  RunUntil(3.0);
  EXPECT_FALSE(Playing(kOne));
  EXPECT_EQ(rec->Count(Kind::CancelSchedule, "two"), 1u) << "the line's later voice never starts";
  EXPECT_EQ(rec->Count(Kind::Play, "two"), 0u);
  EXPECT_EQ(TimesOf(Kind::Play, kOneHalf).size(), 1u) << "the other line goes on";

  // Comparing the number of stops before and after shows that the repeated call sends nothing to
  // the backend.
  const size_t stops = rec->Count(Kind::Stop);
  p.StopSoundsLine(first);
  EXPECT_EQ(rec->Count(Kind::Stop), stops) << "a stopped line is gone";

  p.StopAllSounds();
  // This play uses the same name as the second line's voice, so a line still remembered would
  // silence it through the old handle.
  p.PlaySound(kOneHalf, false);
  Frames(1);
  p.StopSoundsLine(second);
  Frames(1);
  EXPECT_TRUE(Playing(kOneHalf)) << "StopAllSounds forgot the line: stopping it later does nothing";
}

TEST_F(MediaPlayerTest, StopAllSoundsCancelsScheduledLineVoices) {
  MediaPlayer& p = Player();
  p.PlaySoundsLine({kOne, kTwo, kOneHalf});
  // At 0.5 s the first voice is sounding while the others wait for 1.5 s and 4.0 s, so the stop
  // has to reach schedules as well as running sound.
  RunUntil(0.5);
  p.StopAllSounds();
  // Runs beyond 5.5 s, where the whole line would have ended.
  RunUntil(6.0);
  EXPECT_EQ(rec->Count(Kind::Play, "two"), 0u);
  EXPECT_EQ(rec->Count(Kind::Play, "one_half"), 0u);
}

// ---- completion callbacks

struct CallbackCase {
  const char* name;
  std::function<void(MediaPlayer&, MediaPlayer::Callback)> start;
  // Seconds from the call to the due callback: the delay plus the clip's length, so 1.0 + 1.0 =
  // 2.0 for the deferred kOne.
  double at;
};
void PrintTo(const CallbackCase& c, std::ostream* os) { *os << c.name; }

// The bool doubles every case: one run lets the sound play and the other stops it right after the
// call, with the same callback time expected of both.
class CallbackTest : public MediaPlayerFixture,
                     public ::testing::WithParamInterface<std::tuple<CallbackCase, bool>> {};

TEST_P(CallbackTest, RunsOnceAfterTheClipLengthWhateverHappensToTheSound) {
  const auto& [c, stopSounds] = GetParam();
  MediaPlayer& p = Player();
  std::vector<double> calls;
  c.start(p, [&] { calls.push_back(Now()); });
  // The callback follows the clip's length, not the playback.
  if (stopSounds) {
    p.StopAllSounds();
    p.StopAllSoundEffects();
  }
  // The callback must still be pending after the stops, which shows that stopping sounds does not
  // cancel it.
  EXPECT_EQ(p.PendingCallbackCount(), 1u);
  // The extra second would expose a callback that fires again.
  RunUntil(c.at + 1.0);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_GE(calls[0], c.at - kEps);
  EXPECT_LE(calls[0], c.at + 2 * kFrame + kEps);
  EXPECT_EQ(p.PendingCallbackCount(), 0u);
  // Gives the fired timer one more step to leave the root object before the lookup.
  Frames(1);
  EXPECT_EQ(root->GetComponent<DispatcherTimer>(), nullptr) << "a fired timer is destroyed";
}

// Missing clips count as zero length, so their callbacks are due at once, or after the 300 ms
// delay alone.
INSTANTIATE_TEST_SUITE_P(
    Forms, CallbackTest,
    ::testing::Combine(
        ::testing::Values(
            CallbackCase{"PlaySound", [](MediaPlayer& p, MediaPlayer::Callback cb) { p.PlaySound(kTwo, cb); }, 2.0},
            CallbackCase{"Deferred",
                         [](MediaPlayer& p, MediaPlayer::Callback cb) { p.DeferredSoundPlay(kOne, 1000, cb); }, 2.0},
            CallbackCase{"Line",
                         [](MediaPlayer& p, MediaPlayer::Callback cb) {
                           p.PlaySoundsLine(TimeSpan::Zero(), cb, {kOne, kTwo, kOneHalf});
                         },
                         5.5},
            CallbackCase{"MissingVoice", [](MediaPlayer& p, MediaPlayer::Callback cb) { p.PlaySound(kMissing, cb); },
                         0.0},
            CallbackCase{"DeferredMissingVoice",
                         [](MediaPlayer& p, MediaPlayer::Callback cb) { p.DeferredSoundPlay(kMissing, 300, cb); },
                         0.3}),
        ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<CallbackCase, bool>>& param_info) {
      // The suffix keeps the two runs of a case apart, since GoogleTest requires unique test names
      // within a suite.
      return std::string(std::get<0>(param_info.param).name) + (std::get<1>(param_info.param) ? "SoundsStopped" : "");
    });

// ---- clips that do not load

TEST_F(MediaPlayerTest, AFailedClipIsSilentHasNoLengthAndKeepsOneSourceOverRetries) {
  // Must exist before the first request for the missing clip, because the failure is logged just
  // once.
  engine::LogCapture log;
  MediaPlayer& p = Player();
  // This first request already fails; a zero length is what lets lines and callbacks carry on past
  // a missing clip.
  EXPECT_EQ(p.GetSoundDuration(kMissing), TimeSpan::Zero());
  // Each round goes through every way of asking for the clip, as a voice and as an effect, so a
  // path that made its own source or logged again would raise the counts below.
  for (int i = 0; i < 5; ++i) {
    p.PlaySound(kMissing);
    p.DeferredSoundPlay(kMissing, 10);
    p.PlaySoundsLine({kMissing});
    p.LoadSound(kMissing);
    p.PlaySoundEffect(kMissing);
    p.LoadSoundEffect(kMissing);
    Frames(1);
  }
  EXPECT_EQ(SourcesOnRoot(), 2u) << "one voice source and one effect source, whatever the retries";
  // The failed clip keeps its map entry, which is how later requests find the same source again.
  EXPECT_EQ(p.NameSoundMap.size(), 1u);
  EXPECT_EQ(p.NameSoundEffectMap.size(), 1u);
  EXPECT_EQ(p.GetSoundDuration(kMissing), TimeSpan::Zero());
  EXPECT_EQ(rec->PlayingCount(), 0u);
  EXPECT_EQ(log.Count("cannot load 'Sounds/test/missing'"), 1u) << "a failure is told once";
  EXPECT_EQ(log.Count("cannot load 'Sounds/SoundEffects/test/missing'"), 1u);
}

TEST_F(MediaPlayerTest, ALoadRetriedAfterTheFileAppearedUsesTheSameSource) {
  engine::LogCapture log;
  MediaPlayer& p = Player();
  engine::AudioSource* silent = p.LoadSound(kMissing);
  // A failed load still returns a source, a silent one, so callers get a pointer they can keep.
  ASSERT_NE(silent, nullptr);
  // Makes the clip available under the name that has just failed, with a length of 0.7 s.
  AddVoice(kMissing, 0.7);
  engine::AudioSource* loaded = p.LoadSound(kMissing);
  // The retry fills the existing source instead of replacing it, so a pointer kept from the failed
  // load stays current.
  EXPECT_EQ(loaded, silent);
  EXPECT_EQ(p.GetSoundDuration(kMissing), TimeSpan::FromSeconds(0.7));
  p.PlaySound(kMissing);
  Frames(1);
  EXPECT_TRUE(Playing(kMissing));
}

// ---- loop flag

struct LoopCase {
  const char* name;
  std::function<void(MediaPlayer&)> replay;
};
void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }

class LoopResetTest : public MediaPlayerFixture, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(LoopResetTest, APlayAfterALoopedOnePlaysOnce) {
  MediaPlayer& p = Player();
  // The first true stops other voices and the second sets the loop.
  p.PlaySound(kOne, true, true);
  // The clip lasts 1.0 s, so sound at 2.5 s can come from looping alone.
  RunUntil(2.5);
  ASSERT_TRUE(Playing(kOne)) << "the looped play loops";
  p.StopAllSounds();

  const double t0 = Now();
  GetParam().replay(p);
  // Covers the longest delay among the cases (0.1 s), the clip's 1.0 s and 0.1 s of slack; a loop
  // flag left over from the first play would keep the voice sounding here.
  RunUntil(t0 + 0.1 + 1.0 + 0.1);
  // One record is the looped play and the other the replay: passes of a loop are not recorded as
  // plays of their own.
  EXPECT_EQ(rec->Count(Kind::Play, "one"), 2u);
  EXPECT_FALSE(Playing(kOne)) << "the replay ended with its clip";
}

INSTANTIATE_TEST_SUITE_P(
    Replays, LoopResetTest,
    ::testing::Values(LoopCase{"PlaySound", [](MediaPlayer& p) { p.PlaySound(kOne); }},
                      LoopCase{"Deferred", [](MediaPlayer& p) { p.DeferredSoundPlay(kOne, 100, false); }},
                      LoopCase{"Line", [](MediaPlayer& p) { p.PlaySoundsLine(TimeSpan::FromMilliseconds(100), {kOne}); }},
                      LoopCase{"DeferredWithCallback", [](MediaPlayer& p) { p.DeferredSoundPlay(kOne, 100, [] {}); }}),
    [](const ::testing::TestParamInfo<LoopCase>& param_info) { return std::string(param_info.param.name); });

TEST_F(MediaPlayerTest, LoopedEffectLoopsUntilStoppedAndItsNextPlayDoesNot) {
  MediaPlayer& p = Player();
  p.PlaySoundEffect(kClick, false, true);
  RunUntil(1.0);
  EXPECT_TRUE(Playing(kClick));
  // No stop comes first, so this play has to clear the loop on a source that is still running.
  p.PlaySoundEffect(kClick, false);
  RunUntil(1.5);
  EXPECT_FALSE(Playing(kClick));
}

// ---- random voices

TEST_F(MediaPlayerTest, RandomVoicesCoverTheirRangeAndNothingElse) {
  // A fixed seed makes the draws the same on every run, so the coverage check below cannot pass or
  // fail by chance from one run to the next.
  engine::Random::Seed(7);
  MediaPlayer& p = Player();
  std::set<std::string> incorrect;
  std::set<std::string> praise;
  // With six clips drawn evenly, 200 rounds leave practically no chance of missing one, since
  // (5/6) to the power of 200 is vanishingly small.
  for (int i = 0; i < 200; ++i) {
    rec->ClearRecords();
    p.PlayIncorrectSound();
    Frames(1);
    for (const auto& r : rec->RecordsOf(Kind::Play)) incorrect.insert(r.clip);

    // Removes the first draw's record, so that exactly one play is expected from the second.
    rec->ClearRecords();
    const TimeSpan length = p.PlaySoundRandomly("Complements/correct", 3);
    Frames(1);
    const auto plays = rec->RecordsOf(Kind::Play);
    ASSERT_EQ(plays.size(), 1u);
    ASSERT_NE(plays[0].voice, 0u) << plays[0].clip << " is not one of the clips";
    praise.insert(plays[0].clip);
    // The clip's last digit gives its expected length: correct2 gives 0.25 * 2 = 0.5 s, so a
    // length returned for some other clip would not match.
    const int index = plays[0].clip.back() - '0';
    EXPECT_EQ(length, TimeSpan::FromSeconds(0.25 * index)) << "the duration of the voice it chose";
  }
  EXPECT_EQ(incorrect, (std::set<std::string>{"try_again_0", "try_again_1", "try_again_2", "try_again_3",
                                              "try_again_4", "try_again_5"}));
  // A count of 3 draws the suffixes 1 to 3, whereas the try-again voices are numbered from 0;
  // comparing whole sets catches a missing end of the range as well as an extra one.
  EXPECT_EQ(praise, (std::set<std::string>{"correct1", "correct2", "correct3"}));
}

}  // namespace
