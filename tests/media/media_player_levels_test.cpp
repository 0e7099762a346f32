// The grown-ups' levels: the music scale multiplies both music levels (also mid-fade and between
// pages), the sounds level every voice and effect, playing or loaded later.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media_fixture.h"

using namespace media_test;

namespace {

using LevelsTest = MediaPlayerFixture;

TEST_F(LevelsTest, TheMusicScaleMultipliesTheLoudAndTheQuietLevel) {
  MediaPlayer& p = Player();
  p.PlayBackgroundMusicIfEnabled();
  struct Step {
    const char* what;
    float scale;      // set before the step, or < 0 for none
    bool quiet;       // the page's level after the step
    float heard;      // the volume once settled
  } steps[] = {
      {"full, loud", -1.0f, false, 0.6f},
      {"half, loud at once", 0.5f, false, 0.3f},
      {"half, quiet", -1.0f, true, 0.035f},
      {"a tenth, quiet", 0.1f, true, 0.007f},
      {"a tenth, loud again", -1.0f, false, 0.06f},
      {"silent", 0.0f, false, 0.0f},
      {"out of range", 3.0f, false, 0.6f},
  };
  for (const Step& s : steps) {
    if (s.scale >= 0.0f) p.SetBackgroundMusicScale(s.scale);
    if (s.quiet) p.MakeBackgroundMusicQuiet();
    else if (s.scale < 0.0f) p.MakeBackgroundMusicLoud();
    RunUntil(Now() + 2.0);
    EXPECT_NEAR(p.BackgroundMusicVolume(), s.heard, 1e-4f) << s.what;
  }
}

TEST_F(LevelsTest, AScaleChangeStopsAFadeAndIsHeardAtOnce) {
  MediaPlayer& p = Player();
  p.PlayBackgroundMusicIfEnabled();
  p.MakeBackgroundMusicQuiet();
  RunUntil(Now() + 0.5);  // a third of the way down
  p.SetBackgroundMusicScale(0.5f);
  EXPECT_NEAR(p.BackgroundMusicVolume(), MediaPlayer::MinBackgroundVolume * 0.5f, 1e-5f);
  RunUntil(Now() + 2.0);
  EXPECT_NEAR(p.BackgroundMusicVolume(), MediaPlayer::MinBackgroundVolume * 0.5f, 1e-5f) << "the fade did not go on";
}

TEST_F(LevelsTest, TheSoundsLevelReachesEveryVoiceAndEffectPlayingOrLaterLoaded) {
  MediaPlayer& p = Player();
  p.PlaySound(kOne);
  p.PlaySoundEffect(kEngine, false);
  Frames(1);
  p.SetSoundsVolume(0.4f);
  EXPECT_FLOAT_EQ(p.LoadSound(kOne)->Volume(), 0.4f) << "a playing voice";
  EXPECT_FLOAT_EQ(p.LoadSoundEffect(kEngine)->Volume(), 0.4f) << "a playing effect";
  EXPECT_FALSE(rec->RecordsOf(Kind::Volume, ClipName(kEngine)).empty()) << "heard at once";
  // Loaded after the change, and again after a page change dropped every source.
  p.Clear();
  p.PlaySound(kTwo);
  p.PlaySoundEffect(kClick, false);
  Frames(1);
  EXPECT_FLOAT_EQ(p.LoadSound(kTwo)->Volume(), 0.4f);
  EXPECT_FLOAT_EQ(p.LoadSoundEffect(kClick)->Volume(), 0.4f);
  const auto plays = rec->RecordsOf(Kind::Play, ClipName(kTwo));
  ASSERT_FALSE(plays.empty());
  EXPECT_FLOAT_EQ(plays.back().value, 0.4f);
  p.SetSoundsVolume(-2.0f);
  EXPECT_FLOAT_EQ(p.SoundsVolume(), 0.0f);
  EXPECT_FLOAT_EQ(MediaPlayer::MaxBackgroundVolume, p.BackgroundMusicVolume()) << "the music is not a sound";
}

}  // namespace
