/*
 * Decides which word to find, which word each pitched ball carries and which voices ask for it,
 * for the curriculum words and for the letter, number and word exercises. Init comes first, then
 * GenerateWordTask moves to a task, the voice methods announce it and GetWord supplies one ball at
 * a time. Requests and reminders go through PlayLine to the shared media player and then to the
 * VoicesStarted hook, where the exercises lock the repeat button. The exercises also share one
 * countdown of wrong answers, which NextFromLoop spends and refills.
 */
#include "activities/baseball/baseball_tasks_manager.h"

#include <cctype>

#include "activities/baseball/baseball_page.h"
#include "activities/baseball/baseball_services.h"
#include "activities/baseball/orbisto_baseball_tasks_manager.h"
#include "activities/common/passed_levels_counter.h"
#include "engine/log.h"
#include "engine/serialize/type_registry.h"
#include "media/media_player.h"
#include "media/sound_name.h"
#include "ui_kit/list_extended_methods.h"

namespace {

// Replaces the first {0} only; a format without one comes back unchanged. "Orbisto/Numbers/{0}"
// with "7" gives "Orbisto/Numbers/7".
std::string Format(const std::string& format, const std::string& value) {
  std::string out = format;
  const size_t at = out.find("{0}");
  if (at != std::string::npos) out.replace(at, 3, value);
  return out;
}

std::string Lower(std::string s) {
  // The cast to unsigned char is needed because char may be signed, and std::tolower is undefined
  // for negative values other than EOF.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

// ---- BaseballTasksManager

int BaseballTasksManager::RoundCount() { return activity_tasks::Baseball.roundCount; }
int BaseballTasksManager::GetPassedLevelsCount() { return activity_tasks::Baseball.counter.Load(); }
void BaseballTasksManager::SavePassedLevelsCount(int levelsCount) { activity_tasks::Baseball.counter.Save(levelsCount); }

bool BaseballTasksManager::Init() {
  // Made on the first call and kept, so a repeated Init goes on with the same data source.
  if (!_dataSource) _dataSource = std::make_unique<BaseballDataManager>();
  if (_dataSource->WordsCount() == 0) {
    engine::LogError("BaseballTasksManager::Init: no baseball words");
    return false;
  }
  return true;
}

void BaseballTasksManager::GenerateWordTask() {
  // The data source exists only after Init; before that this does nothing and the two word getters
  // return an empty string.
  if (_dataSource) _dataSource->GenerateWordTask();
}

std::string BaseballTasksManager::GetRightWord() { return _dataSource ? _dataSource->RightWord() : std::string(); }

std::string BaseballTasksManager::GetWord() { return _dataSource ? _dataSource->GetWord() : std::string(); }

// GetRightWord is virtual, so the word exercise gets its own answer here without overriding this
// method: "cat" becomes "shared/words/word_cat".
std::string BaseballTasksManager::TargetSound() { return WordVoicePrefix + GetRightWord(); }

const std::vector<std::string>& BaseballTasksManager::RequestVoices() const {
  return SoundName::BaseballIntroVoicesToFindSequence;
}

std::string BaseballTasksManager::ReminderVoice() const { return SoundName::BaseballReminderVoiceToFind; }

void BaseballTasksManager::PlayLine(TimeSpan delay, const std::vector<std::string>& voices, Callback onComplete) {
  MediaPlayer* media = BaseballServices::Media;
  if (!media) {
    // Without a player the callback runs before PlayLine returns, so callers must have their state
    // settled first. VoicesStarted is skipped, since no voice sounds.
    if (onComplete) onComplete();
    return;
  }
  media->PlaySoundsLine(delay, std::move(onComplete), voices);
  VoicesStarted(voices);
}

void BaseballTasksManager::VoiceIntroductionToFind(TimeSpan delay, Callback onComplete) {
  const std::vector<std::string>& requests = RequestVoices();
  // The index wraps round the list: with two request voices, indexes 0, 1 and 2 pick the first,
  // the second and the first again. The empty check also keeps the modulo from dividing by zero.
  const std::string request =
      requests.empty() ? std::string() : requests[static_cast<size_t>(VoiceToFindIndex) % requests.size()];
  // Counted before PlayLine, because its callback may run at once and a request made from there
  // must already see the next index.
  VoiceToFindIndex += 1;
  PlayLine(delay, {request, TargetSound()}, std::move(onComplete));
}

void BaseballTasksManager::VoiceReminderToFind(TimeSpan delay, Callback onComplete) {
  PlayLine(delay, {ReminderVoice(), TargetSound()}, std::move(onComplete));
}

void BaseballTasksManager::SoundIntro(Callback onComplete) {
  MediaPlayer* media = BaseballServices::Media;
  if (!media) {
    if (onComplete) onComplete();
    return;
  }
  // Played directly and not through PlayLine, so VoicesStarted is not called; variants that want
  // the button locked during the introduction do it themselves.
  media->DeferredSoundPlay(SoundName::BaseballFirstIntro, IntroDelayMs, std::move(onComplete));
}

void BaseballTasksManager::RepeatTask() {
  const std::string target = TargetSound();
  if (MediaPlayer* media = BaseballServices::Media) media->PlaySound(target, true);
  // Called directly and not through VoicesStarted, whose default does nothing, so the lock is
  // requested for the default manager too.
  LockAndUnlockRepeatButton({target});
}

// ---- the exercises' loop

void OrbistoBaseballLoop::SetRepeatAssignmentButton(engine::SceneObject* existingButton,
                                                    const std::function<void()>& action, engine::Scene* scene,
                                                    Position buttonPosition) {
  OrbistoTasksManager::SetRepeatAssignmentButton(existingButton, action, scene, buttonPosition);
  // The cast gives null when the owner is unset or another kind of page, and then no blocker is
  // asked for.
  if (auto* page = dynamic_cast<BaseballPage*>(PageBase.Get())) page->BlockToolkitTouchesOnRepeatButton();
}

// Draws how many wrong answers come before the next right one, within the data manager's limits.
void OrbistoBaseballLoop::RestartLoop() {
  _incorrectAnswersCounter =
      BaseballDataManager::GetWrongWordsCountInLoop(BaseballDataManager::MinWrongWordsInLoop,
                                                    BaseballDataManager::MaxWrongWordsInLoop);
}

// The countdown moves per ball asked for, not per hit. With the counter at 2, two calls return
// wrong answers, and the third draws a new count and returns the right one.
std::string OrbistoBaseballLoop::NextFromLoop(const std::vector<std::string>& incorrect) {
  if (_incorrectAnswersCounter > 0 && !incorrect.empty()) {
    _incorrectAnswersCounter -= 1;
    return *ListExtendedMethods::GetRandomItem(incorrect);
  }
  // With wrong answers still due, only an empty list leads here, so the log line marks missing
  // data and not the normal end of a loop.
  if (_incorrectAnswersCounter > 0)
    engine::Log("OrbistoBaseball: no wrong answers for " + GetRightWord() + ": the right one only");
  RestartLoop();
  return GetRightWord();
}

// ---- letters

bool OrbistoBaseballTasksManager::Init() {
  RestartLoop();
  if (CorrectAnswer.empty() || Rounds < 1) {
    engine::LogError("OrbistoBaseballTasksManager::Init: no letter to find or no rounds");
    return false;
  }
  return true;
}

void OrbistoBaseballTasksManager::SoundIntro(Callback onComplete) {
  // Letters have no introduction, so the callback runs before this returns.
  if (onComplete) onComplete();
}

std::string OrbistoBaseballTasksManager::TargetSound() {
  // Voice names are built from the lower-case letter, so "A" and "a" ask for the same voice.
  const std::string letter = Lower(CorrectAnswer);
  return Format(SoundType == ::SoundType::LetterNames ? SoundName::Orbisto_LetterNameFormat
                                                      : SoundName::Orbisto_LetterSoundFormat,
                letter);
}

const std::vector<std::string>& OrbistoBaseballTasksManager::RequestVoices() const {
  return SoundName::Orbisto_BasballIntro;
}

// front() requires the list to hold at least one voice.
std::string OrbistoBaseballTasksManager::ReminderVoice() const { return SoundName::Orbisto_BasballIntro.front(); }

// ---- numbers

bool OrbistoBaseballNumbersTasksManager::Init() {
  // Starts one before the first answer, so the first GenerateWordTask lands on index 0.
  _roundId = -1;
  RestartLoop();
  if (CorrectAnswers.empty()) {
    engine::LogError("OrbistoBaseballNumbersTasksManager::Init: no numbers to find");
    return false;
  }
  return true;
}

void OrbistoBaseballNumbersTasksManager::GenerateWordTask() {
  const int count = static_cast<int>(CorrectAnswers.size());
  // With three answers the index runs 0, 1, 2 and back to 0; with none it stays at -1.
  _roundId = count > 0 ? (_roundId + 1) % count : -1;
}

std::string OrbistoBaseballNumbersTasksManager::GetRightWord() {
  if (CorrectAnswers.empty()) return std::string();
  // Before the first GenerateWordTask the first answer counts as the right one. The modulo keeps
  // the index in range if the list has become shorter since.
  return CorrectAnswers[static_cast<size_t>(_roundId < 0 ? 0 : _roundId) % CorrectAnswers.size()];
}

void OrbistoBaseballNumbersTasksManager::SoundIntro(Callback onComplete) {
  LockRepeatButton();
  MediaPlayer* media = BaseballServices::Media;
  if (!media) {
    if (onComplete) onComplete();
    return;
  }
  media->DeferredSoundPlay(SoundName::Orbisto_BasballNumbersIntro, IntroDelayMs, std::move(onComplete));
}

std::string OrbistoBaseballNumbersTasksManager::TargetSound() { return Format(NumberVoiceFormat, GetRightWord()); }

const std::vector<std::string>& OrbistoBaseballNumbersTasksManager::RequestVoices() const {
  return SoundName::Orbisto_BaseballNumbersIntroVoicesToFindSequence;
}

std::string OrbistoBaseballNumbersTasksManager::ReminderVoice() const {
  return SoundName::Orbisto_BaseballNumbersIntroVoicesToFindSequence.front();
}

// ---- words

bool OrbistoBaseballWordsTasksManager::Init() {
  _roundId = -1;
  RestartLoop();
  if (CorrectAnswers.empty()) {
    engine::LogError("OrbistoBaseballWordsTasksManager::Init: no words to find");
    return false;
  }
  return true;
}

void OrbistoBaseballWordsTasksManager::GenerateWordTask() {
  const int count = static_cast<int>(CorrectAnswers.size());
  _roundId = count > 0 ? (_roundId + 1) % count : -1;
}

std::string OrbistoBaseballWordsTasksManager::GetRightWord() {
  if (CorrectAnswers.empty()) return std::string();
  return CorrectAnswers[static_cast<size_t>(_roundId < 0 ? 0 : _roundId) % CorrectAnswers.size()];
}

std::string OrbistoBaseballWordsTasksManager::GetWord() {
  const std::string right = GetRightWord();
  // Keys are compared exactly and the first match wins, so a second entry for the same word is
  // never reached.
  for (const IncorrectType& entry : IncorrectAnswer)
    if (entry.Key == right) return NextFromLoop(entry.Values);
  // A word without an entry passes an empty list, which makes NextFromLoop return the right word.
  return NextFromLoop({});
}

void OrbistoBaseballWordsTasksManager::SoundIntro(Callback onComplete) {
  LockRepeatButton();
  // The qualified name calls the base version directly; a plain virtual call would come back here
  // without end.
  BaseballTasksManager::SoundIntro(std::move(onComplete));
}

void OrbistoBaseballWordsTasksManager::RegisterTypes(engine::TypeRegistry& registry) {
  registry.RegisterStruct<IncorrectType>("IncorrectType")
      .Field("Key", &IncorrectType::Key)
      .Field("Values", &IncorrectType::Values);
}

void RegisterBaseballTasksManagers() {
  static bool done = false;
  // A repeated call returns here, so each name is registered once per run.
  if (done) return;
  done = true;
  TasksManagerBase::Register(BaseballTasksManager::Name, [] { return std::make_shared<BaseballTasksManager>(); });
  TasksManagerBase::Register(OrbistoBaseballTasksManager::Name,
                             [] { return std::make_shared<OrbistoBaseballTasksManager>(); });
  TasksManagerBase::Register(OrbistoBaseballNumbersTasksManager::Name,
                             [] { return std::make_shared<OrbistoBaseballNumbersTasksManager>(); });
  TasksManagerBase::Register(OrbistoBaseballWordsTasksManager::Name,
                             [] { return std::make_shared<OrbistoBaseballWordsTasksManager>(); });
}
