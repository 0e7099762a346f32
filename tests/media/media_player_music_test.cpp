// Background music, its fades and its option, and what a page change (Clear) keeps.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "media_fixture.h"
#include "timing/dispatcher_timer.h"
#include "timing/storyboard.h"

using namespace media_test;

namespace {

using MusicTest = MediaPlayerFixture;

// The music volume records from time since on, that moment included, in the backend's order.
std::vector<engine::AudioRecord> VolumesSince(const engine::RecordingBackend& rec, double since) {
  std::vector<engine::AudioRecord> out;
  for (const auto& r : rec.RecordsOf(Kind::MusicVolume))
    if (r.time >= since) out.push_back(r);
  return out;
}

TEST_F(MusicTest, LoadsAtTheLoudLevelAndPlaysOnlyWhenAskedAndEnabled) {
  MediaPlayer& p = Player();
  Frames(5);
  EXPECT_FALSE(p.IsBackgroundMusicPlaying()) << "creation does not start the music";
  EXPECT_FLOAT_EQ(p.BackgroundMusicVolume(), MediaPlayer::MaxBackgroundVolume);

  p.PlayBackgroundMusicIfEnabled();
  // Asked twice within a frame and once more a frame later: neither the pending nor the running
  // start may lead to a second play.
  p.PlayBackgroundMusicIfEnabled();
  Frames(1);
  p.PlayBackgroundMusicIfEnabled();
  const auto plays = rec->RecordsOf(Kind::MusicPlay);
  ASSERT_EQ(plays.size(), 1u) << "a playing track is not restarted";
  EXPECT_EQ(plays[0].clip, "Background_Music");
  EXPECT_FLOAT_EQ(plays[0].value, 0.6f);
  // Half a track past the end of its first 30 s round.
  RunUntil(45.0);
  EXPECT_TRUE(p.IsBackgroundMusicPlaying()) << "the 30 s track loops";

  p.StopBackgroundMusic();
  EXPECT_FALSE(p.IsBackgroundMusicPlaying());
}

TEST_F(MusicTest, TheOptionGatesPlayingAndSwitchingItOnlyStoresIt) {
  // Set before Player() first creates the player, so the option is already off when the player is
  // built.
  options->SetEnableBackgroundMusic(false);
  MediaPlayer& p = Player();
  EXPECT_FALSE(p.EnableBackgroundMusic());
  p.PlayBackgroundMusicIfEnabled();
  EXPECT_EQ(rec->Count(Kind::MusicPlay), 0u);

  p.SwitchEnableBackgroundMusic();
  EXPECT_TRUE(p.EnableBackgroundMusic());
  p.PlayBackgroundMusicIfEnabled();
  EXPECT_TRUE(p.IsBackgroundMusicPlaying());

  p.SwitchEnableBackgroundMusic();
  EXPECT_FALSE(p.EnableBackgroundMusic());
  Frames(1);
  EXPECT_TRUE(p.IsBackgroundMusicPlaying()) << "switching off leaves stopping to the caller";

  // Stored, not just remembered.
  engine::Preferences reopened(prefs->FilePath());
  // A second store opened on the same file while the first is still alive: it sees the switch only
  // if that was written to disk at once, not when the first store closes.
  OptionsProvider stored(reopened);
  EXPECT_FALSE(stored.EnableBackgroundMusic());
}

TEST_F(MusicTest, QuietAndLoudFadeOverOneAndAHalfSeconds) {
  MediaPlayer& p = Player();
  p.PlayBackgroundMusicIfEnabled();
  p.MakeBackgroundMusicQuiet();
  // Halfway through 1.5 s the level should be 0.335. A frame moves it by about 0.53 / 75 = 0.007,
  // so the tolerance of 0.02 allows for nearly three frames.
  RunUntil(0.75);
  EXPECT_NEAR(p.BackgroundMusicVolume(), (0.6f + 0.07f) / 2, 0.02f);
  RunUntil(1.5 + 2 * kFrame);
  EXPECT_FLOAT_EQ(p.BackgroundMusicVolume(), MediaPlayer::MinBackgroundVolume);
  EXPECT_FLOAT_EQ(rec->MusicVolume(), 0.07f) << "the track itself, not just the player's number";
  // Starts above the loud level of 0.6, so the first record passes; from there the volume may only
  // stay or fall.
  float last = 1.0f;
  for (const auto& r : rec->RecordsOf(Kind::MusicVolume)) {
    EXPECT_LE(r.value, last);
    last = r.value;
  }

  // Counting writes shows that the repeated call does nothing, which the level alone could not: a
  // fade from 0.07 to 0.07 would look the same.
  const size_t writes = rec->Count(Kind::MusicVolume);
  p.MakeBackgroundMusicQuiet();
  RunUntil(3.0);
  EXPECT_EQ(rec->Count(Kind::MusicVolume), writes) << "already quiet: nothing to fade";
  EXPECT_EQ(root->GetComponent<Storyboard>(), nullptr);

  const double t0 = Now();
  p.MakeBackgroundMusicLoud();
  RunUntil(t0 + 1.5 + 2 * kFrame);
  EXPECT_FLOAT_EQ(p.BackgroundMusicVolume(), MediaPlayer::MaxBackgroundVolume);
  EXPECT_FLOAT_EQ(rec->MusicVolume(), 0.6f);
}

struct FadeCase {
  const char* name;
  // Fades to quiet and lets that finish first, so that a first fade to loud has some way to go.
  bool startQuiet;
  bool firstLoud;
  double gap;  // seconds between the two fades
  bool secondLoud;
};
// gtest finds this by argument type, so it must stay in the struct's namespace; a failure then
// prints the case's name instead of its raw bytes.
void PrintTo(const FadeCase& c, std::ostream* os) { *os << c.name; }

class FadeCancelTest : public MediaPlayerFixture, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(FadeCancelTest, ANewFadeStopsTheRunningOne) {
  const FadeCase& c = GetParam();
  MediaPlayer& p = Player();
  p.PlayBackgroundMusicIfEnabled();
  if (c.startQuiet) {
    p.MakeBackgroundMusicQuiet();
    // Past the 1.5 s fade, so the case starts from a settled quiet level.
    RunUntil(2.0);
  }
  auto fade = [&p](bool loud) { loud ? p.MakeBackgroundMusicLoud() : p.MakeBackgroundMusicQuiet(); };
  fade(c.firstLoud);
  RunUntil(Now() + c.gap);
  const double t0 = Now();
  fade(c.secondLoud);
  // Twice the length of a fade: if the first one were still running, it would also have ended by
  // now and left its writes in the records.
  RunUntil(t0 + 3.0);

  const float target = c.secondLoud ? MediaPlayer::MaxBackgroundVolume : MediaPlayer::MinBackgroundVolume;
  EXPECT_FLOAT_EQ(p.BackgroundMusicVolume(), target);
  // Only the second fade writes from here on: every value moves toward its target.
  float last = c.secondLoud ? 0.0f : 1.0f;
  // The starting bounds 0 and 1 lie outside the two levels, 0.07 and 0.6, so the first record
  // passes and each later one is held against the one before. A write from the stopped fade would
  // step the wrong way.
  for (const auto& r : VolumesSince(*rec, t0)) {
    if (c.secondLoud) EXPECT_GE(r.value, last) << "at " << r.time;
    else EXPECT_LE(r.value, last) << "at " << r.time;
    last = r.value;
  }
  // The fade's 1.5 s plus five frames of slack.
  EXPECT_TRUE(VolumesSince(*rec, t0 + 1.6).empty()) << "nothing writes the volume after the fade ended";
}

// The gaps cover a second fade before any frame has run, after exactly one frame, and at the
// middle of the first fade, from both directions.
INSTANTIATE_TEST_SUITE_P(Fades, FadeCancelTest,
                         ::testing::Values(FadeCase{"LoudRightAfterQuiet", false, false, 0.0, true},
                                           FadeCase{"LoudOneFrameAfterQuiet", false, false, kFrame, true},
                                           FadeCase{"LoudHalfwayThroughQuiet", false, false, 0.75, true},
                                           FadeCase{"QuietHalfwayThroughLoud", true, true, 0.75, false}),
                         [](const ::testing::TestParamInfo<FadeCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

TEST_F(MusicTest, WithoutATrackMusicCallsDoNothing) {
  // No clip is added to this backend, so the music file cannot be found.
  auto bare = std::make_shared<engine::RecordingBackend>();
  engine::Scene other;
  other.AddSystem<engine::AudioSystem>(other, bare);
  // Declared after the scene, so it is destroyed first, while the object it sits on still exists.
  MediaPlayer p(other.CreateObject("EntryPoint"), options.get());
  p.PlayBackgroundMusicIfEnabled();
  p.MakeBackgroundMusicQuiet();
  // 2 s, longer than a whole fade.
  for (int i = 0; i < 100; ++i) other.Tick(kFrame);
  EXPECT_FALSE(p.IsBackgroundMusicPlaying());
  EXPECT_EQ(bare->Count(Kind::MusicPlay), 0u);
}

// ---- page change

TEST_F(MusicTest, ClearKeepsTheMusicAndDropsEverythingElse) {
  MediaPlayer& p = Player();
  p.PlayBackgroundMusicIfEnabled();
  p.MakeBackgroundMusicQuiet();
  RunUntil(2.0);
  p.PlaySound(kTwo);
  p.PlaySoundEffect(kEngine, false, true);
  p.PlaySoundsLine({kOne, kOneHalf});
  bool called = false;
  p.PlaySound(kOne, [&] { called = true; }, false);
  p.DeferredSoundPlay(kOneHalf, 500, [&] { called = true; }, false);
  Frames(1);
  // Only the two plays given a callback count; the plain voice, the effect and the line add none.
  ASSERT_EQ(p.PendingCallbackCount(), 2u);

  p.Clear();
  Frames(1);
  EXPECT_EQ(p.PendingCallbackCount(), 0u);
  EXPECT_EQ(root->GetComponent<DispatcherTimer>(), nullptr);
  EXPECT_EQ(SourcesOnRoot(), 0u);
  EXPECT_TRUE(p.NameSoundMap.empty());
  EXPECT_TRUE(p.NameSoundEffectMap.empty());
  EXPECT_TRUE(rec->PlayingClips().empty());
  // The counts are exact: a clip that is kept and one that is freed twice both fail.
  EXPECT_EQ(rec->Count(Kind::Free, "two"), 1u) << "the clips are released";
  EXPECT_EQ(rec->Count(Kind::Free, "engine_hum"), 1u);

  const double cleared = Now();
  // Outlasts all that was planned: the deferred voice was due after 0.5 s, the line's second voice
  // after 1 s and a 0.5 s pause. Both use one_half, so its zero plays cover both.
  RunUntil(cleared + 6.0);
  EXPECT_FALSE(called) << "pending callbacks never run";
  EXPECT_EQ(rec->Count(Kind::Play, "one_half"), 0u) << "the line's later voice was cancelled with its source";
  EXPECT_TRUE(p.IsBackgroundMusicPlaying());
  EXPECT_FLOAT_EQ(p.BackgroundMusicVolume(), MediaPlayer::MinBackgroundVolume);

  // The next page starts from empty caches.
  p.PlaySound(kTwo);
  p.PlaySoundEffect(kClick, false);
  Frames(1);
  EXPECT_TRUE(Playing(kTwo));
  EXPECT_TRUE(Playing(kClick));
  // One source for each new sound, none left over from before Clear.
  EXPECT_EQ(SourcesOnRoot(), 2u);
}

TEST_F(MusicTest, DestroyingThePlayerCancelsItsTimersAndFade) {
  bool called = false;
  Player().PlayBackgroundMusicIfEnabled();
  Player().MakeBackgroundMusicQuiet();
  Player().PlaySound(kOne, [&] { called = true; });
  // 0.04 s in, the 1 s voice and the 1.5 s fade are both still running.
  Frames(2);
  // The scene and its root object live on, so timers and fade do not vanish with them: the player
  // itself has to take them off the root.
  player.reset();
  RunUntil(3.0);
  EXPECT_FALSE(called);
  EXPECT_EQ(root->GetComponent<Storyboard>(), nullptr);
  EXPECT_EQ(root->GetComponent<DispatcherTimer>(), nullptr);
}

}  // namespace
