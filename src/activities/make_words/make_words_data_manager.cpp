/*
 * Keeps the child's place in a fixed table of rounds and turns it into the task to show. Init
 * takes the round from the options, LoadRound copies and shuffles its words, and GetCurrentTaks
 * looks the current word up in the shared task list. Until Init has run the word list is empty and
 * the task is null.
 */
#include "activities/make_words/make_words_data_manager.h"

#include "engine/log.h"
#include "storage/options_provider.h"
#include "ui_kit/list_extended_methods.h"

const std::array<MakeWordsDataManager::MakeWordsRound, MakeWordsDataManager::RoundsCount>&
MakeWordsDataManager::Rounds() {
  // In each row the number of words equals the words to solve, which keeps the index of
  // NextWordInRound inside the list.
  static const std::array<MakeWordsRound, RoundsCount> rounds{{
      {{"fan", "hat", "man"}, 3, 1},
      {{"pen", "map", "bag"}, 3, 1},
      {{"leg", "bed", "ten"}, 3, 2},
      {{"nut", "rug", "mug"}, 3, 2},
      {{"bus", "bug", "hut"}, 3, 3},
      {{"log", "top", "box"}, 3, 3},
      {{"hand", "crab", "sand"}, 3, 2},
      {{"mask", "lamp", "flag", "nest"}, 4, 2},
      {{"desk", "vest", "melt", "belt"}, 4, 3},
      {{"sled", "jump", "plum", "drum"}, 4, 3},
      {{"stop", "drop", "frog", "mint"}, 4, 4},
      {{"crib", "grin", "gift", "milk"}, 4, 4},
  }};
  return rounds;
}

// The task list is held by reference, so it must outlive this manager.
MakeWordsDataManager::MakeWordsDataManager(OptionsProvider* options)
    : _options(options), _tasksList(ListWords::MakeWordTasks()) {}

void MakeWordsDataManager::Init() {
  _currentRoundIndex = _options ? _options->MakeWords_CurrentRound() : 0;
  // CurrentRound indexes the table without a check, so the range is settled here, before
  // LoadRound.
  if (_currentRoundIndex < 0 || _currentRoundIndex >= RoundsCount) {
    engine::LogError("MakeWordsDataManager::Init: stored round " + std::to_string(_currentRoundIndex) +
                     " is not a round; starting at round 0");
    _currentRoundIndex = 0;
    if (_options) _options->SetMakeWords_CurrentRound(0);
  }
  LoadRound();
}

void MakeWordsDataManager::LoadRound() {
  _currentRoundTasks = CurrentRound().Words;
  ListExtendedMethods::Shuffle(_currentRoundTasks);
  _currentWordIndexInRound = 0;
}

const MakeWordTask* MakeWordsDataManager::GetCurrentTaks() const {
  if (_currentWordIndexInRound < 0 || _currentWordIndexInRound >= static_cast<int>(_currentRoundTasks.size()))
    return nullptr;
  const std::string& word = _currentRoundTasks[static_cast<size_t>(_currentWordIndexInRound)];
  for (const MakeWordTask& task : _tasksList)
    if (task.Word == word) return &task;
  engine::LogError("MakeWordsDataManager: no task for the word '" + word + "'");
  return nullptr;
}

void MakeWordsDataManager::NextWordInRound() {
  _currentWordIndexInRound += 1;
  // With 3 words to solve the index runs 0, 1, 2, 0.
  if (_currentWordIndexInRound >= GetPassedLevelsForReward()) _currentWordIndexInRound = 0;
}

void MakeWordsDataManager::NextRound() {
  // After round 11 comes (11 + 1) % 12 = 0.
  _currentRoundIndex = (_currentRoundIndex + 1) % RoundsCount;
  if (_options) _options->SetMakeWords_CurrentRound(_currentRoundIndex);
  LoadRound();
}

int MakeWordsDataManager::GetPassedLevelsForReward() const { return CurrentRound().PassedLevelsToRewards; }
int MakeWordsDataManager::GetUnknownLetters() const { return CurrentRound().UnknownLetters; }
