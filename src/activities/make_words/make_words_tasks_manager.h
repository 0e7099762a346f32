#pragma once
// Which word the make-words page shows next and how many of its letters are hidden. The default
// manager plays the stored rounds; the exercise variant plays a host's list of words.
//
// Init tells whether there is anything to play; when there is not, the page refuses the activity.
#include <memory>
#include <string>
#include <vector>

#include "activities/common/list_words.h"
#include "activities/common/orbisto_tasks_manager.h"
#include "activities/common/rewardable_page_tasks_manager.h"
#include "activities/make_words/make_words_data_manager.h"

class MakeWordsTasksManager : public RewardablePageTasksManager {
 public:
  static constexpr const char* Name = "MakeWordsTasksManager";

  int RoundCount() override;
  int GetPassedLevelsCount() override;
  void SavePassedLevelsCount(int levelsCount) override;

  virtual bool Init();
  // Null when there is none.
  virtual const MakeWordTask* GetCurrentTaks();
  virtual int GetUnknownLetters();
  virtual int GetPassedLevelsForReward();
  virtual void NextRound();
  virtual void NextWordInRound();

  MakeWordsDataManager* DataManager() const { return _dataManager.get(); }

 protected:
  std::unique_ptr<MakeWordsDataManager> _dataManager;
};

// One task of a host's list: the word and how many of its leftmost letters are hidden.
struct MakeWordsTask {
  std::string Word;
  int CoutHiddenLetters = 1;
};

// The host's words, one after the other, the list starting again after its end. Levels count
// without being stored; a finished cycle (the whole list) goes to the host.
class OrbistoMakeWordsTasksManager : public OrbistoTasksManager<MakeWordsTasksManager> {
 public:
  static constexpr const char* Name = "OrbistoMakeWordsTasksManager";

  std::vector<MakeWordsTask> Tasks;

  // Words the lists have no cubes for are dropped (logged) and hidden counts held to the word's
  // length; false (logged) when no task remains.
  bool Init() override;
  int RoundCount() override { return static_cast<int>(Tasks.size()); }
  const MakeWordTask* GetCurrentTaks() override;
  int GetUnknownLetters() override;
  int GetPassedLevelsForReward() override { return RoundCount(); }
  void NextRound() override {}
  void NextWordInRound() override { _taskIndex += 1; }

  int TaskIndex() const { return _taskIndex; }

 private:
  const MakeWordsTask* CurrentEntry() const;
  int _taskIndex = 0;
};

// Registers both managers by name for the scenes.
void RegisterMakeWordsTasksManagers();
