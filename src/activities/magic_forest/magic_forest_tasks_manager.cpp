/*
 * Supplies what a magic-forest round shows and says, and turns it into pot labels, rock letters
 * and voice names. The default manager reads the family and letters from a data manager built in
 * Init. The letter variant works from its configured letters and a list of answers it redraws for
 * each question or letter set. The words variant changes only Init, so that the data manager holds
 * a single family. Init must succeed first, and a question or letter set must be drawn before the
 * letter variant's rocks are filled.
 */
#include "activities/magic_forest/magic_forest_tasks_manager.h"

#include <cctype>

#include "activities/common/passed_levels_counter.h"
#include "activities/magic_forest/magic_forest_services.h"
#include "activities/magic_forest/pot.h"
#include "activities/magic_forest/rock.h"
#include "engine/log.h"
#include "media/media_player.h"
#include "media/sound_name.h"
#include "ui_kit/list_extended_methods.h"

namespace {

// Works byte by byte. The cast to unsigned char is needed because std::tolower is undefined for
// negative char values.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Without a media player the request is dropped silently. A delay of zero or less plays at once.
void Play(const std::string& name, int delayMs) {
  MediaPlayer* media = MagicForestServices::Media;
  if (!media) return;
  if (delayMs > 0)
    media->DeferredSoundPlay(name, delayMs, false);
  else
    media->PlaySound(name, false);
}

}  // namespace

// ---- MagicForestTasksManager

int MagicForestTasksManager::RoundCount() { return activity_tasks::MagicForest.roundCount; }

// Each call replaces the data manager, so letters and family start afresh.
bool MagicForestTasksManager::Init() {
  _magicForestDataSource = std::make_unique<MagicForestDataManager>();
  return _magicForestDataSource->IsValid();
}

// Before Init there is no data manager, and the answer is an empty string.
std::string MagicForestTasksManager::GetCorrectAnswer() {
  return _magicForestDataSource ? _magicForestDataSource->CorrectLetter() : std::string();
}

std::string MagicForestTasksManager::GetQuestion() {
  return _magicForestDataSource ? _magicForestDataSource->Family() : std::string();
}

void MagicForestTasksManager::NextLetterSet() {
  if (_magicForestDataSource) _magicForestDataSource->NextLetterSet();
}

void MagicForestTasksManager::NextQuestion(bool needShowRockHandHint) {
  if (_magicForestDataSource) _magicForestDataSource->NextFamily(needShowRockHandHint);
}

// An index outside the rocks' letters gives an empty string, which InitRock then shows as an empty
// rock.
std::string MagicForestTasksManager::GetAnswer(int index) {
  if (!_magicForestDataSource || index < 0 || index >= MagicForestDataManager::LettersCount) return {};
  return _magicForestDataSource->Letters()[static_cast<size_t>(index)];
}

// The family's voice sits between the two halves of the third line, so the list is only right for
// the family current at the time of the call.
std::vector<std::string> MagicForestTasksManager::GetWelcomeIntroSounds() {
  return {SoundName::MagicForestIntro1, SoundName::MagicForestIntro2, SoundName::MagicForestIntro3A,
          SoundName::MagicForestWordFamilyPrefix + GetQuestion(), SoundName::MagicForestIntro3B};
}

void MagicForestTasksManager::InitPot(Pot& pot) { pot.SetFirstAndSecondWordParts(" _", GetQuestion()); }

void MagicForestTasksManager::SoundQuestion(int delayMillisec) {
  Play(SoundName::MagicForestWordFamilyPrefix + GetQuestion(), delayMillisec);
}

// With the letter "c" and the family "at" the pot keeps "cat" as its word, and the word voices
// below build their names from it.
void MagicForestTasksManager::UpdatePot(Pot& pot) { pot.UpdateFirstAndSecondWordParts(GetCorrectAnswer(), GetQuestion()); }

// GetAnswer is virtual, so the letter variant fills its rocks through this same method. One string
// serves as both the letter shown and the press sound's name.
void MagicForestTasksManager::InitRock(Rock& rock, int answerIndex) {
  const std::string answer = GetAnswer(answerIndex);
  rock.SetLetter(answer);
  rock.OnPressSoundName = answer;
}

void MagicForestTasksManager::SoundOnCauldronContaingin(Pot& pot) { Play(WordVoicePrefix + pot.Word(), 0); }

// Needs the word that UpdatePot stored; Pot::Reset clears it. The 1700 ms delay equals the point
// at which the swollen word starts to shrink in Pot::AnimateEnlargeWord.
void MagicForestTasksManager::SoundSolvedPot(Pot& pot) { Play(WordVoicePrefix + pot.Word(), SolvedWordDelayMs); }

// ---- OrbistoMagicForestTasksManager

bool OrbistoMagicForestTasksManager::Init() {
  if (CorrectLetter.empty()) {
    engine::LogError("OrbistoMagicForestTasksManager::Init: no CorrectLetter");
    return false;
  }
  // One correct letter and the wrong ones together must fill all rocks.
  if (IncorrectLetters.size() < static_cast<size_t>(MagicForestDataManager::LettersCount - 1)) {
    engine::LogError("OrbistoMagicForestTasksManager::Init: " + std::to_string(IncorrectLetters.size()) +
                     " IncorrectLetters, at least 3 are needed");
    return false;
  }
  return true;
}

// Lower case whatever the case of CorrectLetter, so "B" and "b" ask the same question.
std::string OrbistoMagicForestTasksManager::GetQuestion() { return Lower(CorrectLetter); }

// Shuffles a copy of the wrong letters and takes the first three, so the configured list keeps its
// order while the choice varies. Unless shuffled again, the correct letter stays at index 0.
void OrbistoMagicForestTasksManager::MakeAnswers(bool shuffle) {
  std::vector<std::string> wrong = IncorrectLetters;
  ListExtendedMethods::Shuffle(wrong);
  _answers = {CorrectLetter};
  for (size_t i = 0; i < 3 && i < wrong.size(); ++i) _answers.push_back(wrong[i]);
  if (shuffle) ListExtendedMethods::Shuffle(_answers);
}

void OrbistoMagicForestTasksManager::NextLetterSet() { MakeAnswers(true); }

// While the rock hand hint is still needed the answers keep their order, which puts the correct
// letter on the rock with index 0.
void OrbistoMagicForestTasksManager::NextQuestion(bool needShowRockHandHint) { MakeAnswers(!needShowRockHandHint); }

std::string OrbistoMagicForestTasksManager::GetAnswer(int index) {
  if (index < 0 || index >= static_cast<int>(_answers.size())) return {};
  return _answers[static_cast<size_t>(index)];
}

std::vector<std::string> OrbistoMagicForestTasksManager::GetWelcomeIntroSounds() {
  return {SoundName::Orbisto_MagicForestIntro};
}

// The gap stands where the wanted letter belongs: "B" gives " _" and "b", while "b" gives "B" and
// "_".
void OrbistoMagicForestTasksManager::InitPot(Pot& pot) {
  const bool capital = !CorrectLetter.empty() && std::isupper(static_cast<unsigned char>(CorrectLetter[0]));
  if (capital)
    pot.SetFirstAndSecondWordParts(" _", Lower(CorrectLetter));
  else
    pot.SetFirstAndSecondWordParts(Upper(CorrectLetter), "_");
}

void OrbistoMagicForestTasksManager::SoundQuestion(int delayMillisec) {
  Play(LetterSoundPrefix + Lower(CorrectLetter), delayMillisec);
}

// Both cases end up the same: a filled pot reads "Bb" whether "B" or "b" was wanted.
void OrbistoMagicForestTasksManager::UpdatePot(Pot& pot) {
  pot.UpdateFirstAndSecondWordParts(Upper(CorrectLetter), Lower(CorrectLetter));
}

// Reads the letter back from the label, so it must follow UpdatePot: before that, a pot wanting a
// capital still has " _" there.
void OrbistoMagicForestTasksManager::SoundSolvedPot(Pot& pot) {
  std::string first = pot.FirstPartOfWord ? pot.FirstPartOfWord->Text() : CorrectLetter;
  Play(LetterSoundPrefix + Lower(first), 0);
}

// ---- OrbistoMagicForestWordsTasksManager

bool OrbistoMagicForestWordsTasksManager::Init() {
  // One leading character and at least one letter of the ending are required.
  if (WordsFamilyName.size() < 2) {
    engine::LogError("OrbistoMagicForestWordsTasksManager::Init: no WordsFamilyName");
    return false;
  }
  // Drops the leading character: "-at" becomes "at".
  _magicForestDataSource = std::make_unique<MagicForestDataManager>(WordsFamilyName.substr(1));
  return _magicForestDataSource->IsValid();
}

// The static flag makes repeated calls harmless. Each factory call builds a new manager, so no two
// users share round state.
void RegisterMagicForestTasksManagers() {
  static bool done = false;
  if (done) return;
  done = true;
  TasksManagerBase::Register(MagicForestTasksManager::Name, [] { return std::make_shared<MagicForestTasksManager>(); });
  TasksManagerBase::Register(OrbistoMagicForestTasksManager::Name,
                             [] { return std::make_shared<OrbistoMagicForestTasksManager>(); });
  TasksManagerBase::Register(OrbistoMagicForestWordsTasksManager::Name,
                             [] { return std::make_shared<OrbistoMagicForestWordsTasksManager>(); });
}
