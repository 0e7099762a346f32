// Audio sources on the simulated clock with the recording backend.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/recording_backend.h"
#include "engine/log.h"
#include "engine/scene.h"

using namespace engine;
using Kind = AudioRecord::Kind;

namespace {

// Runs sources against a recorder that notes backend calls with their times. Clips are registered
// by path with a made-up length before anything loads them; records name them without the folder,
// so "fx/click" is looked up as "click".
struct AudioSourceTest : ::testing::Test {
  Scene scene;
  std::shared_ptr<RecordingBackend> rec = std::make_shared<RecordingBackend>();
  AudioSystem* audio = nullptr;

  AudioSourceTest() {
    rec->AddClip("voice/hello", 1.0);
    rec->AddClip("voice/bye", 2.0);
    rec->AddClip("fx/click", 0.25);
    audio = scene.AddSystem<AudioSystem>(scene, rec);
  }
  // Each call makes a new object with its own source, while the clip comes from the audio system's
  // cache, so two sources asked for the same path share one clip.
  AudioSource* Source(const std::string& clip, SceneObject* parent = nullptr) {
    auto* s = scene.CreateObject("src_" + clip, parent)->AddComponent<AudioSource>();
    s->SetClip(audio->LoadClip(clip));
    return s;
  }
  // At the default step the clock reads n/10 seconds after n frames, which the expected times rely
  // on.
  void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) scene.Tick(dt);
  }
  std::vector<double> TimesOf(Kind kind, const std::string& clip = {}) const {
    std::vector<double> out;
    for (const auto& r : rec->RecordsOf(kind, clip)) out.push_back(r.time);
    return out;
  }
};

// Absorbs the rounding that builds up from adding 0.1f frame after frame.
constexpr double kEps = 1e-4;

TEST_F(AudioSourceTest, SeveralScheduledStartsPlayInGameTimeAndHoldWhilePaused) {
  AudioSource* s = Source("fx/click");
  // Set at time 0, the starts fall due at 0.25, 0.55 and 1.05. With 0.1 s frames they can only be
  // heard at 0.3, 0.6 and 1.1.
  s->PlayDelayed(0.25);
  s->PlayDelayed(0.55);
  s->PlayScheduled(1.05);
  EXPECT_EQ(s->ScheduledCount(), 3u);
  EXPECT_FALSE(s->IsPlaying()) << "a pending start is not a sound yet";
  EXPECT_EQ(rec->Count(Kind::Schedule, "click"), 3u);

  Frames(6);  // t = 0.6: the first two are due at the first frames past them
  auto plays = TimesOf(Kind::Play, "click");
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_NEAR(plays[0], 0.3, kEps);
  EXPECT_NEAR(plays[1], 0.6, kEps);
  EXPECT_EQ(s->ScheduledCount(), 1u);

  scene.SetTimeScale(0.0f);  // game time stands still: so does the last start
  // Ten running frames would carry the clock from 0.6 past 1.05, so an unchanged count shows that
  // the wait follows game time.
  Frames(10);
  EXPECT_EQ(rec->Count(Kind::Play), 2u);
  scene.SetTimeScale(1.0f);
  Frames(5);
  EXPECT_EQ(rec->Count(Kind::Play), 3u);
  EXPECT_NEAR(TimesOf(Kind::Play).back(), 1.1, kEps);
}

TEST_F(AudioSourceTest, ScheduledStartsDueInTheSameFrameStartOnce) {
  AudioSource* s = Source("fx/click");
  s->PlayDelayed(0.01);
  s->PlayDelayed(0.02);
  // All three fall due by the frame at 0.1 and merge into one start; the merged ones leave the
  // queue too, so none plays a frame later.
  s->PlayDelayed(0.0);
  Frames(1);
  EXPECT_EQ(rec->Count(Kind::Play), 1u);
  EXPECT_EQ(s->ScheduledCount(), 0u);
}

// Every way a source is silenced stops its sound and cancels all its pending starts.
TEST_F(AudioSourceTest, SilencingStopsTheSoundAndCancelsEveryScheduledStart) {
  struct Case {
    const char* name;
    std::function<void(Scene&, AudioSource*)> silence;
  };
  const std::vector<Case> cases = {
      {"Stop", [](Scene&, AudioSource* s) { s->Stop(); }},
      {"disable", [](Scene&, AudioSource* s) { s->SetEnabled(false); }},
      {"deactivate object", [](Scene&, AudioSource* s) { s->Owner()->SetActive(false); }},
      {"deactivate parent", [](Scene&, AudioSource* s) { s->Owner()->Parent()->SetActive(false); }},
      {"destroy component", [](Scene& sc, AudioSource* s) { sc.Destroy(s); }},
      {"destroy object", [](Scene& sc, AudioSource* s) { sc.Destroy(s->Owner()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The recorder is shared by the cases, so the counts below must start from nothing.
    rec->ClearRecords();
    SceneObject* parent = scene.CreateObject(std::string("parent ") + c.name);
    AudioSource* s = Source("voice/bye", parent);
    s->Play();
    s->PlayDelayed(0.3);
    s->PlayDelayed(0.7);
    // One frame starts the sound and leaves the clock 0.1 s on, short of the 0.3 and 0.7 s delays,
    // so exactly two starts are pending when the source is silenced.
    Frames(1);
    ASSERT_EQ(rec->PlayingClips(), std::vector<std::string>{"bye"});

    // The destroy cases may leave s dangling, so from here on only the recorder is asked.
    c.silence(scene, s);
    EXPECT_TRUE(rec->PlayingClips().empty()) << "silenced at once, not at the end of the frame";
    EXPECT_EQ(rec->Count(Kind::Stop, "bye"), 1u);
    EXPECT_EQ(rec->Count(Kind::CancelSchedule, "bye"), 2u);
    Frames(10);
    EXPECT_EQ(rec->Count(Kind::Play, "bye"), 1u) << "a cancelled start played";
    scene.Destroy(parent);
  }
}

TEST_F(AudioSourceTest, StopBeforeTheFrameEndsMeansNothingIsHeard) {
  AudioSource* s = Source("voice/hello");
  s->Play();
  // A source reports playing as soon as Play is called, though the backend hears of it only in the
  // next frame; that gap lets Stop drop the start without a trace.
  EXPECT_TRUE(s->IsPlaying());
  s->Stop();
  EXPECT_FALSE(s->IsPlaying());
  Frames(1);
  EXPECT_EQ(rec->Count(Kind::Play), 0u);
}

TEST_F(AudioSourceTest, StartsInOneFrameAreHeardOnceAndALaterStartRestarts) {
  AudioSource* s = Source("voice/hello");
  s->Play();
  s->Play();
  s->Stop();  // what a "stop all, then play" helper does when it runs twice in a frame
  s->Play();
  s->PlayDelayed(0.0);
  Frames(1);
  EXPECT_EQ(rec->Count(Kind::Play), 1u);
  // The Stop fell before the start reached the backend, so there was no voice to halt.
  EXPECT_EQ(rec->Count(Kind::Stop), 0u);
  rec->ClearRecords();

  Frames(4);
  // Time counts from the frame that made the start, so four more frames give 0.4.
  EXPECT_NEAR(s->Time(), 0.4, kEps);
  s->Play();  // restarts from time 0
  EXPECT_NEAR(s->Time(), 0.0, kEps);
  Frames(1);
  // The old voice is halted before the new one begins, so the restart does not overlap the old
  // sound.
  ASSERT_EQ(rec->Records().size(), 2u);
  EXPECT_EQ(rec->Records()[0].kind, Kind::Stop);
  EXPECT_EQ(rec->Records()[1].kind, Kind::Play);
  EXPECT_EQ(rec->PlayingCount(), 1u);
}

TEST_F(AudioSourceTest, DifferentSourcesStartingTogetherAreAllHeard) {
  AudioSource* a = Source("voice/hello");
  AudioSource* b = Source("fx/click");
  a->Play();
  b->Play();
  Frames(1);
  EXPECT_EQ(rec->PlayingClips(), (std::vector<std::string>{"hello", "click"}));
}

TEST_F(AudioSourceTest, VolumeAndPanApplyAtOnceToAPlayingSound) {
  AudioSource* s = Source("voice/bye");
  s->SetVolume(0.4f);
  s->Play();
  Frames(1);
  ASSERT_EQ(rec->Count(Kind::Play), 1u);
  EXPECT_FLOAT_EQ(rec->RecordsOf(Kind::Play)[0].value, 0.4f);

  s->SetVolume(0.1f);  // no frame in between
  auto volumes = rec->RecordsOf(Kind::Volume);
  ASSERT_EQ(volumes.size(), 1u);
  EXPECT_FLOAT_EQ(volumes[0].value, 0.1f);
  EXPECT_EQ(volumes[0].voice, rec->RecordsOf(Kind::Play)[0].voice);
  s->SetPan(-3.0f);
  ASSERT_EQ(rec->Count(Kind::Pan), 1u);
  // The -3 is clamped to -1 before it reaches the backend.
  EXPECT_FLOAT_EQ(rec->RecordsOf(Kind::Pan)[0].value, -1.0f);

  s->SetVolume(7.0f);
  EXPECT_FLOAT_EQ(s->Volume(), 1.0f);
  s->Stop();
  s->SetVolume(0.5f);  // stored for the next start; nothing is playing to change
  // The two records are 0.1 and the 7.0 clamped to 1.0; the 0.5 after Stop reached no voice.
  EXPECT_EQ(rec->Count(Kind::Volume), 2u);
}

TEST_F(AudioSourceTest, PlayingEndsWhenTheClipLengthHasPassedUnlessLooped) {
  struct Case {
    bool loop;
    int frames;  // of 0.1 s after the start frame
    bool playing;
    double time;
  };
  // The clip lasts 1.0 s, so eleven frames end a single play and put a loop at 1.1 - 1.0 = 0.1,
  // and 25 frames put it at 2.5 - 2.0 = 0.5. No case stops at exactly ten frames, where float
  // rounding would decide the answer.
  const std::vector<Case> cases = {
      {false, 5, true, 0.5}, {false, 9, true, 0.9}, {false, 11, false, 0.0},
      {true, 11, true, 0.1}, {true, 25, true, 0.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "loop " << c.loop << " frames " << c.frames);
    AudioSource* s = Source("voice/hello");
    s->SetLoop(c.loop);
    s->Play();
    Frames(1);
    Frames(c.frames);
    EXPECT_EQ(s->IsPlaying(), c.playing);
    EXPECT_NEAR(s->Time(), c.time, kEps);
    scene.Destroy(s->Owner());
  }
}

TEST_F(AudioSourceTest, MissingClipIsSilentWithLengthZeroAndLoggedOnce) {
  LogCapture log;
  auto clip = audio->LoadClip("voice/missing");
  ASSERT_TRUE(clip);
  EXPECT_FALSE(clip->IsLoaded());
  EXPECT_EQ(clip->Length(), 0.0);
  EXPECT_EQ(clip->Name(), "missing");
  EXPECT_EQ(audio->LoadClip("voice/missing"), clip) << "cached, so it is not retried or logged again";
  auto* s = scene.CreateObject("s")->AddComponent<AudioSource>();
  s->SetClip(clip);
  s->Play();
  s->PlayDelayed(0.2);
  Frames(5);
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(s->Time(), 0.0);
  auto plays = rec->RecordsOf(Kind::Play, "missing");
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[0].voice, 0u) << "recorded as a silent play";
  EXPECT_EQ(log.Count("voice/missing"), 1u);
}

TEST_F(AudioSourceTest, UnloadingHaltsEveryChannelOfTheClipBeforeFreeingIt) {
  AudioSource* a = Source("voice/bye");
  AudioSource* b = Source("voice/bye");
  AudioSource* other = Source("voice/hello");
  a->Play();
  b->Play();
  other->Play();
  Frames(1);
  rec->ClearRecords();
  // Two sources share the clip, so both voices have to end before the samples are freed; the hello
  // source adds no record.
  audio->UnloadClip("voice/bye");
  const auto& r = rec->Records();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].kind, Kind::Stop);
  EXPECT_EQ(r[1].kind, Kind::Stop);
  EXPECT_EQ(r[2].kind, Kind::Free);
  EXPECT_FALSE(a->IsPlaying());
  EXPECT_FALSE(b->IsPlaying());
  EXPECT_TRUE(other->IsPlaying());
  EXPECT_FALSE(a->Clip()->IsLoaded()) << "the sources' clip is silent from now on";
  EXPECT_FALSE(audio->IsCached("voice/bye"));
}

TEST_F(AudioSourceTest, UnloadUnusedFreesOnlyClipsNoSourceHolds) {
  AudioSource* s = Source("voice/hello");
  audio->LoadClip("fx/click");
  audio->LoadClip("voice/bye");
  // The cache's own hold does not count as use: click and bye go, hello stays because s has it.
  EXPECT_EQ(audio->UnloadUnused(), 2u);
  EXPECT_TRUE(audio->IsCached("voice/hello"));
  EXPECT_EQ(rec->Count(Kind::Free), 2u);
  s->SetClip(nullptr);
  EXPECT_EQ(audio->UnloadUnused(), 1u);
}

TEST_F(AudioSourceTest, DroppingTheLastReferenceHaltsThenFrees) {
  AudioSource* s = Source("voice/bye");
  s->Play();
  Frames(1);
  audio->UnloadUnused();  // the source still holds it: nothing freed
  EXPECT_TRUE(s->IsPlaying());
  // This second holder outlasts the unload: the backend sound is freed at once, and letting go of
  // both holders later must not free it again.
  std::shared_ptr<AudioClip> clip = s->Clip();
  audio->UnloadClip("voice/bye");
  EXPECT_EQ(rec->Count(Kind::Free, "bye"), 1u);
  clip.reset();
  s->SetClip(nullptr);
  EXPECT_EQ(rec->Count(Kind::Free, "bye"), 1u) << "freed once only";
}

TEST_F(AudioSourceTest, ManySourcesAtOnce) {
  std::vector<AudioSource*> sources;
  for (int i = 0; i < 80; ++i) sources.push_back(Source(i % 2 ? "voice/bye" : "voice/hello"));
  for (auto* s : sources) s->Play();
  Frames(1);
  EXPECT_EQ(rec->PlayingCount(), 80u);
  for (auto* s : sources) EXPECT_TRUE(s->IsPlaying());
}

TEST_F(AudioSourceTest, PlayNeedsAClipAndAnActiveSource) {
  LogCapture log;
  auto* empty = scene.CreateObject("empty")->AddComponent<AudioSource>();
  empty->Play();
  AudioSource* off = Source("voice/hello");
  off->Owner()->SetActive(false);
  off->Play();
  off->PlayDelayed(0.1);
  Frames(3);
  EXPECT_EQ(rec->Count(Kind::Play), 0u);
  // A start asked of an inactive source is refused rather than queued, so it cannot go off once
  // the source is active again.
  EXPECT_EQ(off->ScheduledCount(), 0u);
  EXPECT_TRUE(log.Contains("no clip"));
  EXPECT_TRUE(log.Contains("inactive"));
}

TEST_F(AudioSourceTest, PlayOnEnableStartsOnEveryActivation) {
  AudioSource* s = Source("fx/click");
  s->SetPlayOnEnable(true);
  s->Owner()->SetActive(false);
  s->Owner()->SetActive(true);
  // Without this frame the two activations would merge into a single play, as starts in one frame
  // do.
  Frames(1);
  s->SetEnabled(false);
  s->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(rec->Count(Kind::Play, "click"), 2u);
}

TEST_F(AudioSourceTest, TraceHookReportsEveryStartWithItsGameTime) {
  std::vector<std::string> lines;
  // Times are kept in rounded tenths of a second, so 0.5 becomes "click@5" despite float error.
  audio->SetTraceHook([&](const std::string& name, double t) { lines.push_back(name + "@" + std::to_string(int(t * 10 + 0.5))); });
  AudioSource* s = Source("fx/click");
  rec->AddClip("music/theme", 30.0);
  ASSERT_TRUE(audio->Music().Load("music/theme"));
  s->Play();
  Frames(2);
  s->PlayDelayed(0.3);
  // Music is reported at the moment of the call, at 0.2, while the source's Play at time 0 is
  // reported by the frame at 0.1, and the start delayed by 0.3 at 0.5.
  audio->Music().Play();
  Frames(4);
  EXPECT_EQ(lines, (std::vector<std::string>{"click@1", "theme@2", "click@5"}));

  LogCapture log;
  audio->SetTraceHook(AudioSystem::LogTraceHook());
  s->Play();
  Frames(1);
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"play click at 0.700"});

  // A clip that failed to load is marked, not reported as heard.
  lines.clear();
  audio->SetTraceHook([&](const std::string& name, double) { lines.push_back(name); });
  AudioSource* missing = Source("voice/missing");
  missing->Play();
  Frames(1);
  EXPECT_EQ(lines, std::vector<std::string>{"missing (missing)"});
}

TEST_F(AudioSourceTest, MusicTrackPlaysLoopedWithVolumeAndStops) {
  rec->AddClip("music/theme", 3.0);
  MusicPlayer& music = audio->Music();
  ASSERT_TRUE(music.Load("music/theme"));
  EXPECT_EQ(music.Name(), "theme");
  EXPECT_DOUBLE_EQ(music.Length(), 3.0);
  music.SetVolume(0.6f);
  music.Play();
  Frames(50);  // well past its length: it loops
  EXPECT_TRUE(music.IsPlaying());
  music.SetVolume(0.07f);
  EXPECT_FLOAT_EQ(rec->MusicVolume(), 0.07f);
  music.Stop();
  EXPECT_FALSE(music.IsPlaying());
  ASSERT_EQ(rec->Count(Kind::MusicPlay), 1u);
  // The play record keeps the 0.6 in force at the start; the later 0.07 does not rewrite it.
  EXPECT_FLOAT_EQ(rec->RecordsOf(Kind::MusicPlay)[0].value, 0.6f);
  EXPECT_EQ(rec->Count(Kind::MusicStop), 1u);

  music.Play(false);
  Frames(31);
  EXPECT_FALSE(music.IsPlaying()) << "played once through";

  LogCapture log;
  EXPECT_FALSE(music.Load("music/none"));
  EXPECT_FALSE(music.Load("music/none"));
  // The failed load leaves no track to play, so the theme loaded earlier does not sound either.
  music.Play();
  EXPECT_FALSE(music.IsPlaying());
  EXPECT_EQ(log.Count("cannot load 'music/none'"), 1u);
}

}  // namespace
