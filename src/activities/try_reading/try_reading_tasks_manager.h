#pragma once
// Which animal comes and which three others share the corners with it. The default manager walks
// the curriculum's animals by the stored word index: the first pass in list order, every later
// pass of eleven in a new random order. Four levels (two animals, a head and a helmet each) make
// a reward cycle.
#include <optional>
#include <string>
#include <vector>

#include "activities/common/list_words.h"
#include "activities/common/rewardable_page_tasks_manager.h"

class TryReadingTasksManager : public RewardablePageTasksManager {
 public:
  static constexpr const char* Name = "TryReadingTasksManager";
  static constexpr int AnswersCount = 4;
  static constexpr int DistractorsCount = AnswersCount - 1;

  std::vector<SkateAnimal> TasksAnimals;

  int RoundCount() override;
  int GetPassedLevelsCount() override;
  void SavePassedLevelsCount(int levelsCount) override;

  // Takes the curriculum's animals, shuffled when the stored index is past the first pass. False
  // (logged) when the activity cannot be played with this manager's animals.
  virtual bool Init(int storedWordIndex);
  // The animal at this word index; a negative index counts as 0. Nothing without animals.
  virtual std::optional<SkateAnimal> GetAnimal(int index);
  // Three others than currentAnimal (fewer when the manager has fewer), drawn anew on each call.
  std::vector<SkateAnimal> GetIncorrectAnimals(const SkateAnimal& currentAnimal);
  // currentAnimal and its distractors in a new random order: what the four corners show.
  std::vector<SkateAnimal> GetCurrentAnimals(const SkateAnimal& currentAnimal);

  // The word index after this one (the largest index wraps to 0).
  static int NextWordIndex(int index);
};


// Registers both managers by name for the scenes.
void RegisterTryReadingTasksManagers();
