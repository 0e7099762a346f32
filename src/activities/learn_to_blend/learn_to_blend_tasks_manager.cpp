/*
 * Filters a source word list down to the words that can be crossed and answers index questions
 * about it. Init fills _words through the virtual SourceWords, so a derived manager swaps the list
 * and keeps the filter; GetWord reads only that filtered copy, so Init has to run first. The
 * passed-level count lives in the options store, and reads as 0 when there is none.
 */
#include "activities/learn_to_blend/learn_to_blend_tasks_manager.h"

#include <memory>

#include "activities/common/list_words.h"
#include "activities/learn_to_blend/learn_to_blend_services.h"
#include "engine/log.h"
#include "storage/options_provider.h"

bool LearnToBlendTasksManager::IsUsableWord(const std::string& word) {
  if (word.size() != LettersInWord) return false;
  for (char c : word)
    if (c < 'a' || c > 'z') return false;
  return true;
}

int LearnToBlendTasksManager::WordIndexInRange(int index, int count) {
  if (count <= 0 || index < 0 || index >= count) return 0;
  return index;
}

// A stale index is reset before the step: 7 in a list of 5 counts as 0 and gives 1, with no wrap
// reported. With one word or none, every call returns 0 and reports a wrap.
int LearnToBlendTasksManager::NextWordIndex(int index, int count, bool* wrapped) {
  const int next = WordIndexInRange(index, count) + 1;
  const bool atEnd = next >= count;
  if (wrapped) *wrapped = atEnd;
  return atEnd ? 0 : next;
}

const std::vector<std::string>& LearnToBlendTasksManager::SourceWords() const {
  return ListWords::LearnToBlendWordList();
}

bool LearnToBlendTasksManager::Init() {
  _words.clear();
  for (const std::string& word : SourceWords()) {
    if (IsUsableWord(word))
      _words.push_back(word);
    else
      engine::Log("LearnToBlendTasksManager: '" + word + "' is not three small letters; left out");
  }
  if (_words.empty()) engine::LogError("LearnToBlendTasksManager: no word of three small letters to cross");
  return !_words.empty();
}

std::string LearnToBlendTasksManager::GetWord(int index) const {
  if (_words.empty()) return {};
  const int count = GetWordsCount();
  // % keeps the sign of the dividend, hence the added count and second %: with 5 words, -1 becomes
  // 4 and 7 becomes 2.
  return _words[static_cast<size_t>(((index % count) + count) % count)];
}

int LearnToBlendTasksManager::GetPassedLevelsCount() {
  const OptionsProvider* options = LearnToBlendServices::Options;
  return options ? options->LearnToBlend_PassedLevelsCountToReward() : 0;
}

void LearnToBlendTasksManager::SavePassedLevelsCount(int levelsCount) {
  if (OptionsProvider* options = LearnToBlendServices::Options) options->SetLearnToBlend_PassedLevelsCountToReward(levelsCount);
}

void RegisterLearnToBlendTasksManagers() {
  static bool done = false;
  if (done) return;
  done = true;
  TasksManagerBase::Register(LearnToBlendTasksManager::Name, [] { return std::make_shared<LearnToBlendTasksManager>(); });
  TasksManagerBase::Register(OrbistoLearnToBlendTasksManager::Name,
                             [] { return std::make_shared<OrbistoLearnToBlendTasksManager>(); });
}
