// Checks what the built voices sound like, as far as levels can tell: no word loses its last
// sound to the silence trim, letter sounds are the bare sound (a stop without a vowel after it,
// a continuant held long and in one piece), and every letter sound is as loud as the others.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "activities/common/required_content.h"
#include "resources.h"
#include "sound_levels.h"

namespace fs = std::filesystem;
using namespace content_test;

namespace {

class VoiceClips : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    Mix_Init(MIX_INIT_OGG);
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
  }
  static void TearDownTestSuite() {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_Quit();
  }

  static Clip Load(const fs::path& file) {
    auto clip = Decode(file);
    EXPECT_TRUE(clip) << file << ": " << Mix_GetError();
    return clip ? *clip : Clip{};
  }
};

size_t Samples(const Clip& clip, double seconds) { return size_t(seconds * clip.Rate); }
size_t At(const Clip& clip, size_t window) { return Samples(clip, double(window) * kWindow); }

// How a word ends, as the ear tells it: an unvoiced stop closes (near silence) and then releases
// (a burst); a voiced stop closes on a murmur of voicing and releases out of it; a hiss keeps
// crossing zero fast up to its end.
enum class Ending { Stop, VoicedStop, Hiss };

// After the vowel (from the first window within 6 dB of the peak: a voiced stop's release may be
// the loudest moment), a closure `closureDb` under the peak for 15 or 20 ms, then a release that
// rises `riseDb` out of the closure's quietest window to within `releaseDb` of the peak.
struct ReleaseRule {
  double ClosureSeconds, ClosureDb, RiseDb, ReleaseDb;
};
// An unvoiced stop's closure is near silence.
constexpr ReleaseRule kUnvoicedRelease{0.02, 25.0, 10.0, 60.0};
// A voiced stop's closure keeps a murmur of voicing (some 20 to 40 dB under the vowel) and its
// burst is weak, but it still rises clearly out of the closure; a stop without its release only
// dies away from there, never back to within 30 dB of the vowel.
constexpr ReleaseRule kVoicedRelease{0.015, 18.0, 10.0, 30.0};

const ReleaseRule& RuleFor(Ending ending) { return ending == Ending::VoicedStop ? kVoicedRelease : kUnvoicedRelease; }

// Where that closure ends (the window the release may start at), if there is one.
std::optional<size_t> ClosureBeforeRelease(const std::vector<double>& levels, const Span& span, const ReleaseRule& rule) {
  const size_t vowel = size_t(std::find_if(levels.begin(), levels.end(), [&](double db) { return db > span.PeakDb - 6.0; }) - levels.begin());
  const size_t closureWindows = size_t(rule.ClosureSeconds / kWindow + 0.5);
  for (size_t i = vowel; i + closureWindows <= span.Last; ++i) {
    bool closed = true;
    for (size_t j = i; j < i + closureWindows; ++j) closed = closed && levels[j] < span.PeakDb - rule.ClosureDb;
    if (!closed) continue;
    const double closure = *std::min_element(levels.begin() + long(i), levels.begin() + long(i + closureWindows));
    for (size_t j = i + closureWindows; j <= span.Last; ++j)
      if (levels[j] > closure + rule.RiseDb && levels[j] > span.PeakDb - rule.ReleaseDb) return i + closureWindows;
  }
  return std::nullopt;
}

// What is wrong with how the clip ends, or nothing.
std::string EndingProblem(const Clip& clip, Ending ending) {
  const auto levels = Levels(clip, kWindow);
  const Span span = SoundSpan(levels);
  switch (ending) {
    case Ending::Stop:
    case Ending::VoicedStop:
      return ClosureBeforeRelease(levels, span, RuleFor(ending)) ? "" : "no closure and release after the vowel";
    case Ending::Hiss: {
      const size_t tail = Samples(clip, 0.05);
      const double rate = CrossingsPerSecond(clip, At(clip, span.Last + 1) - tail, tail);
      return rate >= 2500.0 ? "" : "its last 50 ms cross zero " + std::to_string(int(rate)) + " times a second";
    }
  }
  return "";
}

// Words the synthesizer says with a weak or no final release unless the build mends it: a t after
// s or f, and every voiced stop after a vowel (after an n, as in hand, the nasal is the closure).
const std::map<std::string, Ending>& NamedEndings() {
  static const std::map<std::string, Ending> words{
      {"cup", Ending::Stop},        {"top", Ending::Stop},        {"cat", Ending::Stop},        {"mop", Ending::Stop},
      {"pot", Ending::Stop},        {"not", Ending::Stop},        {"hot", Ending::Stop},        {"nut", Ending::Stop},
      {"best", Ending::Stop},       {"nest", Ending::Stop},       {"rest", Ending::Stop},       {"vest", Ending::Stop},
      {"gift", Ending::Stop},       {"net", Ending::Stop},        {"bag", Ending::VoicedStop},  {"bed", Ending::VoicedStop},
      {"bug", Ending::VoicedStop},  {"dog", Ending::VoicedStop},  {"crab", Ending::VoicedStop}, {"crib", Ending::VoicedStop},
      {"web", Ending::VoicedStop},  {"sled", Ending::VoicedStop}, {"lid", Ending::VoicedStop},  {"pig", Ending::VoicedStop},
      {"fig", Ending::VoicedStop},  {"leg", Ending::VoicedStop},  {"log", Ending::VoicedStop},  {"mug", Ending::VoicedStop},
      {"rug", Ending::VoicedStop},  {"flag", Ending::VoicedStop}, {"frog", Ending::VoicedStop}, {"dad", Ending::VoicedStop},
      {"six", Ending::Hiss},        {"fix", Ending::Hiss},        {"fox", Ending::Hiss},        {"box", Ending::Hiss},
      {"bus", Ending::Hiss},
  };
  return words;
}

TEST_F(VoiceClips, NamedWordsKeepTheirLastSound) {
  REQUIRE_RESOURCES(dir);
  std::vector<std::pair<std::string, Ending>> clips;
  for (const auto& [word, ending] : NamedEndings()) clips.emplace_back("shared/words/word_" + word, ending);
  // The word families' endings are said alone as well.
  for (const char* rime : {"ad", "ap", "at", "it", "og", "op", "ot", "ug", "est"})
    clips.emplace_back(std::string("act5/act5_family_") + rime, rime[1] == 'd' || rime[1] == 'g' ? Ending::VoicedStop : Ending::Stop);
  std::vector<std::string> problems;
  for (const auto& [name, ending] : clips) {
    const Clip clip = Load(dir / "Sounds" / (name + ".ogg"));
    if (clip.Samples.empty()) continue;  // reported by Load
    if (const std::string problem = EndingProblem(clip, ending); !problem.empty()) problems.push_back(name + ": " + problem);
  }
  EXPECT_TRUE(problems.empty()) << Join(problems);
}

// How a word or a word family ends, by its spelling, when it ends in a stop.
std::optional<Ending> FinalStop(const RequiredVoice& v) {
  if ((v.Kind != VoiceKind::Word && v.Kind != VoiceKind::Rime) || v.Subject.empty()) return std::nullopt;
  if (std::string("ptk").find(v.Subject.back()) != std::string::npos) return Ending::Stop;
  if (std::string("bdg").find(v.Subject.back()) != std::string::npos) return Ending::VoicedStop;
  return std::nullopt;
}

TEST_F(VoiceClips, EveryWordEndingInAStopEndsOnItsRelease) {
  REQUIRE_RESOURCES(dir);
  std::vector<std::string> problems;
  size_t checked = 0;
  for (const RequiredVoice& v : RequiredContent::Voices()) {
    const auto ending = FinalStop(v);
    if (!ending) continue;
    const fs::path file = dir / "Sounds" / (v.Name + ".ogg");
    if (!fs::exists(file)) continue;  // the existence test reports it
    const Clip clip = Load(file);
    if (clip.Samples.empty()) continue;  // reported by Load
    ++checked;
    if (const std::string problem = EndingProblem(clip, *ending); !problem.empty()) problems.push_back(v.Name + ": " + problem);
  }
  EXPECT_GT(checked, 50u);
  EXPECT_TRUE(problems.empty()) << problems.size() << " clips lose their final stop:" << Join(problems);
}

// The clip with everything after its closure gone (dying in 5 ms), as a cut before the release
// leaves it; unchanged when it has no closure and release.
Clip CutAtClosure(const Clip& clip, Ending ending) {
  const auto levels = Levels(clip, kWindow);
  Clip cut = clip;
  const auto closure = ClosureBeforeRelease(levels, SoundSpan(levels), RuleFor(ending));
  if (!closure) return cut;
  const size_t end = At(clip, *closure), fade = Samples(clip, 0.005);
  for (size_t i = end; i < cut.Samples.size(); ++i)
    cut.Samples[i] *= i < end + fade ? float(double(end + fade - i) / double(fade)) : 0.0f;
  return cut;
}

TEST_F(VoiceClips, AStopCutBeforeItsReleaseFailsTheEndingCheck) {
  // The measures above on the words' own clips with the release taken off: each must then fail,
  // or the check would pass a word that ends on its closure.
  REQUIRE_RESOURCES(dir);
  for (const auto& [word, ending] : std::map<std::string, Ending>{{"best", Ending::Stop},
                                                                    {"cat", Ending::Stop},
                                                                    {"bed", Ending::VoicedStop},
                                                                    {"crab", Ending::VoicedStop},
                                                                    {"dog", Ending::VoicedStop}}) {
    const Clip clip = Load(dir / "Sounds/shared/words" / ("word_" + word + ".ogg"));
    if (clip.Samples.empty()) continue;  // reported by Load
    EXPECT_EQ(EndingProblem(clip, ending), "") << word << " as built";
    EXPECT_NE(EndingProblem(CutAtClosure(clip, ending), ending), "") << word << " cut at its closure";
  }
}

// Where the clip's closing fade starts: kFadeSeconds before the final silence (digital silence
// and the codec's noise around it, under kSilenceDb).
constexpr double kFadeSeconds = 0.012;
constexpr double kSilenceDb = -80.0;

TEST_F(VoiceClips, EverySpokenClipFadesOutOnlyAfterItsSoundHasDied) {
  // A trim that cuts into a phone leaves its energy up to the fade, which then chops it: the
  // moments before the fade are still sound. Where the sound dies by itself (a release's burst
  // dies in some 20 ms) they hold only the floor it dies into, or the last of a hiss that the
  // synthesizer itself ends some 30 dB down.
  REQUIRE_RESOURCES(dir);
  std::vector<std::string> problems;
  size_t checked = 0;
  for (const RequiredVoice& v : RequiredContent::Voices()) {
    // Letter sounds cut from a syllable end on their release on purpose (their own test); the
    // skateboard lines are made of checked clips.
    if (v.Kind == VoiceKind::Blend || v.Kind == VoiceKind::LetterSound) continue;
    const fs::path file = dir / "Sounds" / (v.Name + ".ogg");
    if (!fs::exists(file)) continue;  // the existence test reports it
    const Clip clip = Load(file);
    if (clip.Samples.empty()) continue;  // reported by Load
    // So do words and word families that end in a stop (EveryWordEndingInAStopEndsOnItsRelease).
    if (FinalStop(v)) continue;
    const auto levels = Levels(clip, kWindow);
    const Span span = SoundSpan(levels);
    size_t silence = levels.size();
    while (silence > 0 && levels[silence - 1] < kSilenceDb) --silence;
    const size_t fade = At(clip, silence) - std::min(At(clip, silence), Samples(clip, kFadeSeconds));
    const size_t before = Samples(clip, 0.015);
    const double last = LevelDb(clip, fade > before ? fade - before : 0, before);
    ++checked;
    if (last > span.PeakDb - 30.0) {
      std::ostringstream line;
      line << v.Name << ": the 15 ms before its fade are only " << int(span.PeakDb - last) << " dB under its peak";
      problems.push_back(line.str());
    }
  }
  EXPECT_GT(checked, 100u);
  EXPECT_TRUE(problems.empty()) << problems.size() << " clips end mid-sound:" << Join(problems);
}

enum class Letter { Stop, Glide, Held };

const std::map<std::string, Letter>& LetterKinds() {
  static const std::map<std::string, Letter> kinds{
      {"b", Letter::Stop},  {"c", Letter::Stop},  {"d", Letter::Stop},  {"g", Letter::Stop},
      {"j", Letter::Stop},  {"k", Letter::Stop},  {"p", Letter::Stop},  {"t", Letter::Stop},
      {"h", Letter::Stop},  {"sp", Letter::Stop}, {"st", Letter::Stop}, {"q", Letter::Glide},
      {"w", Letter::Glide}, {"y", Letter::Glide}, {"m", Letter::Held},  {"n", Letter::Held},
      {"s", Letter::Held},  {"f", Letter::Held},  {"l", Letter::Held},  {"v", Letter::Held},
      {"z", Letter::Held},  {"r", Letter::Held},  {"fl", Letter::Held}, {"gl", Letter::Held},
      {"kn", Letter::Held}, {"pl", Letter::Held}, {"sn", Letter::Held},
  };
  return kinds;
}

// Voiced time in the sound, in 20 ms steps, counting only what is within 25 dB of the peak.
double VoicedSeconds(const Clip& clip, const Span& span) {
  const size_t step = Samples(clip, 0.02);
  double voiced = 0.0;
  for (size_t at = At(clip, span.First); at + step <= At(clip, span.Last + 1); at += step)
    if (LevelDb(clip, at, step) > span.PeakDb - 25.0 && Voiced(clip, at, step)) voiced += 0.02;
  return voiced;
}

// The longest dip inside the sound, in 20 ms windows: a run 20 dB under the sound's middle level
// with the sound at its middle level both before and after it. A quiet onset (the f of fl) or a
// dying end is no dip.
double LongestGap(const Clip& clip, const Span& span) {
  const size_t step = Samples(clip, 0.02);
  std::vector<double> levels;
  for (size_t at = At(clip, span.First); at + step <= At(clip, span.Last + 1); at += step)
    levels.push_back(LevelDb(clip, at, step));
  if (levels.empty()) return 0.0;
  std::vector<double> sorted = levels;
  std::sort(sorted.begin(), sorted.end());
  const double middle = sorted[sorted.size() / 2];
  double longest = 0.0, run = 0.0;
  bool soundBefore = false;
  for (double level : levels) {
    if (level < middle - 20.0) {
      if (soundBefore) run += 0.02;
    } else if (level >= middle - 6.0) {
      longest = std::max(longest, run);
      run = 0.0;
      soundBefore = true;
    }
  }
  return longest;
}

TEST_F(VoiceClips, LetterSoundsAreTheBareSound) {
  REQUIRE_RESOURCES(dir);
  std::vector<std::string> problems;
  for (const auto& [letters, kind] : LetterKinds()) {
    const Clip clip = Load(dir / "Sounds/shared/sounds" / ("sound_" + letters + ".ogg"));
    if (clip.Samples.empty()) continue;  // reported by Load
    const Span span = SoundSpan(Levels(clip, kWindow));
    std::ostringstream line;
    line << letters << ": " << span.Seconds() << " s of sound";
    switch (kind) {
      case Letter::Stop:
        if (span.Seconds() > 0.26) problems.push_back(line.str() + ", a stop's release is shorter");
        if (const double voiced = VoicedSeconds(clip, span); voiced > 0.045)
          problems.push_back(line.str() + ", " + std::to_string(voiced) + " s of it voiced: a vowel after it");
        break;
      case Letter::Glide:
        // Voiced by nature, but only the glide, never the vowel it leads into.
        if (span.Seconds() > 0.26) problems.push_back(line.str() + ", longer than the glide alone");
        break;
      case Letter::Held:
        if (span.Seconds() < 0.6 || span.Seconds() > 0.8) problems.push_back(line.str() + ", to be held 0.6 to 0.8 s");
        if (const double gap = LongestGap(clip, span); gap > 0.0)
          problems.push_back(line.str() + ", with a gap of " + std::to_string(gap) + " s");
        break;
    }
  }
  EXPECT_TRUE(problems.empty()) << Join(problems);
}

// The formants of the loudest stretch of a clip: its windows within 10 dB of the peak, without
// the first and last 20 ms of that stretch (the transitions into and out of the vowel).
Formants LoudestFormants(const Clip& clip) {
  const auto levels = Levels(clip, kWindow);
  const Span span = SoundSpan(levels);
  size_t first = span.Last, last = span.First;
  for (size_t i = span.First; i <= span.Last; ++i)
    if (levels[i] > span.PeakDb - 10.0) first = std::min(first, i), last = std::max(last, i);
  const size_t edge = size_t(0.02 / kWindow);
  if (last < first + 2 * edge + 6) return VowelFormants(clip, At(clip, first), At(clip, last + 1) - At(clip, first));
  return VowelFormants(clip, At(clip, first + edge), At(clip, last + 1 - edge) - At(clip, first + edge));
}

TEST_F(VoiceClips, TheLetterSoundIIsTheShortINotEe) {
  // Short i (as in "it") against the same voice's "ee" (the name of the letter e): a higher first
  // formant and a lower second one. A woman's ee and short i lie some 120 Hz apart in F1 (310 and
  // 430 Hz) and 300 to 400 Hz in F2 (2790 and 2480 Hz); half of each gap is required, which the
  // LPC estimate's wander (some 30 Hz between the i of "it" and the letter sound) leaves clear.
  // And the letter sound is nearer the i of the family "-it" than the ee.
  REQUIRE_RESOURCES(dir);
  const Clip i = Load(dir / "Sounds/shared/sounds/sound_i.ogg");
  const Clip ee = Load(dir / "Sounds/Orbisto/LettersNames/e.ogg");
  const Clip it = Load(dir / "Sounds/act5/act5_family_it.ogg");
  if (i.Samples.empty() || ee.Samples.empty() || it.Samples.empty()) return;  // reported by Load
  const Formants shortI = LoudestFormants(i), longE = LoudestFormants(ee), inIt = LoudestFormants(it);
  std::ostringstream measured;
  measured << "i: F1 " << shortI.F1 << " F2 " << shortI.F2 << " Hz; ee: F1 " << longE.F1 << " F2 " << longE.F2
           << " Hz; -it: F1 " << inIt.F1 << " F2 " << inIt.F2 << " Hz";
  EXPECT_GE(shortI.F1, longE.F1 + 60.0) << measured.str();
  EXPECT_LE(shortI.F2, longE.F2 - 150.0) << measured.str();
  const auto distance = [](const Formants& a, const Formants& b) { return std::hypot(a.F1 - b.F1, a.F2 - b.F2); };
  EXPECT_LT(distance(shortI, inIt), distance(shortI, longE)) << measured.str();
}

TEST_F(VoiceClips, LetterSoundsAreEquallyLoudAndNeverClip) {
  REQUIRE_RESOURCES(dir);
  std::map<std::string, double> levels;
  std::vector<std::string> problems;
  for (const RequiredVoice& v : RequiredContent::Voices()) {
    if (v.Kind != VoiceKind::LetterSound) continue;
    const Clip clip = Load(dir / "Sounds" / (v.Name + ".ogg"));
    if (clip.Samples.empty()) continue;  // reported by Load
    const Span span = SoundSpan(Levels(clip, kWindow));
    levels[v.Name] = LevelDb(clip, At(clip, span.First), At(clip, span.Last + 1) - At(clip, span.First));
    const auto full = std::count_if(clip.Samples.begin(), clip.Samples.end(), [](float s) { return std::abs(s) > 0.995f; });
    if (full > 2) problems.push_back(v.Name + ": " + std::to_string(full) + " samples at full scale");
  }
  ASSERT_GT(levels.size(), 20u) << "letter sounds missing";
  std::vector<double> sorted;
  for (const auto& [name, level] : levels) sorted.push_back(level);
  std::sort(sorted.begin(), sorted.end());
  const double median = sorted[sorted.size() / 2];
  for (const auto& [name, level] : levels)
    if (std::abs(level - median) > 3.0)
      problems.push_back(name + ": " + std::to_string(level - median) + " dB from the others' middle level");
  EXPECT_TRUE(problems.empty()) << Join(problems);
}

}  // namespace

namespace {

// The level of the sound itself, from its first to its last window within 50 dB of its peak.
double SoundLevel(const Clip& clip) {
  const Span span = SoundSpan(Levels(clip, kWindow));
  return LevelDb(clip, At(clip, span.First), At(clip, span.Last + 1) - At(clip, span.First));
}

TEST_F(VoiceClips, EveryEffectIsAtLeast6DbUnderTheVoices) {
  REQUIRE_RESOURCES(dir);
  std::vector<double> voices;
  for (const RequiredVoice& v : RequiredContent::Voices()) {
    if (v.Kind != VoiceKind::Prompt && v.Kind != VoiceKind::Word) continue;
    const fs::path file = dir / "Sounds" / (v.Name + ".ogg");
    if (!fs::exists(file)) continue;
    const Clip clip = Load(file);
    if (!clip.Samples.empty()) voices.push_back(SoundLevel(clip));
  }
  ASSERT_GT(voices.size(), 50u);
  std::sort(voices.begin(), voices.end());
  const double voice = voices[voices.size() / 2];
  std::vector<std::string> problems;
  for (const std::string& name : RequiredContent::Effects()) {
    const Clip clip = Load(dir / "Sounds/SoundEffects" / (name + ".ogg"));
    if (clip.Samples.empty()) continue;
    if (const double level = SoundLevel(clip); level > voice - 6.0) {
      std::ostringstream line;
      line << name << ": " << level << " dB, the voices " << voice << " dB";
      problems.push_back(line.str());
    }
  }
  EXPECT_TRUE(problems.empty()) << problems.size() << " effects as loud as the voices:" << Join(problems);
}

}  // namespace
