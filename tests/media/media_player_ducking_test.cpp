// Ducking on the simulated clock: while a voice plays, the music and the looping effects are
// lowered, and they come back once no voice is left.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "media_fixture.h"

using namespace media_test;

namespace {

using DuckingTest = MediaPlayerFixture;

constexpr float kLoud = MediaPlayer::MaxBackgroundVolume;
// A fraction, not a level: music is expected at its own level times this, an effect at this value
// itself because its own volume is 1.
constexpr float kDucked = MediaPlayer::DuckedFraction;
// The longest a voice's end takes to bring the music back: one check, then the fade.
constexpr double kBackWithin = MediaPlayer::DuckCheckMilliseconds / 1000.0 + MediaPlayer::UnduckSeconds + 2 * kFrame;

// The volume set on the effect's source, or -1 when the source is gone, which matches no expected
// level.
float EffectVolume(MediaPlayer& p, const std::string& name) {
  engine::AudioSource* source = p.NameSoundEffectMap.at(name).Get();
  return source ? source->Volume() : -1.0f;
}

struct VoiceStart {
  const char* how;
  std::function<void(MediaPlayer&)> start;
  // Seconds. For a line, voiceEnd is the end of its last voice, pauses included.
  double voiceStart, voiceEnd;  // when the voices are heard, from the call
};

class DuckingByStart : public MediaPlayerFixture, public testing::WithParamInterface<VoiceStart> {};

// Samples three moments of one voice: after the fade down, just before the voice ends, and after
// the longest allowed way back.
TEST_P(DuckingByStart, MusicAndLoopsDuckWhileTheVoicePlaysAndComeBackAfter) {
  const VoiceStart& c = GetParam();
  MediaPlayer& p = Player();
  p.PlayBackgroundMusicIfEnabled();
  p.PlaySoundEffect(kEngine, false, true);
  Frames(5);
  ASSERT_FLOAT_EQ(rec->MusicVolume(), kLoud);
  const double t0 = Now();
  c.start(p);
  // The fade down counts from the moment the voice is heard, not from the call, with two frames to
  // spare for rounding.
  RunUntil(t0 + c.voiceStart + MediaPlayer::DuckSeconds + 2 * kFrame);
  EXPECT_NEAR(rec->MusicVolume(), kLoud * kDucked, 1e-4) << c.how;
  EXPECT_NEAR(EffectVolume(p, kEngine), kDucked, 1e-4) << c.how << ": the engine loop ducks too";
  EXPECT_FLOAT_EQ(p.BackgroundMusicVolume(), kLoud) << "the music's own level is kept";

  // Two and a half frames before the end, so a music level that rises early is caught.
  RunUntil(t0 + c.voiceEnd - 0.05);
  EXPECT_NEAR(rec->MusicVolume(), kLoud * kDucked, 1e-4) << c.how << ": still ducked at the voice's end";
  RunUntil(t0 + c.voiceEnd + kBackWithin);
  EXPECT_FLOAT_EQ(rec->MusicVolume(), kLoud) << c.how;
  EXPECT_FLOAT_EQ(EffectVolume(p, kEngine), 1.0f) << c.how;
  EXPECT_FLOAT_EQ(p.DuckFraction(), 1.0f);
  EXPECT_EQ(root->GetComponent<DispatcherTimer>(), nullptr) << "nothing keeps ticking once the voices are done";
}

INSTANTIATE_TEST_SUITE_P(
    Starts, DuckingByStart,
    testing::Values(VoiceStart{"a play", [](MediaPlayer& p) { p.PlaySound(kOne, false); }, 0.0, 1.0},
                    VoiceStart{"a delayed play", [](MediaPlayer& p) { p.DeferredSoundPlay(kOne, 500, false); }, 0.5, 1.5},
                    // 1 s, the line's 0.5 s pause, 1.5 s: the music stays down through the pause.
                    VoiceStart{"a line", [](MediaPlayer& p) { p.PlaySoundsLine({kOne, kOneHalf}); }, 0.0, 3.0}));

TEST_F(DuckingTest, ADelayedVoiceDucksAsItStartsNotWhenItIsPlanned) {
  MediaPlayer& p = Player();
  p.PlayBackgroundMusicIfEnabled();
  Frames(1);
  const double t0 = Now();
  p.DeferredSoundPlay(kOne, 2000, false);
  RunUntil(t0 + 1.5);
  EXPECT_FLOAT_EQ(rec->MusicVolume(), kLoud) << "the music plays on through the wait";
  // Only a frame after the start instead of a whole DuckSeconds, hence the tolerance of 0.03 where
  // settled levels use 1e-4.
  RunUntil(t0 + 2.0 + kFrame);
  EXPECT_NEAR(rec->MusicVolume(), kLoud * kDucked, 0.03) << "down as the voice starts";
  RunUntil(t0 + 3.0 + kBackWithin);
  EXPECT_FLOAT_EQ(rec->MusicVolume(), kLoud);
  EXPECT_EQ(root->GetComponent<DispatcherTimer>(), nullptr);
}

TEST_F(DuckingTest, ACancelledDelayedVoiceNeverDucks) {
  MediaPlayer& p = Player();
  p.PlayBackgroundMusicIfEnabled();
  p.DeferredSoundPlay(kOne, 1000, false);
  // Cancelled halfway through the 1 s wait; the run to 2.5 s then passes the time from 1 s to 2 s
  // in which the voice would have been heard.
  RunUntil(0.5);
  p.StopAllSounds();
  RunUntil(2.5);
  // Goes through every recorded volume, since a short dip would not show in the final one.
  for (const auto& r : rec->RecordsOf(Kind::MusicVolume)) EXPECT_FLOAT_EQ(r.value, kLoud) << "at " << r.time;
  EXPECT_EQ(root->GetComponent<DispatcherTimer>(), nullptr);
}

TEST_F(DuckingTest, AStoppedVoiceBringsTheMusicBackAndAOneShotEffectIsNeverDucked) {
  MediaPlayer& p = Player();
  p.PlayBackgroundMusicIfEnabled();
  p.PlaySound(kTwo, false);
  RunUntil(0.5);
  p.PlaySoundEffect(kClick, false);
  Frames(1);
  // Read while the 2 s voice still plays, so the full volume comes from the effect not looping,
  // not from the ducking being over.
  EXPECT_FLOAT_EQ(EffectVolume(p, kClick), 1.0f);
  p.StopAllSounds();
  const double stopped = Now();
  RunUntil(stopped + kBackWithin);
  EXPECT_FLOAT_EQ(rec->MusicVolume(), kLoud) << "back long before the stopped voice's 2 s were up";
}

TEST_F(DuckingTest, ALoopStartedWhileDuckedComesInDuckedAndLeavesAtItsOwnVolume) {
  MediaPlayer& p = Player();
  p.PlaySound(kTwo, false);
  RunUntil(0.5);
  p.PlaySoundEffect(kEngine, false, true);
  Frames(1);
  EXPECT_NEAR(EffectVolume(p, kEngine), kDucked, 1e-4);
  // The voice began at time 0 and lasts 2 s, so the loop is due back at its own volume one check
  // and one fade after that.
  RunUntil(2.0 + kBackWithin);
  EXPECT_FLOAT_EQ(EffectVolume(p, kEngine), 1.0f);
}

TEST_F(DuckingTest, AQuietFadeDuringAVoiceEndsAtTheQuietLevelOnceTheVoiceIsDone) {
  MediaPlayer& p = Player();
  p.PlayBackgroundMusicIfEnabled();
  p.PlaySound(kTwo, false);
  p.MakeBackgroundMusicQuiet();
  // Late enough for the 1.5 s quiet fade to be over, early enough for the 2 s voice to be still
  // playing. The two factors show apart: the player reports its own level, the backend that level
  // times the ducked fraction.
  RunUntil(1.9);
  EXPECT_FLOAT_EQ(p.BackgroundMusicVolume(), MediaPlayer::MinBackgroundVolume);
  EXPECT_NEAR(rec->MusicVolume(), MediaPlayer::MinBackgroundVolume * kDucked, 1e-4);
  RunUntil(2.0 + kBackWithin);
  EXPECT_FLOAT_EQ(rec->MusicVolume(), MediaPlayer::MinBackgroundVolume);
}

TEST_F(DuckingTest, MutedPlaysAndAPageChangeLeaveTheMusicUp) {
  MediaPlayer& p = Player();
  p.PlayBackgroundMusicIfEnabled();
  p.SetIsMuted(true);
  p.PlaySound(kOne, false);
  p.DeferredSoundPlay(kOne, 200, false);
  // 20 frames are 0.4 s, which takes in the start of the voice delayed by 200 ms as well as the
  // immediate one.
  Frames(20);
  EXPECT_FLOAT_EQ(rec->MusicVolume(), kLoud) << "a muted voice is not heard: nothing to stand clear of";

  p.SetIsMuted(false);
  p.PlaySound(kTwo, false);
  Frames(20);
  // Without a real dip here the check after Clear would pass even if Clear restored nothing.
  ASSERT_LT(rec->MusicVolume(), kLoud);
  p.Clear();
  // No DuckCheckMilliseconds in this wait: after Clear the music must start rising without waiting
  // for the next check.
  RunUntil(Now() + MediaPlayer::UnduckSeconds + 2 * kFrame);
  EXPECT_FLOAT_EQ(rec->MusicVolume(), kLoud) << "Clear drops the voices; the music it keeps comes back";
}

}  // namespace
