/*
 * Supplies the rounds of the rocket activity and reacts to right drops, in three variants: the
 * data manager's own rounds, pairs of letter cases, and rounds built from configured words. Init
 * has to succeed first, because it creates the data source that the round methods draw on.
 * NewRoundTask then moves to the next round and rocket, after which GetAnswers serves the tiles
 * and InitRocket hands the questions to the parts. The letters variant replaces GetQuestions and
 * QuestionLabel and so reuses InitRocket as it is.
 */
#include "activities/rocket/rocket_tasks_manager.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "activities/common/passed_levels_counter.h"
#include "activities/rocket/orbisto_rocket_tasks_manager.h"
#include "activities/rocket/rocket.h"
#include "activities/rocket/rocket_page.h"
#include "activities/rocket/rocket_services.h"
#include "engine/log.h"
#include "media/media_player.h"
#include "media/sound_name.h"
#include "storage/options_provider.h"
#include "ui_kit/list_extended_methods.h"

namespace {

// 'a' gives "A" and 'B' gives "b"; a character without case comes back unchanged. The cast matters
// because the cctype functions are undefined for negative char values.
std::string SwapCase(char c) {
  const auto u = static_cast<unsigned char>(c);
  return std::string(1, static_cast<char>(std::isupper(u) ? std::tolower(u) : std::toupper(u)));
}

// Works on its own copy, byte by byte, so the caller's string stays as it was.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

void SetLabel(RocketPart& part, const std::string& text) {
  if (part.WordLabel) part.WordLabel->SetText(text);
}

}  // namespace

// ---- RocketTasksManager

int RocketTasksManager::RoundCount() { return activity_tasks::Rocket.roundCount; }
int RocketTasksManager::GetPassedLevelsCount() { return activity_tasks::Rocket.counter.Load(); }
void RocketTasksManager::SavePassedLevelsCount(int levelsCount) { activity_tasks::Rocket.counter.Save(levelsCount); }

// An unusable data source stays in _dataSource after a failure, so callers must go by the return
// value, not by DataSource() being set.
bool RocketTasksManager::Init() {
  _dataSource = std::make_unique<RocketDataManager>();
  if (!_dataSource->IsValid()) engine::LogError("RocketTasksManager::Init: the rocket data is not usable");
  return _dataSource->IsValid();
}

// Null when PageBase is empty or holds another kind of page, so the result needs a check before
// use.
RocketPage* RocketTasksManager::Page() const { return dynamic_cast<RocketPage*>(PageBase.Get()); }

// Both halves must come from the same pair and match in case: with the pairs "c"+"at" and
// "d"+"og", the drop of "c" on "og" is refused.
bool RocketTasksManager::MatchPrefixSuffix(const std::string& prefix, const std::string& suffix) {
  if (!_dataSource) return false;
  const auto& pairs = _dataSource->SuffixPrefixPairs();
  return std::any_of(pairs.begin(), pairs.end(),
                     [&](const SuffixPrefixPair& pair) { return pair.Prefix() == prefix && pair.Suffix() == suffix; });
}

void RocketTasksManager::NewRoundTask() {
  if (!_dataSource) return;
  _dataSource->NewRoundTask();
  _dataSource->NextRocket();
}

std::vector<std::string> RocketTasksManager::GetAnswers() {
  return _dataSource ? _dataSource->GetShuffledPrefixes() : std::vector<std::string>{};
}

std::vector<std::string> RocketTasksManager::GetQuestions() {
  return _dataSource ? _dataSource->GetShuffledSuffixes() : std::vector<std::string>{};
}

// The fallback is static because a reference is returned: a local empty model would be gone before
// the caller could read it.
const RocketModel& RocketTasksManager::CurrentModel() {
  static const RocketModel none;
  return _dataSource ? _dataSource->CurrentModel() : none;
}

void RocketTasksManager::InitRocket(::Rocket& rocket) {
  rocket.PrepareToNewRound();
  // Asked for once and kept: every call shuffles anew, so asking again for each part could give
  // two parts the same ending.
  const std::vector<std::string> questions = GetQuestions();
  if (questions.size() < rocket.Parts.size())
    engine::LogError("RocketTasksManager::InitRocket: " + std::to_string(questions.size()) + " questions for " +
                     std::to_string(rocket.Parts.size()) + " parts");
  // Stops at the shorter of the two lists: with three parts and two questions the third part gets
  // no word here. A null part still uses up its index, so its question is not passed on to the
  // next part.
  for (size_t i = 0; i < rocket.Parts.size() && i < questions.size(); ++i) {
    RocketPart* part = rocket.Parts[i].Get();
    if (!part) continue;
    // Word keeps the bare ending, without the placeholder of the label, because
    // RocketPartQuestionSolved puts the beginning in front of it.
    part->Word = questions[i];
    SetLabel(*part, QuestionLabel(questions[i]));
  }
  if (rocket.TimeBar) rocket.TimeBar->InitTimer();
}

// "c" dropped on a part holding "at" makes "cat" and plays "shared/words/word_cat". Call it once
// per part and round: the word is built from its own old value, so a second call would add the
// letters again.
void RocketTasksManager::RocketPartQuestionSolved(RocketPart& rocketPart, const std::string& text) {
  rocketPart.Word = text + rocketPart.Word;
  SetLabel(rocketPart, rocketPart.Word);
  rocketPart.Status = RocketPartStatus::HasCorrectLetter;
  if (MediaPlayer* media = RocketServices::Media) media->PlaySound(WordVoicePrefix + rocketPart.Word);
}

void RocketTasksManager::PlayIntrouctionScene(const StartLettersHint& initAndStartRepeatLettersHint) {
  OptionsProvider* options = RocketServices::Options;
  // Without an options store there is no record of an earlier visit, so the first introduction is
  // chosen each time.
  if (options && options->RocketIntroVoicePlayed()) {
    // A child who cannot read the tiles gets the hand after the line, not silence.
    PlayShortIntroduction(SoundName::RocketIntro2, initAndStartRepeatLettersHint);
    return;
  }
  PlayFirstIntroduction(initAndStartRepeatLettersHint);
}

void RocketTasksManager::PlayFirstIntroduction(const StartLettersHint& initAndStartRepeatLettersHint) {
  OptionsProvider* options = RocketServices::Options;
  MediaPlayer* media = RocketServices::Media;
  RocketPage* page = Page();
  engine::Handle<RocketPage> pageHandle(page);
  // Runs later, from the media player, or at once when there is none. It therefore holds the page
  // by handle and looks the options store up again, as either may be gone by then.
  auto finished = [pageHandle] {
    if (OptionsProvider* o = RocketServices::Options) o->SetRocketIntroVoicePlayed(true);
    if (RocketPage* p = pageHandle.Get()) p->RestoreTouchesAfterIntroduction();
  };
  if (media) {
    // Touches go off before the line starts; the callback above is what gives them back through
    // the page.
    RocketPage::SetTouches(false);
    MediaPlayerBase::SoundsLine line = media->PlaySoundsLine(TimeSpan::FromSeconds(IntroductionOffsetSeconds),
                                                             finished, SoundName::RocketIntroSoundLine);
    if (page) page->IntroductionLine = line;
  } else {
    // Nothing to listen to: the child may start at once.
    finished();
  }
  // The hand has its own flag, apart from the one for the voice, and is started without waiting
  // for the line to end. The flag is stored from the hint's callback, so merely starting the hint
  // does not count as having shown it.
  if (!(options && options->RocketHandHintLetterShowedFirstTime()) && initAndStartRepeatLettersHint) {
    initAndStartRepeatLettersHint(TimeSpan::FromSeconds(FirstLetterHintSeconds), [] {
      if (OptionsProvider* o = RocketServices::Options) o->SetRocketHandHintLetterShowedFirstTime(true);
    });
  }
}

void RocketTasksManager::PlayShortIntroduction(const std::string& voice,
                                               const StartLettersHint& initAndStartRepeatLettersHint) {
  MediaPlayer* media = RocketServices::Media;
  double seconds = 0.0;
  // A voice of 3.7 s counts as 3, so the first hint interval is 3 + 8 = 11 s; without a media
  // player it is 8 s. The start delay of the voice is not added.
  if (media) {
    media->DeferredSoundPlay(voice, IntroductionDelayMs);
    seconds = std::floor(media->GetSoundDuration(SoundName::RocketIntro2).TotalSeconds());
  }
  if (initAndStartRepeatLettersHint)
    initAndStartRepeatLettersHint(TimeSpan::FromSeconds(seconds + HintAfterVoiceSeconds), nullptr);
}

void RocketTasksManager::RepeatTask() {
  if (MediaPlayer* media = RocketServices::Media) media->PlaySound(SoundName::RocketIntro2);
}

// "SH" gives "shared/sounds/sound_sh".
std::string RocketTasksManager::TileVoice(const std::string& text) const { return TileVoicePrefix + Lower(text); }

// ---- OrbistoRocketTasksManager

bool OrbistoRocketTasksManager::Init() {
  // One before the first round, so that the first NewRoundTask lands on round 0; until then
  // CurrentCharacters is empty.
  _tasksIndex = -1;
  // The letters come from RocketQuestionses, but the rocket models still come from the data source
  // built here.
  if (!RocketTasksManager::Init()) return false;
  if (RocketQuestionses.empty()) {
    engine::LogError("OrbistoRocketTasksManager::Init: no rounds of letters");
    return false;
  }
  // Every round is checked before play, because InitRocket needs a letter for each part; a single
  // short round refuses the whole activity.
  for (size_t i = 0; i < RocketQuestionses.size(); ++i) {
    if (RocketQuestionses[i].Questions.size() < static_cast<size_t>(RocketDataManager::PartsPerRound)) {
      engine::LogError("OrbistoRocketTasksManager::Init: round " + std::to_string(i) + " has " +
                       std::to_string(RocketQuestionses[i].Questions.size()) + " letters for " +
                       std::to_string(RocketDataManager::PartsPerRound) + " parts");
      return false;
    }
  }
  return true;
}

void OrbistoRocketTasksManager::NewRoundTask() {
  // The rounds repeat, as the default rounds do.
  const int count = static_cast<int>(RocketQuestionses.size());
  // With three rounds the index runs 0, 1, 2, 0. The count is tested first because a modulo by
  // zero is undefined.
  _tasksIndex = count > 0 ? (_tasksIndex + 1) % count : -1;
  // Only the rocket moves on; the word rounds of the data source are not used by this variant.
  if (_dataSource) _dataSource->NextRocket();
}

const std::vector<char>& OrbistoRocketTasksManager::CurrentCharacters() const {
  static const std::vector<char> none;
  if (_tasksIndex < 0 || _tasksIndex >= static_cast<int>(RocketQuestionses.size())) return none;
  return RocketQuestionses[static_cast<size_t>(_tasksIndex)].Questions;
}

// Unlike the base, keeps the round's order: 'a', 'B' become "A", "b". The mixing is done on the
// parts' side, in GetQuestions.
std::vector<std::string> OrbistoRocketTasksManager::GetAnswers() {
  std::vector<std::string> out;
  for (char c : CurrentCharacters()) out.push_back(SwapCase(c));
  return out;
}

std::vector<std::string> OrbistoRocketTasksManager::GetQuestions() {
  std::vector<std::string> out;
  for (char c : CurrentCharacters()) out.emplace_back(1, c);
  ListExtendedMethods::Shuffle(out);
  return out;
}

// Symmetric, so it does not matter that the parameters are named in the opposite order to the base
// method's.
bool OrbistoRocketTasksManager::MatchPrefixSuffix(const std::string& question, const std::string& answer) {
  return Lower(question) == Lower(answer);
}

// Leaves the gap where the missing case will go, since the solved part reads capital first: "A"
// shows "A_", "a" shows "_a".
std::string OrbistoRocketTasksManager::QuestionLabel(const std::string& question) const {
  const bool capital = !question.empty() && std::isupper(static_cast<unsigned char>(question[0]));
  return capital ? question + "_" : "_" + question;
}

// The pair is made from the tile's text alone, so "b" and "B" both give "Bb" and the part's old
// Word is not needed. The letter's sound is played, not a word.
void OrbistoRocketTasksManager::RocketPartQuestionSolved(RocketPart& rocketPart, const std::string& text) {
  rocketPart.Word = Upper(text) + Lower(text);
  SetLabel(rocketPart, rocketPart.Word);
  rocketPart.Status = RocketPartStatus::HasCorrectLetter;
  if (MediaPlayer* media = RocketServices::Media) media->PlaySound(TileVoice(text));
}

// Plays the short form on every visit: the first-visit flags are neither read nor written, and
// touches stay as they are.
void OrbistoRocketTasksManager::PlayIntrouctionScene(const StartLettersHint& initAndStartRepeatLettersHint) {
  PlayShortIntroduction(SoundName::Orbisto_RocketsIntro, initAndStartRepeatLettersHint);
}

void OrbistoRocketTasksManager::RepeatTask() {
  if (MediaPlayer* media = RocketServices::Media) media->PlaySound(SoundName::Orbisto_RocketsIntro);
}

// ---- OrbistoRocketWordsTasksManager

bool OrbistoRocketWordsTasksManager::Init() {
  // Does not go through the base Init, which would build a data source with its default rounds.
  // When the words make no rounds, _dataSource is left as it was.
  std::optional<RocketDataManager::TaskList> rounds = RocketDataManager::RoundsFromWords(Words, _wordsUsedInVelmo);
  if (!rounds) {
    engine::LogError("OrbistoRocketWordsTasksManager::Init: the configured words make no rounds");
    return false;
  }
  _dataSource = std::make_unique<RocketDataManager>(std::move(rounds));
  if (!_dataSource->IsValid()) engine::LogError("OrbistoRocketWordsTasksManager::Init: the rocket data is not usable");
  return _dataSource->IsValid();
}

// The flag makes repeated calls harmless. Each factory call makes a fresh manager, so round state
// is not shared between those who ask for one.
void RegisterRocketTasksManagers() {
  static bool done = false;
  if (done) return;
  done = true;
  TasksManagerBase::Register(RocketTasksManager::Name, [] { return std::make_shared<RocketTasksManager>(); });
  TasksManagerBase::Register(OrbistoRocketTasksManager::Name,
                             [] { return std::make_shared<OrbistoRocketTasksManager>(); });
  TasksManagerBase::Register(OrbistoRocketWordsTasksManager::Name,
                             [] { return std::make_shared<OrbistoRocketWordsTasksManager>(); });
}
