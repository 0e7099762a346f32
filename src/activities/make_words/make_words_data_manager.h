#pragma once
// The curriculum of the make-words activity: twelve rounds of three or four words, each round
// hiding more of the leftmost letters. The round is stored (MakeWords_CurrentRound); the word order
// inside a round is shuffled anew on every Init and NextRound, and the place inside a round is not
// stored.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "activities/common/list_words.h"

class OptionsProvider;

class MakeWordsDataManager {
 public:
  struct MakeWordsRound {
    std::vector<std::string> Words;
    uint16_t PassedLevelsToRewards = 0;  // words to solve to finish the round
    uint16_t UnknownLetters = 0;         // leftmost cubes hidden in each word
  };
  static constexpr int RoundsCount = 12;
  static const std::array<MakeWordsRound, RoundsCount>& Rounds();

  // Without options the round starts at 0 and nothing is stored.
  explicit MakeWordsDataManager(OptionsProvider* options);

  // Reads the stored round; one outside the rounds (an older or damaged store) starts over at
  // round 0, and 0 is stored.
  void Init();
  // Null (logged) when the word lists have no task for the current word.
  const MakeWordTask* GetCurrentTaks() const;
  void NextWordInRound();
  // Wraps to round 0 after the last round; stores the new round.
  void NextRound();
  int GetPassedLevelsForReward() const;
  int GetUnknownLetters() const;

  int CurrentRoundIndex() const { return _currentRoundIndex; }
  int CurrentWordIndexInRound() const { return _currentWordIndexInRound; }
  const std::vector<std::string>& CurrentRoundTasks() const { return _currentRoundTasks; }

 private:
  void LoadRound();
  const MakeWordsRound& CurrentRound() const { return Rounds()[static_cast<size_t>(_currentRoundIndex)]; }

  OptionsProvider* _options = nullptr;
  int _currentRoundIndex = 0;
  std::vector<std::string> _currentRoundTasks;
  int _currentWordIndexInRound = 0;
  const std::vector<MakeWordTask>& _tasksList;
};
