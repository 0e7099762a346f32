#pragma once
// Which words Gusto crosses: the curriculum's blending words in order (the default manager, its
// level count stored) or a host application's list (the exercise variant). Each word is crossed
// three times, once per mode. Only words of three small letters a-z fit the three tiles; Init
// keeps those and refuses a list with none.
#include <string>
#include <vector>

#include "activities/common/orbisto_tasks_manager.h"
#include "activities/common/rewardable_page_tasks_manager.h"

class LearnToBlendTasksManager : public RewardablePageTasksManager {
 public:
  static constexpr const char* Name = "LearnToBlendTasksManager";
  static constexpr int WordsCount = 2;
  static constexpr int RoundsForOneWord = 3;
  static constexpr size_t LettersInWord = 3;

  // Keeps the usable words of the list, logging each one left out; false (logged) when none is
  // left.
  virtual bool Init();
  int GetWordsCount() const { return static_cast<int>(_words.size()); }
  // The usable word at index, wrapped into the list; empty when there is none.
  std::string GetWord(int index) const;
  const std::vector<std::string>& UsableWords() const { return _words; }

  int RoundCount() override { return WordsCount * RoundsForOneWord; }
  int GetPassedLevelsCount() override;
  void SavePassedLevelsCount(int levelsCount) override;

  // Three small letters a-z.
  static bool IsUsableWord(const std::string& word);
  // A stored word index brought into a list of `count` words: a negative one, or one at or past
  // the end (an older list, another list sharing the option), starts the list again.
  static int WordIndexInRange(int index, int count);
  // The index after `index`; at the end of the list it wraps to 0 and *wrapped turns true.
  static int NextWordIndex(int index, int count, bool* wrapped);

 protected:
  // The list Init checks.
  virtual const std::vector<std::string>& SourceWords() const;

  std::vector<std::string> _words;
};

// The activity as a host application's exercise: the host's words, levels counted but not stored,
// and the end of the cycle (three crossings per word) handed to the host.
class OrbistoLearnToBlendTasksManager : public OrbistoTasksManager<LearnToBlendTasksManager> {
 public:
  static constexpr const char* Name = "OrbistoLearnToBlendTasksManager";

  // Filled by the host (the page's ExerciseWords).
  std::vector<std::string> Words;

  int RoundCount() override { return RoundsForOneWord * GetWordsCount(); }

 protected:
  const std::vector<std::string>& SourceWords() const override { return Words; }
};

// Registers both managers by name for the scenes.
void RegisterLearnToBlendTasksManagers();
