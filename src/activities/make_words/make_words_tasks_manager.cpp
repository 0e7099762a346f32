/*
 * Answers the make-words page's questions: which word is current and how many of its letters are
 * hidden. The default manager passes them to a data manager built in Init and gives null or 0
 * before that; its round size and level counter come from activity_tasks::MakeWords. The exercise
 * manager reads a host's list at a growing index, so Init has to run first to drop the entries
 * that cannot be played. RegisterMakeWordsTasksManagers makes both available by name.
 */
#include "activities/make_words/make_words_tasks_manager.h"

#include <algorithm>

#include "activities/common/passed_levels_counter.h"
#include "activities/make_words/make_words_services.h"
#include "engine/log.h"

namespace {

// The spelling has to match exactly, and the first entry wins if a word is listed twice.
const MakeWordTask* FindTask(const std::string& word) {
  for (const MakeWordTask& task : ListWords::MakeWordTasks())
    if (task.Word == word) return &task;
  return nullptr;
}

}  // namespace

// ---- MakeWordsTasksManager

int MakeWordsTasksManager::RoundCount() { return activity_tasks::MakeWords.roundCount; }
int MakeWordsTasksManager::GetPassedLevelsCount() { return activity_tasks::MakeWords.counter.Load(); }
void MakeWordsTasksManager::SavePassedLevelsCount(int levelsCount) {
  activity_tasks::MakeWords.counter.Save(levelsCount);
}

bool MakeWordsTasksManager::Init() {
  _dataManager = std::make_unique<MakeWordsDataManager>(MakeWordsServices::Options);
  _dataManager->Init();
  return true;
}

const MakeWordTask* MakeWordsTasksManager::GetCurrentTaks() {
  return _dataManager ? _dataManager->GetCurrentTaks() : nullptr;
}
int MakeWordsTasksManager::GetUnknownLetters() { return _dataManager ? _dataManager->GetUnknownLetters() : 0; }
int MakeWordsTasksManager::GetPassedLevelsForReward() {
  return _dataManager ? _dataManager->GetPassedLevelsForReward() : 0;
}
void MakeWordsTasksManager::NextRound() {
  if (_dataManager) _dataManager->NextRound();
}
void MakeWordsTasksManager::NextWordInRound() {
  if (_dataManager) _dataManager->NextWordInRound();
}

// ---- OrbistoMakeWordsTasksManager

bool OrbistoMakeWordsTasksManager::Init() {
  _taskIndex = 0;
  std::vector<MakeWordsTask> usable;
  for (MakeWordsTask task : Tasks) {
    const MakeWordTask* known = FindTask(task.Word);
    if (!known) {
      engine::LogError("OrbistoMakeWordsTasksManager: no cubes for the word '" + task.Word + "'; skipped");
      continue;
    }
    // For a word of three cubes, a request to hide 5 becomes 3 and a request of -1 becomes 0.
    task.CoutHiddenLetters = std::clamp(task.CoutHiddenLetters, 0, static_cast<int>(known->Cubes.size()));
    usable.push_back(std::move(task));
  }
  // The filtered list replaces the host's, so RoundCount and the reward cycle count just the
  // playable words.
  Tasks = std::move(usable);
  if (Tasks.empty()) {
    engine::LogError("OrbistoMakeWordsTasksManager: no task to play");
    return false;
  }
  return true;
}

const MakeWordsTask* OrbistoMakeWordsTasksManager::CurrentEntry() const {
  if (Tasks.empty()) return nullptr;
  // The index is wrapped here and not where it grows: with three tasks, index 4 gives 4 % 3 = 1,
  // the second word. The empty check above also keeps the divisor from being zero.
  return &Tasks[static_cast<size_t>(_taskIndex % static_cast<int>(Tasks.size()))];
}

const MakeWordTask* OrbistoMakeWordsTasksManager::GetCurrentTaks() {
  const MakeWordsTask* entry = CurrentEntry();
  return entry ? FindTask(entry->Word) : nullptr;
}

int OrbistoMakeWordsTasksManager::GetUnknownLetters() {
  const MakeWordsTask* entry = CurrentEntry();
  return entry ? entry->CoutHiddenLetters : 0;
}

void RegisterMakeWordsTasksManagers() {
  static bool done = false;
  // A repeated call leaves here, so the names are registered once per run.
  if (done) return;
  done = true;
  TasksManagerBase::Register(MakeWordsTasksManager::Name, [] { return std::make_shared<MakeWordsTasksManager>(); });
  TasksManagerBase::Register(OrbistoMakeWordsTasksManager::Name,
                             [] { return std::make_shared<OrbistoMakeWordsTasksManager>(); });
}
